// shape-gen: writes the shape library from the descriptions of data/shapes/shapes.txt.
//
//   shape-gen LIST OUTPUT-FOLDER --clipart FOLDER [--sheet FILE.png]
//
// Every described shape is built, written with the engine's shape writer as
// OUTPUT-FOLDER/<name>.shp and read back with its reader; shape files in the folder that the
// list no longer names are removed. --sheet also draws every shape as the library panel does,
// with its name, for a look at the whole set.

#include "Builders.h"
#include "Description.h"
#include "platform/QuietMessages.h"

#include "gfx/Bitmap.h"
#include "render/ShapeFile.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <stdexcept>

namespace {

// Exit code 2 marks bad usage; failures while building return 1.
int usage()
{
    std::fprintf(stderr,
                 "usage: shape-gen LIST OUTPUT-FOLDER --clipart FOLDER [--sheet FILE.png]\n"
                 "kinds: %s\n",
                 qPrintable(builderKinds().join(QStringLiteral(", "))));
    return 2;
}

// For example, 23 names give 3 rows and a 1100 × 372 sheet. The first thumbnail that fails to draw
// stops the sheet.
bool drawSheet(const QString& file, const QDir& folder, const QStringList& names)
{
    constexpr int cell = 110, columns = 10, label = 14;
    const int rows = int((names.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * (cell + label), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QPointF corner((i % columns) * cell, (i / columns) * (cell + label));
        if (!drawShapeThumbnail(sheet, folder.filePath(names[i] + QStringLiteral(".shp")),
                                corner + QPointF(cell / 2.0, cell / 2.0),
                                QSizeF(cell - 16, cell - 16)))
            return false;
        // A fresh painter is opened for each label, after drawShapeThumbnail has drawn into the
        // sheet.
        QPainter painter(&sheet);
        QFont font;
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(Qt::darkRed);
        painter.drawText(QRectF(corner + QPointF(0, cell), QSizeF(cell, label)), Qt::AlignCenter,
                         names[i]);
    }
    return sheet.save(file);
}

} // namespace

int main(int argc, char** argv)
{
    platform::installQuietMessageHandler();
    QGuiApplication app(argc, argv);
    // Without the program name, args[0] is the list and args[1] the output folder; options follow
    // in pairs from index 2.
    QStringList args = app.arguments().mid(1);
    QString clipArt, sheet;
    // An unpaired trailing word is skipped here and rejected by the odd-count test below.
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--clipart"))
            clipArt = args[i + 1];
        else if (args[i] == QLatin1String("--sheet"))
            sheet = args[i + 1];
        else
            return usage();
    }
    // The smallest valid line has four words, for example "LIST OUT --clipart DIR".
    if (args.size() < 4 || args.size() % 2 || clipArt.isEmpty())
        return usage();

    QString why;
    const auto shapes = readShapeList(args[0], &why);
    if (!shapes) {
        std::fprintf(stderr, "shape-gen: %s\n", qPrintable(why));
        return 1;
    }
    QDir folder(args[1]);
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "shape-gen: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    QStringList written;
    for (const ShapeDescription& shape : *shapes) {
        const QString file = folder.filePath(shape.name + QStringLiteral(".shp"));
        gfx::Path outline;
        try {
            // Alternate is the even-odd fill that shape files use; builder errors arrive as
            // exceptions and stop the run.
            outline =
                gfx::Path::fromPainterPath(buildShape(shape, clipArt), gfx::FillMode::Alternate);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "shape-gen: %s\n", e.what());
            return 1;
        }
        if (outline.hasOpenFigures()) {
            std::fprintf(stderr, "shape-gen: %s has an open figure\n", qPrintable(shape.name));
            return 1;
        }
        if (!writeShapeFile(file, outline)) {
            std::fprintf(stderr, "shape-gen: cannot write %s\n", qPrintable(file));
            return 1;
        }
        // The file is read back at once and must have as many points as the path that was written.
        const auto back = readShapeFile(file);
        if (!back || back->outline.count() != outline.count()) {
            std::fprintf(
                stderr, "shape-gen: %s does not read back: %s\n", qPrintable(file),
                qPrintable(back ? QStringLiteral("the point count differs") : back.reason()));
            return 1;
        }
        written.append(shape.name);
    }
    // chopped(4) drops the ".shp" suffix before comparing with the written names.
    for (const QString& old : folder.entryList({QStringLiteral("*.shp")}, QDir::Files))
        if (!written.contains(old.chopped(4)))
            folder.remove(old);
    // The sheet lists only the shapes written in this run.
    if (!sheet.isEmpty() && !drawSheet(sheet, folder, written)) {
        std::fprintf(stderr, "shape-gen: cannot draw %s\n", qPrintable(sheet));
        return 1;
    }
    return 0;
}
