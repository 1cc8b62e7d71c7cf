// Renders the graphics library from clip art SVG files: one folder per category list, and per
// graphic a PNG with alpha, cropped to its visible pixels, at kLongSide pixels on its longer
// side, plus the 24-bit BMP thumbnail of the same name that the objects page shows.
//
// A category list (<lists>/<Category>.txt) names one SVG per line, relative to the clip art
// folder, optionally followed by the graphic's name; '#' starts a comment. A graphic whose
// outputs are newer than its SVG, its list and this program is left alone, so editing one list
// renders only that category again. Files of a category folder that its list no longer names
// are removed.
//
// Usage: graphics-gen <lists folder> <clip art folder> <licence file> <output folder>
//        graphics-gen --sheet <out.png> <clip art folder> <list or SVG>...
// The second form draws a numbered contact sheet of the named SVGs, for choosing clip art.

#include "platform/QuietMessages.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kLongSide = 512;
// The objects page draws a thumbnail at its own size when it fits its 90-pixel cell minus the
// 20-pixel padding, so a thumbnail of 70 is never scaled there.
constexpr int kThumbnailSide = 70;

struct Graphic {
    QString category;
    QString svg;  // absolute
    QString name; // without extension
    QString list; // the category list naming it
};

struct Outcome {
    bool ok = false;
    bool skipped = false; // up to date
    QString error;
};

QString defaultName(const QString& svg)
{
    QString name = QFileInfo(svg).completeBaseName().toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return name;
}

// The entries of one list: SVG paths (made absolute) with their graphic names.
std::optional<std::vector<Graphic>> readList(const QString& listPath, const QString& clipArt,
                                             const QString& category)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::vector<Graphic> graphics;
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString line = in.readLine();
        line = line.left(line.indexOf(u'#')).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString svg = QDir(clipArt).filePath(parts[0]);
        graphics.push_back(
            {category, svg, parts.size() > 1 ? parts[1] : defaultName(svg), listPath});
    }
    return graphics;
}

// The SVG drawn so that `area` (in view box units) fills a picture whose longer side is `side`.
QImage renderArea(QSvgRenderer& renderer, const QRectF& area, int side)
{
    const double scale = side / std::max(area.width(), area.height());
    const QSize size(std::max(1, int(std::lround(area.width() * scale))),
                     std::max(1, int(std::lround(area.height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    renderer.setViewBox(area);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The smallest rectangle holding every pixel that is not (nearly) transparent.
QRect visibleBounds(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The clip art drawn at kLongSide on its longer side, cropped to what it shows: a first pass
// finds the visible part of the view box, a second draws only that part at full size.
std::optional<QImage> renderGraphic(const QString& svg, int side, QString* error)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        *error = QStringLiteral("not a readable SVG");
        return std::nullopt;
    }
    QRectF box = renderer.viewBoxF();
    if (box.isEmpty())
        box = QRectF(QPointF(0, 0), QSizeF(renderer.defaultSize()));
    if (box.isEmpty()) {
        *error = QStringLiteral("no size");
        return std::nullopt;
    }
    const QImage probe = renderArea(renderer, box, side);
    const QRect visible = visibleBounds(probe);
    if (visible.isEmpty()) {
        *error = QStringLiteral("draws nothing");
        return std::nullopt;
    }
    const double unit = std::max(box.width(), box.height()) / side;
    // One probe pixel of margin on each side keeps antialiased edges whole.
    const QRectF area(box.left() + (visible.left() - 1) * unit,
                      box.top() + (visible.top() - 1) * unit, (visible.width() + 2) * unit,
                      (visible.height() + 2) * unit);
    QImage image = renderArea(renderer, area, side);
    const QRect cropped = visibleBounds(image);
    if (cropped.isEmpty()) {
        *error = QStringLiteral("draws nothing");
        return std::nullopt;
    }
    return image.copy(cropped).convertToFormat(QImage::Format_ARGB32);
}

// Halving steps before the last smooth scale keep thin lines from breaking up.
QImage shrink(QImage image, int side)
{
    while (std::max(image.width(), image.height()) >= 4 * side)
        image = image.scaled(std::max(1, image.width() / 2), std::max(1, image.height() / 2),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (std::max(image.width(), image.height()) > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The thumbnail is opaque (the objects page draws it as a plain bitmap) on the white of the
// library's cells.
QImage thumbnail(const QImage& picture)
{
    const QImage small =
        shrink(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), kThumbnailSide);
    QImage opaque(small.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, small);
    painter.end();
    return opaque;
}

bool saveImage(const QImage& image, const QString& path, const char* format)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, format) && file.commit();
}

// Newer than its SVG, its list (which may have pointed the name at another SVG) and this
// program.
bool isUpToDate(const Graphic& graphic, const QString& png, const QString& bmp)
{
    const QFileInfo pngInfo(png), bmpInfo(bmp);
    if (!pngInfo.exists() || !bmpInfo.exists())
        return false;
    const QDateTime oldest = std::min(pngInfo.lastModified(), bmpInfo.lastModified());
    for (const QString& input :
         {graphic.svg, graphic.list, QCoreApplication::applicationFilePath()})
        if (QFileInfo(input).lastModified() > oldest)
            return false;
    return true;
}

Outcome produce(const Graphic& graphic, const QString& outFolder)
{
    const QDir folder(QDir(outFolder).filePath(graphic.category));
    const QString png = folder.filePath(graphic.name + QStringLiteral(".png"));
    const QString bmp = folder.filePath(graphic.name + QStringLiteral(".bmp"));
    if (isUpToDate(graphic, png, bmp))
        return {true, true, {}};
    QString why;
    const auto picture = renderGraphic(graphic.svg, kLongSide, &why);
    if (!picture)
        return {false, false, why};
    if (!saveImage(*picture, png, "PNG") || !saveImage(thumbnail(*picture), bmp, "BMP"))
        return {false, false, QStringLiteral("cannot write %1").arg(png)};
    return {true, false, {}};
}

// Removes the pictures and thumbnails of a category folder that its list no longer names.
void removeStale(const QString& folderPath, const std::vector<Graphic>& graphics)
{
    QDir folder(folderPath);
    QStringList wanted;
    for (const Graphic& g : graphics) {
        wanted << g.name + QStringLiteral(".png") << g.name + QStringLiteral(".bmp");
    }
    for (const QString& name :
         folder.entryList({QStringLiteral("*.png"), QStringLiteral("*.bmp")}, QDir::Files))
        if (!wanted.contains(name))
            folder.remove(name);
}

int generate(const QString& listsPath, const QString& clipArt, const QString& licence,
             const QString& outFolder)
{
    const QDir lists(listsPath);
    std::vector<Graphic> all;
    std::vector<std::pair<QString, std::vector<Graphic>>> categories;
    for (const QFileInfo& list : lists.entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QString category = list.completeBaseName();
        auto graphics = readList(list.filePath(), clipArt, category);
        if (!graphics) {
            std::fprintf(stderr, "graphics-gen: cannot read %s\n", qPrintable(list.filePath()));
            return 1;
        }
        QStringList names;
        for (const Graphic& g : *graphics) {
            if (names.contains(g.name, Qt::CaseInsensitive)) {
                std::fprintf(stderr, "graphics-gen: %s names %s twice\n",
                             qPrintable(list.fileName()), qPrintable(g.name));
                return 1;
            }
            names << g.name;
        }
        if (!QDir().mkpath(QDir(outFolder).filePath(category))) {
            std::fprintf(stderr, "graphics-gen: cannot create the folder of %s\n",
                         qPrintable(category));
            return 1;
        }
        all.insert(all.end(), graphics->begin(), graphics->end());
        categories.emplace_back(category, std::move(*graphics));
    }

    const std::vector<Outcome> outcomes = QtConcurrent::blockingMapped<std::vector<Outcome>>(
        all, [&outFolder](const Graphic& g) { return produce(g, outFolder); });

    int made = 0, kept = 0, failed = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!outcomes[i].ok) {
            // A clip art file that does not render is left out rather than shipped broken.
            std::fprintf(stderr, "graphics-gen: warning: %s/%s (%s) left out: %s\n",
                         qPrintable(all[i].category), qPrintable(all[i].name),
                         qPrintable(all[i].svg), qPrintable(outcomes[i].error));
            ++failed;
        } else if (outcomes[i].skipped) {
            ++kept;
        } else {
            ++made;
        }
    }
    for (const auto& [category, graphics] : categories)
        removeStale(QDir(outFolder).filePath(category), graphics);

    // The clip art's dedication travels with the pictures made from it.
    const QString licenceCopy = QDir(outFolder).filePath(QStringLiteral("openclipart-copyright"));
    QFile::remove(licenceCopy);
    if (!QFile::copy(licence, licenceCopy)) {
        std::fprintf(stderr, "graphics-gen: cannot copy %s\n", qPrintable(licence));
        return 1;
    }
    std::printf("graphics-gen: %zu categories, %d graphics rendered, %d up to date, %d left out\n",
                categories.size(), made, kept, failed);
    return made + kept > 0 ? 0 : 1;
}

// A grid of numbered cells, one per SVG, each on a light chequer so that white parts and
// opaque backgrounds show.
int contactSheet(const QString& out, const QString& clipArt, const QStringList& inputs)
{
    QStringList svgs;
    for (const QString& input : inputs) {
        if (input.endsWith(QLatin1String(".txt"))) {
            const auto graphics = readList(input, clipArt, {});
            if (!graphics)
                return 1;
            for (const Graphic& g : *graphics)
                svgs << g.svg;
        } else {
            svgs << QDir(clipArt).filePath(input);
        }
    }
    constexpr int cell = 150, label = 14, columns = 8;
    const int rows = int((svgs.size() + columns - 1) / columns);
    QImage sheet(columns * cell, std::max(1, rows) * (cell + label), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    const std::vector<std::optional<QImage>> pictures =
        QtConcurrent::blockingMapped<std::vector<std::optional<QImage>>>(
            svgs, [](const QString& svg) {
                QString why;
                return renderGraphic(svg, cell - 10, &why);
            });
    QPainter painter(&sheet);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    for (int i = 0; i < svgs.size(); ++i) {
        const QRect box((i % columns) * cell, (i / columns) * (cell + label), cell, cell);
        for (int y = 0; y < cell; y += 10)
            for (int x = 0; x < cell; x += 10)
                if ((x / 10 + y / 10) % 2)
                    painter.fillRect(box.left() + x, box.top() + y, 10, 10, QColor(225, 225, 225));
        const auto& picture = pictures[std::size_t(i)];
        if (picture)
            painter.drawImage(box.center() - QPoint(picture->width() / 2, picture->height() / 2),
                              *picture);
        else
            painter.fillRect(box.adjusted(20, 20, -20, -20), Qt::red);
        painter.setPen(Qt::black);
        painter.drawText(
            QRect(box.left(), box.bottom(), cell, label), Qt::AlignCenter,
            QStringLiteral("%1 %2").arg(i).arg(QFileInfo(svgs[i]).baseName().left(24)));
    }
    painter.end();
    return sheet.save(out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::installQuietMessageHandler();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 4 && args[0] == QLatin1String("--sheet"))
        return contactSheet(args[1], args[2], args.mid(3));
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: graphics-gen <lists folder> <clip art folder> "
                             "<licence file> <output folder>\n"
                             "       graphics-gen --sheet <out.png> <clip art folder> "
                             "<list or SVG>...\n");
        return 2;
    }
    return generate(args[0], args[1], args[2], args[3]);
}
