// Builds one category of the template library from its description (data/templates/*.json):
// every template is built with the engine, saved as a template file, loaded back as the
// templates browser would load it, and its preview drawn from that loaded copy, so a template
// that does not load or draw fails the build. Files of the category folder that the
// description no longer names are removed.
//
// Usage: template-gen <description.json> <program folder> <templates folder>
// EMBLEMIST_TEMPLATE_REVIEW=<folder> also writes every template at full size as PNG there.

#include "TemplateDocument.h"
#include "platform/QuietMessages.h"
#include "platform/TempFiles.h"

#include "document/ProjectFile.h"
#include "export/Encoders.h"
#include "gfx/Bitmap.h"
#include "render/AutoEffects.h"
#include "render/EngineContext.h"
#include "render/ExportPicture.h"
#include "render/RenderPipeline.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The browser shows previews at 140 points in 150-point cells, which leaves a gap between them;
// they are made at twice that, sharp on a screen scaled by two.
constexpr int kPreviewSide = 280;
constexpr int kPreviewQuality = 90;

int quit(const QString& what)
{
    std::fprintf(stderr, "template-gen: %s\n", qPrintable(what));
    return 1;
}

// Objects reaching past the canvas edge are cut off in the preview and in every export.
void warnAboutClipping(Document& document, const QString& name)
{
    const QRectF canvas(0, 0, document.canvas.settings.width, document.canvas.settings.height);
    for (const auto& object : document.objects) {
        QRectF box;
        for (const QPointF& corner : objectCorners(*object))
            box = box.isNull() ? QRectF(corner, QSizeF(0, 0)) : box.united(QRectF(corner, corner));
        // Bitmaps carry a transparent margin of about 16 pixels around what they show.
        if (!canvas.contains(box.adjusted(16, 16, -16, -16)))
            std::fprintf(stderr, "template-gen: warning: %s: \"%s\" reaches past the canvas\n",
                         qPrintable(name), qPrintable(object->name()));
    }
}

bool makeTemplate(RenderPipeline& pipeline, const QJsonObject& description,
                  const QString& programFolder, const QString& folder, const QString& reviewFolder,
                  QString* error)
{
    const QString name = description.value(QLatin1String("name")).toString();
    const QString templatePath = QDir(folder).filePath(name + QStringLiteral(".qzt"));
    {
        Document document;
        if (!buildTemplate(pipeline, description, programFolder, document, error))
            return false;
        useLibraryNames(document);
        const ProjectResult saved = saveProject(document, templatePath, Embedding::Template);
        if (!saved) {
            *error = QStringLiteral("cannot save: ") + saved.error;
            return false;
        }
    }
    Document loaded;
    const ProjectResult result = loadProject(loaded, templatePath);
    const platform::RemovedFiles temporary(result.temporaryFiles);
    if (!result) {
        *error = QStringLiteral("the saved template does not load: ") + result.error;
        return false;
    }
    (void)pipeline.updateAll(loaded.objects);
    warnAboutClipping(loaded, name);
    const int side = std::max(loaded.canvas.settings.width, loaded.canvas.settings.height);
    const Result<ExportPicture> full = makeExportPicture(pipeline, loaded, true, 100.0f);
    if (!full) {
        *error = full.reason();
        return false;
    }
    if (!full->failures.empty()) {
        *error = QStringLiteral("\"%1\" cannot be drawn: %2")
                     .arg(full->failures.front().name, full->failures.front().reason);
        return false;
    }
    const Result<ExportPicture> preview =
        makeExportPicture(pipeline, loaded, true, 100.0f * kPreviewSide / side);
    if (!preview) {
        *error = preview.reason();
        return false;
    }
    if (Outcome written = exporting::writeJpeg(preview->picture,
                                               QDir(folder).filePath(name + QStringLiteral(".jpg")),
                                               kPreviewQuality);
        !written) {
        *error = written.reason();
        return false;
    }
    if (!reviewFolder.isEmpty() &&
        !gfx::writePng(full->picture, QDir(reviewFolder).filePath(name + QStringLiteral(".png"))))
        std::fprintf(stderr, "template-gen: cannot write the review picture of %s\n",
                     qPrintable(name));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::installQuietMessageHandler();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3)
        return quit(QStringLiteral(
            "usage: template-gen <description.json> <program folder> <templates folder>"));
    const QString descriptionPath = QFileInfo(args[0]).absoluteFilePath();
    const QString programFolder = QDir(args[1]).absolutePath() + u'/';
    QString reviewFolder = qEnvironmentVariable("EMBLEMIST_TEMPLATE_REVIEW");
    if (!reviewFolder.isEmpty())
        reviewFolder = QDir(reviewFolder).absolutePath();

    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly))
        return quit(QStringLiteral("cannot read %1").arg(descriptionPath));
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (json.isNull())
        return quit(QStringLiteral("%1: %2 at offset %3")
                        .arg(descriptionPath, parseError.errorString())
                        .arg(parseError.offset));
    const QString category = json.object().value(QLatin1String("category")).toString();
    if (category.isEmpty())
        return quit(QStringLiteral("%1 names no category").arg(descriptionPath));
    const QString folder = QDir(args[2]).absoluteFilePath(category);
    if (!QDir().mkpath(folder))
        return quit(QStringLiteral("cannot create %1").arg(folder));

    // Loading reads library pictures from the program folder and writes embedded files into
    // the user's temporary folder: both are this build's, never a real installation's or home.
    QTemporaryDir work;
    if (!work.isValid())
        return quit(QStringLiteral("cannot create a working folder"));
    qputenv("EMBLEMIST_PROGRAM_FOLDER", QFile::encodeName(programFolder));
    qputenv("EMBLEMIST_HOME", QFile::encodeName(work.filePath(QStringLiteral("home"))));
    // Shape files are written here under relative names (see buildTemplate).
    QDir::setCurrent(work.path());
    EngineContext engine;

    QStringList made;
    for (const QJsonValue& value : json.object().value(QLatin1String("templates")).toArray()) {
        const QJsonObject description = value.toObject();
        const QString name = description.value(QLatin1String("name")).toString();
        if (name.isEmpty() || made.contains(name + QStringLiteral(".qzt")))
            return quit(QStringLiteral("%1: every template needs a name of its own").arg(category));
        QString error;
        if (!makeTemplate(engine.pipeline(), description, programFolder, folder, reviewFolder,
                          &error))
            return quit(QStringLiteral("%1/%2: %3").arg(category, name, error));
        made << name + QStringLiteral(".qzt") << name + QStringLiteral(".jpg");
    }
    QDir out(folder);
    for (const QString& stale :
         out.entryList({QStringLiteral("*.qzt"), QStringLiteral("*.jpg")}, QDir::Files))
        if (!made.contains(stale))
            out.remove(stale);
    std::printf("template-gen: %s: %lld templates\n", qPrintable(category),
                static_cast<long long>(made.size() / 2));
    return 0;
}
