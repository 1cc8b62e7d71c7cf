// emblemist-cli: the document engine without a window, for scripts, batch work and tests.

#include "DocumentJson.h"
#include "platform/Allocator.h"
#include "platform/Folders.h"
#include "platform/QuietMessages.h"
#include "platform/TempFiles.h"

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/ProjectFile.h"
#include "document/VectorObject.h"
#include "export/BandedExport.h"
#include "export/BatchFields.h"
#include "export/BatchPlan.h"
#include "export/BatchRunner.h"
#include "export/CsvReader.h"
#include "export/Export.h"
#include "gfx/Bitmap.h"
#include "render/AutoEffects.h"
#include "render/EngineContext.h"
#include "render/ExportPicture.h"
#include "render/PictureBands.h"
#include "render/PrivateFonts.h"
#include "render/ShapeFile.h"
#include "threed/LibraryPreload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  emblemist-cli info FILE --json          print the logo in FILE as JSON\n"
    "  emblemist-cli resave IN OUT [--template] load IN and save it as OUT\n"
    "  emblemist-cli render IN OUT.png [--size PERCENT] [--compression fast|smallest]\n"
    "                                          draw the logo over its background as a PNG\n"
    "  emblemist-cli apply-effect IN OUT --object INDEX --effect N\n"
    "                                          apply auto effect N (0-9) to a top-level object\n"
    "  emblemist-cli thumbnail IN OUT.png [--size N]\n"
    "                                          draw the logo at most N pixels (default 256) on\n"
    "                                          its longer side, for file managers\n"
    "  emblemist-cli shape-info FILE.shp --json print a shape file's header and figures\n"
    "  emblemist-cli shape-thumbnail FILE.shp OUT.png [--size N]\n"
    "                                          draw a shape file as the library shows it\n"
    "  emblemist-cli export IN OUT [--format jpeg|bmp|png|tiff|gif|pdf|svg|vector-pdf]\n"
    "                      [--quality N] [--depth 16|24|32] [--size PERCENT]\n"
    "                      [--compression fast|smallest]\n"
    "                                          export the logo as the export dialog does; the\n"
    "                                          format follows OUT's extension when not given;\n"
    "                                          svg and vector-pdf keep the logo as vectors,\n"
    "                                          --size scaling only the pictures they embed\n"
    "  emblemist-cli batch TEMPLATE DATA.csv OUTDIR [--format FORMAT|qzl] [--name COLUMN]\n"
    "                      [--jobs N] [--shard I/N] [--size PERCENT] [export's options]\n"
    "                                          one logo per row of DATA.csv, each {{column}} in\n"
    "                                          the texts filled in, into OUTDIR as png (the\n"
    "                                          default), an export format or a project file;\n"
    "                                          files are named from the --name column or by row\n"
    "                                          number. --jobs threads (default: one per core);\n"
    "                                          --shard I/N makes only rows I, I+N, I+2N, ...\n"
    "                                          Exit status 1 when a row failed, 130 when stopped\n"
    "  emblemist-cli --help                    this text\n"
    "  emblemist-cli --version                 the program's version\n"
    "  --compression smallest writes the smallest PNG, more slowly; fast (the default) a file a\n"
    "  little larger\n"
    "  Plug-in effects are drawn by the plug-ins in the program folder's UI/Plugins/; one that\n"
    "  is missing or fails is left out and named on standard error\n";

int usageError(const char* problem)
{
    std::fprintf(stderr, "emblemist-cli: %s\n%s", problem, kUsage);
    return 2;
}

// Names and reasons may come from the file: control characters (and the marks that turn text
// around) are written as escapes, so no file can move the cursor, colour the terminal or forge
// a line of its own.
QByteArray printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
                 (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F)
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out.toLocal8Bit();
}

int failure(const QString& file, const QString& what)
{
    std::fprintf(stderr, "emblemist-cli: %s: %s\n", printable(file).constData(),
                 printable(what).constData());
    return 1;
}

bool drawsIn3D(const ObjectList& objects)
{
    return std::any_of(objects.begin(), objects.end(), [](const auto& object) -> bool {
        switch (object->kind()) {
        case ObjectKind::Vector:
            return static_cast<const VectorObject&>(*object).settings3D().enabled != 0;
        case ObjectKind::Group:
            return drawsIn3D(static_cast<const GroupObject&>(*object).children());
        default:
            return false;
        }
    });
}

// A logo with a 3D object has the 3D libraries opened beside the rest of its loading and
// drawing instead of in front of its first 3D object.
void preloadFor(const Document& document, std::optional<threed::LibraryPreload>& preload)
{
    if (drawsIn3D(document.objects))
        preload.emplace();
}

// Loads a logo and brings every object up to date; the temporary files the load makes are
// removed when the command ends.
ProjectResult load(RenderPipeline& pipeline, const QString& path, Document& document,
                   platform::RemovedFiles& temporary)
{
    ProjectResult result = loadProject(document, path);
    temporary.add(result.temporaryFiles);
    // A picture that no longer decodes must not cost the user the rest of the logo: the object
    // shows nothing and the load stands.
    if (result) {
        std::optional<threed::LibraryPreload> preload;
        preloadFor(document, preload);
        (void)pipeline.updateAll(document.objects);
    }
    return result;
}

// Loads a logo to be drawn once, rendering nothing yet.
ProjectResult loadToDrawOnce(const QString& path, Document& document,
                             platform::RemovedFiles& temporary)
{
    ProjectResult result = loadProject(document, path);
    temporary.add(result.temporaryFiles);
    return result;
}

void reportDrawFailures(const QString& file, const std::vector<DrawFailure>& failures)
{
    for (const DrawFailure& f : failures) {
        const QByteArray name =
            f.name.isEmpty() ? QByteArray("(no name)") : '"' + printable(f.name) + '"';
        std::fprintf(stderr, "emblemist-cli: %s: object %d %s could not be drawn: %s\n",
                     printable(file).constData(), f.index, name.constData(),
                     printable(f.reason).constData());
    }
}

// Plug-in records that drew nothing; the picture is made without their effects.
void reportPluginProblems(const QString& file, PluginHost& plugins)
{
    for (const QString& problem : plugins.takeProblems())
        std::fprintf(stderr, "emblemist-cli: %s: %s\n", printable(file).constData(),
                     printable(problem).constData());
}

int info(RenderPipeline& pipeline, const QStringList& args)
{
    if (args.size() != 2 || args[1] != QLatin1String("--json"))
        return usageError("info takes a file and --json");
    Document document;
    platform::RemovedFiles temporary;
    const ProjectResult loaded = loadToDrawOnce(args[0], document, temporary);
    if (!loaded)
        return failure(args[0], QStringLiteral("cannot load: ") + loaded.error);
    // Pictures report the bitmap they are drawn into; texts, shapes and groups are not drawn
    // at all, so that a description costs no outline work however many texts a file holds.
    const RenderPipeline::WorkLimit work(
        pipeline, RenderPipeline::workLimitFor(
                      QSize(document.canvas.settings.width, document.canvas.settings.height), {}));
    for (const auto& object : document.objects)
        if (object->kind() == ObjectKind::Image)
            (void)pipeline.prepare(*object);
    const QByteArray json =
        QJsonDocument(documentToJson(document, loaded.version)).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}

int resave(RenderPipeline& pipeline, const QStringList& args)
{
    const bool asTemplate = args.size() == 3 && args[2] == QLatin1String("--template");
    if (args.size() != 2 && !asTemplate)
        return usageError("resave takes IN, OUT and optionally --template");
    Document document;
    platform::RemovedFiles temporary;
    // Loaded as the designer loads, which writes what the first draw of a text sets (the width
    // of the simple mode's aspect); the work limit of the load bounds its outlines.
    const ProjectResult loaded = load(pipeline, args[0], document, temporary);
    if (!loaded)
        return failure(args[0], QStringLiteral("cannot load: ") + loaded.error);
    const ProjectResult saved =
        saveProject(document, args[1], asTemplate ? Embedding::Template : Embedding::Project);
    if (!saved)
        return failure(args[1], QStringLiteral("cannot save: ") + saved.error);
    return 0;
}

// "--name value" options after the positional arguments; false for anything else.
bool parseOptions(const QStringList& args, int positional, QMap<QString, QString>& options)
{
    for (int i = positional; i < args.size(); i += 2) {
        if (!args[i].startsWith(QLatin1String("--")) || i + 1 >= args.size())
            return false;
        options[args[i]] = args[i + 1];
    }
    return true;
}

// The PNG compression an option names; nothing for a name that is none.
std::optional<gfx::PngCompression> pngCompression(const QMap<QString, QString>& options)
{
    const QString name = options.value(QStringLiteral("--compression"), QStringLiteral("fast"));
    if (name == QLatin1String("fast"))
        return gfx::PngCompression::Fast;
    if (name == QLatin1String("smallest"))
        return gfx::PngCompression::Smallest;
    return std::nullopt;
}

int render(RenderPipeline& pipeline, PluginHost& plugins, const QStringList& args)
{
    QMap<QString, QString> options;
    if (args.size() < 2 || !parseOptions(args, 2, options) ||
        std::any_of(options.keyBegin(), options.keyEnd(), [](const QString& key) {
            return key != QLatin1String("--size") && key != QLatin1String("--compression");
        }))
        return usageError("render takes IN, OUT.png and optionally --size PERCENT and "
                          "--compression fast|smallest");
    const auto compression = pngCompression(options);
    if (!compression)
        return usageError("--compression takes fast or smallest");
    bool ok = true;
    const float percent =
        options.value(QStringLiteral("--size"), QStringLiteral("100")).toFloat(&ok);
    if (!ok || !(percent > 0.0f) || percent > 10000.0f)
        return usageError("--size takes a percentage above 0");
    Document document;
    platform::RemovedFiles temporary;
    // Nothing is rendered at load: each object is rendered when drawn and its bitmaps dropped
    // right after, so the picture is all that is kept.
    const ProjectResult loaded = loadToDrawOnce(args[0], document, temporary);
    if (!loaded)
        return failure(args[0], QStringLiteral("cannot load: ") + loaded.error);
    std::optional<threed::LibraryPreload> preload;
    preloadFor(document, preload);
    std::vector<DrawFailure> failures;
    if (exporting::drawnInBands(exportPictureSize(document.canvas.settings, percent))) {
        // Too large to hold whole: drawn and written a band of rows at a time.
        Result<std::vector<DrawFailure>> drawn = exporting::renderPngFile(
            pipeline, document, BandedRender{.percent = percent, .after = AfterDraw::ReleaseCaches},
            args[1], *compression);
        if (!drawn)
            return failure(args[1], QStringLiteral("cannot render: ") + drawn.reason());
        failures = std::move(*drawn);
    } else {
        Result<ExportPicture> made = makeExportPictureOnce(pipeline, document, false, percent);
        if (!made)
            return failure(args[0], QStringLiteral("cannot render: ") + made.reason());
        if (Outcome written = gfx::writePng(made->picture, args[1], *compression); !written)
            return failure(args[1],
                           QStringLiteral("cannot write the picture: ") + written.reason());
        failures = std::move(made->failures);
    }
    reportPluginProblems(args[0], plugins);
    reportDrawFailures(args[0], failures);
    return failures.empty() ? 0 : 1;
}

constexpr int kThumbnailMilliseconds = 5000;

// The logo as render draws it, scaled to fit a square of `size` pixels and never enlarged: a
// file manager scales small pictures up itself, and a larger one would only cost time.
int thumbnail(RenderPipeline& pipeline, const QStringList& args)
{
    QMap<QString, QString> options;
    if (args.size() < 2 || !parseOptions(args, 2, options) ||
        !(options.isEmpty() || (options.size() == 1 && options.contains(QStringLiteral("--size")))))
        return usageError("thumbnail takes IN, OUT.png and optionally --size N");
    bool ok = true;
    const int size = options.value(QStringLiteral("--size"), QStringLiteral("256")).toInt(&ok);
    if (!ok || size < 1 || size > 4096)
        return usageError("--size takes a number of pixels from 1 to 4096");
    Document document;
    platform::RemovedFiles temporary;
    const ProjectResult loaded = loadToDrawOnce(args[0], document, temporary);
    if (!loaded)
        return failure(args[0], QStringLiteral("cannot load: ") + loaded.error);
    // Drawn a few hundred pixels wide, a 3D object's preview cannot be told from its render,
    // and it costs a file manager a fraction of the GL library's start.
    pipeline.setThreeDPreview(true);
    const int longer = std::max(document.canvas.settings.width, document.canvas.settings.height);
    const float percent = longer > size ? float(100.0 * size / longer) : 100.0f;
    // File managers wait for a thumbnail only so long: what is drawn by then is shown.
    const Result<ExportPicture> made = makeExportPictureOnce(
        pipeline, document, false, percent, QDeadlineTimer(kThumbnailMilliseconds));
    if (!made)
        return failure(args[0], QStringLiteral("cannot render: ") + made.reason());
    if (Outcome written = gfx::writePng(made->picture, args[1]); !written)
        return failure(args[1], QStringLiteral("cannot write the picture: ") + written.reason());
    // A thumbnail missing an object still shows the file; the names go to the log all the same.
    reportDrawFailures(args[0], made->failures);
    return 0;
}

int applyEffect(RenderPipeline& pipeline, const QStringList& args)
{
    QMap<QString, QString> options;
    if (args.size() != 6 || !parseOptions(args, 2, options) ||
        !options.contains(QStringLiteral("--object")) ||
        !options.contains(QStringLiteral("--effect")))
        return usageError("apply-effect takes IN, OUT, --object INDEX and --effect N");
    bool indexOk = false, effectOk = false;
    const int index = options[QStringLiteral("--object")].toInt(&indexOk);
    const int effect = options[QStringLiteral("--effect")].toInt(&effectOk);
    if (!indexOk || !effectOk || effect < 0 || effect >= kAutoEffectCount)
        return usageError("--object takes an index and --effect a number from 0 to 9");
    Document document;
    platform::RemovedFiles temporary;
    const ProjectResult loaded = load(pipeline, args[0], document, temporary);
    if (!loaded)
        return failure(args[0], QStringLiteral("cannot load: ") + loaded.error);
    LogoObject* object = document.objects.at(index);
    if (!object)
        return failure(args[0], QStringLiteral("there is no object %1").arg(index));
    const Outcome applied = applyAutoEffect(pipeline, document.objects, index, effect);
    // New pictures live in temporary files until the project embeds them.
    for (int i = 0; i < document.objects.count(); ++i)
        if (auto* image = dynamic_cast<ImageObject*>(document.objects.at(i));
            image && image->isEmbedded())
            temporary.add(image->data().path.text());
    if (!applied)
        return failure(
            args[0],
            QStringLiteral("effect %1 could not be applied: %2").arg(effect).arg(applied.reason()));
    const ProjectResult saved = saveProject(document, args[1], Embedding::Project);
    if (!saved)
        return failure(args[1], QStringLiteral("cannot save: ") + saved.error);
    return 0;
}

int shapeInfo(const QStringList& args)
{
    if (args.size() != 2 || args[1] != QLatin1String("--json"))
        return usageError("shape-info takes a file and --json");
    const auto shape = readShapeFile(args[0]);
    if (!shape)
        return failure(args[0], QStringLiteral("cannot read the shape: ") + shape.reason());
    QJsonArray figures;
    for (const gfx::Figure& figure : shape->outline.figures())
        figures.append(QJsonObject{{QStringLiteral("points"), figure.count},
                                   {QStringLiteral("closed"), figure.closed}});
    const QJsonObject json{
        {QStringLiteral("headerSize"), shape->headerSize},
        {QStringLiteral("version"), shape->version},
        {QStringLiteral("left"), shape->bounds.left()},
        {QStringLiteral("top"), shape->bounds.top()},
        {QStringLiteral("width"), shape->bounds.width()},
        {QStringLiteral("height"), shape->bounds.height()},
        {QStringLiteral("box"),
         QJsonArray{shape->box.left(), shape->box.top(), shape->box.right(), shape->box.bottom()}},
        {QStringLiteral("pointCount"), shape->outline.count()},
        {QStringLiteral("figures"), figures},
    };
    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    return 0;
}

int shapeThumbnail(const QStringList& args)
{
    QMap<QString, QString> options;
    if (args.size() < 2 || !parseOptions(args, 2, options) ||
        !(options.isEmpty() || (options.size() == 1 && options.contains(QStringLiteral("--size")))))
        return usageError("shape-thumbnail takes FILE.shp, OUT.png and optionally --size N");
    bool ok = true;
    const int size = options.value(QStringLiteral("--size"), QStringLiteral("90")).toInt(&ok);
    if (!ok || size < 8 || size > 4096)
        return usageError("--size takes a number of pixels from 8 to 4096");
    QImage picture = gfx::createBitmap(size, size);
    // A small inset keeps the outline's line inside the picture.
    const double inset = std::max(2.0, size * 0.05);
    if (Outcome drawn = drawShapeThumbnail(picture, args[0], QPointF(size / 2.0, size / 2.0),
                                           QSizeF(size - 2 * inset, size - 2 * inset));
        !drawn)
        return failure(args[0], QStringLiteral("cannot draw the shape: ") + drawn.reason());
    if (Outcome written = gfx::writePng(picture, args[1]); !written)
        return failure(args[1], QStringLiteral("cannot write the picture: ") + written.reason());
    return 0;
}

std::optional<ExportFormat> exportFormat(const QString& name)
{
    static const QMap<QString, ExportFormat> formats{
        {QStringLiteral("jpeg"), ExportFormat::Jpeg},
        {QStringLiteral("jpg"), ExportFormat::Jpeg},
        {QStringLiteral("bmp"), ExportFormat::Bmp},
        {QStringLiteral("png"), ExportFormat::Png},
        {QStringLiteral("tiff"), ExportFormat::Tiff},
        {QStringLiteral("tif"), ExportFormat::Tiff},
        {QStringLiteral("gif"), ExportFormat::Gif},
        {QStringLiteral("pdf"), ExportFormat::Pdf},
        {QStringLiteral("svg"), ExportFormat::Svg},
        {QStringLiteral("vector-pdf"), ExportFormat::VectorPdf},
    };
    const auto found = formats.find(name.toLower());
    return found == formats.end() ? std::nullopt : std::optional(*found);
}

// The picture options export and batch share, from their options; nothing, with the usage
// error shown, for a value out of range.
std::optional<ExportRequest> exportOptions(const QMap<QString, QString>& options)
{
    ExportRequest request;
    auto number = [&options](const char* name, int fallback, int low, int high) {
        bool ok = true;
        const int value = options.value(QLatin1String(name), QString::number(fallback)).toInt(&ok);
        return ok && value >= low && value <= high ? std::optional(value) : std::nullopt;
    };
    const auto quality = number("--quality", request.quality, 0, 100);
    const auto depth = number("--depth", request.bitDepth, 16, 32);
    const auto size = number("--size", request.sizePercent, 1, 10000);
    const char* problem = nullptr;
    const auto compression = pngCompression(options);
    if (!quality)
        problem = "--quality takes 0 to 100";
    else if (!depth || (*depth != 16 && *depth != 24 && *depth != 32))
        problem = "--depth takes 16, 24 or 32";
    else if (!size)
        problem = "--size takes a percentage from 1 to 10000";
    else if (!compression)
        problem = "--compression takes fast or smallest";
    if (problem) {
        usageError(problem);
        return std::nullopt;
    }
    request.pngCompression = *compression;
    request.quality = *quality;
    request.bitDepth = *depth;
    request.sizePercent = *size;
    return request;
}

int exportLogo(RenderPipeline& pipeline, PluginHost& plugins, const QStringList& args)
{
    QMap<QString, QString> options;
    const QStringList known{QStringLiteral("--format"), QStringLiteral("--quality"),
                            QStringLiteral("--depth"), QStringLiteral("--size"),
                            QStringLiteral("--compression")};
    if (args.size() < 2 || !parseOptions(args, 2, options))
        return usageError("export takes IN, OUT and options");
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        if (!known.contains(it.key()))
            return usageError(
                "export takes --format, --quality, --depth, --size and --compression");
    const QString formatName =
        options.value(QStringLiteral("--format"), QFileInfo(args[1]).suffix());
    const auto format = exportFormat(formatName);
    if (!format)
        return usageError("--format takes jpeg, bmp, png, tiff, gif, pdf, svg or vector-pdf");
    std::optional<ExportRequest> request = exportOptions(options);
    if (!request)
        return 2;
    request->format = *format;
    request->targetPath = args[1];

    Document document;
    platform::RemovedFiles temporary;
    const ProjectResult loaded = load(pipeline, args[0], document, temporary);
    if (!loaded)
        return failure(args[0], QStringLiteral("cannot load: ") + loaded.error);
    const ExportResult result = exporting::exportDocument(pipeline, document, *request);
    if (!result)
        return failure(args[1], QStringLiteral("cannot export: ") + result.outcome.reason());
    reportPluginProblems(args[0], plugins);
    reportDrawFailures(args[0], result.failures);
    return result.failures.empty() ? 0 : 1;
}

std::atomic<bool> g_stopBatch{false};

// Ctrl+C (or a batch system's SIGTERM) lets the rows in progress finish: their files are
// written whole or not at all, and nothing new is begun.
extern "C" void stopBatch(int)
{
    g_stopBatch.store(true);
}

// "rows done, rate, time left" on one line of a terminal, redrawn in place.
class BatchProgress {
public:
    explicit BatchProgress(int total) : m_total(total), m_shown(isatty(STDERR_FILENO) != 0)
    {
        m_clock.start();
    }
    void show(int done)
    {
        if (!m_shown || done == 0)
            return;
        const double seconds = m_clock.elapsed() / 1000.0;
        const double rate = done / std::max(seconds, 0.001);
        const int left = int((m_total - done) / rate + 0.5);
        std::fprintf(stderr, "\r\033[K%d/%d rows, %.1f rows/s, %d:%02d left", done, m_total, rate,
                     left / 60, left % 60);
        std::fflush(stderr);
    }
    void clear()
    {
        if (m_shown)
            std::fputs("\r\033[K", stderr);
    }
    double seconds() const { return m_clock.elapsed() / 1000.0; }

private:
    int m_total;
    bool m_shown;
    QElapsedTimer m_clock;
};

int batchLogos(PluginHost& plugins, const QStringList& args)
{
    QMap<QString, QString> options;
    const QStringList known{QStringLiteral("--format"), QStringLiteral("--name"),
                            QStringLiteral("--jobs"),   QStringLiteral("--shard"),
                            QStringLiteral("--size"),   QStringLiteral("--quality"),
                            QStringLiteral("--depth"),  QStringLiteral("--compression")};
    if (args.size() < 3 || !parseOptions(args, 3, options) ||
        std::any_of(options.keyBegin(), options.keyEnd(),
                    [&known](const QString& key) { return !known.contains(key); }))
        return usageError("batch takes TEMPLATE, DATA.csv, OUTDIR and options");
    const QString& templatePath = args[0];
    const QString& dataPath = args[1];
    const QDir outDir(args[2]);

    batch::BatchOutput output;
    QString extension = QStringLiteral("qzl");
    const QString formatName = options.value(QStringLiteral("--format"), QStringLiteral("png"));
    if (formatName.compare(QLatin1String("qzl"), Qt::CaseInsensitive) != 0) {
        output.format = exportFormat(formatName);
        if (!output.format)
            return usageError(
                "--format takes jpeg, bmp, png, tiff, gif, pdf, svg, vector-pdf or qzl");
        extension = batch::extensionFor(output.format);
    }
    if (const auto request = exportOptions(options))
        output.request = *request;
    else
        return 2;
    bool ok = true;
    const int jobs =
        options.value(QStringLiteral("--jobs"), QString::number(QThread::idealThreadCount()))
            .toInt(&ok);
    if (!ok || jobs < 1 || jobs > 256)
        return usageError("--jobs takes a number of threads from 1 to 256");
    int shard = 0, shards = 1;
    if (options.contains(QStringLiteral("--shard"))) {
        const QStringList parts = options[QStringLiteral("--shard")].split(u'/');
        bool shardOk = false, shardsOk = false;
        if (parts.size() == 2) {
            shard = parts[0].toInt(&shardOk) - 1;
            shards = parts[1].toInt(&shardsOk);
        }
        if (!shardOk || !shardsOk || shards < 1 || shard < 0 || shard >= shards)
            return usageError("--shard takes I/N with I from 1 to N");
    }

    Document templ;
    platform::RemovedFiles temporary;
    const ProjectResult loaded = loadToDrawOnce(templatePath, templ, temporary);
    if (!loaded)
        return failure(templatePath, QStringLiteral("cannot load: ") + loaded.error);
    const Result<CsvTable> table = readCsvFile(dataPath);
    if (!table)
        return failure(dataPath, QStringLiteral("cannot read the table: ") + table.reason());

    // Every field must have its column before a single file is written.
    QStringList missing =
        batch::missingColumns(batch::templateFields(templ.objects), table->columns);
    if (!missing.isEmpty()) {
        for (QString& field : missing)
            field = QLatin1Char('"') + field + QLatin1Char('"');
        failure(dataPath, QStringLiteral("no column for the template's field%1 %2")
                              .arg(missing.size() > 1 ? QStringLiteral("s") : QString(),
                                   missing.join(QStringLiteral(", "))));
        return 2;
    }
    const QString nameColumn = options.value(QStringLiteral("--name"));
    const qsizetype nameIndex = nameColumn.isEmpty() ? -1 : table->columns.indexOf(nameColumn);
    if (!nameColumn.isEmpty() && nameIndex < 0) {
        failure(dataPath,
                QStringLiteral("there is no column \"%1\" to name the files by").arg(nameColumn));
        return 2;
    }
    if (!outDir.mkpath(QStringLiteral(".")))
        return failure(outDir.path(), QStringLiteral("cannot make the folder"));

    const batch::BatchPlan plan =
        batch::planRows(*table, nameIndex, outDir.path(), extension, shard, shards);
    for (const CsvRecord* record : plan.skipped)
        failure(dataPath, record->problem + QStringLiteral("; the row is skipped"));
    int failed = int(plan.skipped.size());
    const std::vector<batch::BatchRow>& rows = plan.rows;

    std::optional<threed::LibraryPreload> preload;
    preloadFor(templ, preload);
    struct sigaction action = {};
    action.sa_handler = stopBatch;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    BatchProgress progress(int(rows.size()));
    int written = 0;
    bool incomplete = false;
    batch::BatchRunner runner(templ, output, &plugins);
    const int begun = runner.run(
        rows, jobs, g_stopBatch,
        [&](const batch::BatchRow& row, const batch::RowResult& result) {
            if (!result.outcome) {
                progress.clear();
                failure(row.path,
                        QStringLiteral("line %1: ").arg(row.line) + result.outcome.reason());
                ++failed;
                return;
            }
            ++written;
            if (!result.failures.empty()) {
                progress.clear();
                reportDrawFailures(row.path, result.failures);
                incomplete = true;
            }
        },
        [&progress](int done) { progress.show(done); });
    progress.clear();
    reportPluginProblems(templatePath, plugins);
    const bool stopped = begun < int(rows.size());
    std::fprintf(
        stderr, "emblemist-cli: batch: %d written, %d failed%s in %.1f s\n", written, failed,
        stopped
            ? qPrintable(QStringLiteral(", %1 not begun (stopped)").arg(int(rows.size()) - begun))
            : "",
        progress.seconds());
    if (stopped)
        return 130;
    return failed > 0 || incomplete ? 1 : 0;
}

int runCommand(EngineContext& engine, const QString& command, const QStringList& args)
{
    RenderPipeline& pipeline = engine.pipeline();
    if (command == QLatin1String("info"))
        return info(pipeline, args);
    if (command == QLatin1String("resave"))
        return resave(pipeline, args);
    if (command == QLatin1String("render"))
        return render(pipeline, engine.plugins(), args);
    if (command == QLatin1String("apply-effect"))
        return applyEffect(pipeline, args);
    if (command == QLatin1String("export"))
        return exportLogo(pipeline, engine.plugins(), args);
    if (command == QLatin1String("batch"))
        return batchLogos(engine.plugins(), args);
    if (command == QLatin1String("thumbnail"))
        return thumbnail(pipeline, args);
    if (command == QLatin1String("shape-info"))
        return shapeInfo(args);
    if (command == QLatin1String("shape-thumbnail"))
        return shapeThumbnail(args);
    if (command == QLatin1String("--help") || command == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        std::puts("emblemist-cli " EMBLEMIST_VERSION);
        return 0;
    }
    return usageError("unknown command");
}

// Runs the command named first among the arguments; everything it makes is gone when it returns.
int run(const QGuiApplication& app)
{
    // The command's temporary files go in a folder of its own, which a killed run leaves for the
    // next run to clean.
    const platform::TempSession temporaryFolder;
    // Texts may name the faces the program brings along in its font folder; each is registered
    // when a text first asks for it.
    PrivateFonts fonts;
    fonts.addProgramFontsOnDemand();
    EngineContext engine;
    // Plug-in records draw as in the designer, through the render entries of the program's
    // own plug-ins; no dialog is ever shown.
    engine.plugins().loadWhenNeeded(platform::pluginFolder());
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usageError("no command given");
    const QString command = args.takeFirst();
    // The engine turns the allocations it plans into failures of the objects that need them;
    // anything else that runs out of memory ends the command with a reason, not an abort.
    try {
        return runCommand(engine, command, args);
    } catch (const std::bad_alloc&) {
        return failure(command, QStringLiteral("not enough memory"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; the tool never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::installQuietMessageHandler();
    (void)platform::keepLargeBlocksForReuse();
    QGuiApplication app(argc, argv);
    const int status = run(app);
    // The application object is left to the end of the process: tearing it down makes its font
    // database load the whole font configuration only to free it, a sixth of the time of a
    // render that drew no text. Standard output is flushed and static objects end as usual.
    std::exit(status);
}
