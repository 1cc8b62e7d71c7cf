/*
 * Carries out an export request: it checks the request's values, takes a path by format, and
 * records the draw failures of single objects in the result beside its outcome. SVG and vector PDF
 * are described as a scene and never drawn as a whole picture. A large PNG is drawn and written in
 * bands. Every other raster format first reserves encoder memory in the pipeline's bitmap budget,
 * then draws the whole picture once and writes it. The raster PDF goes through a loaded library
 * that turns a temporary JPEG into a temporary PDF, whose bytes are then written to the target.
 * Printing writes a temporary PNG and starts a separate print program on it.
 */
#include "Export.h"

#include "BandedExport.h"
#include "Encoders.h"
#include "PdfLibrary.h"
#include "SvgWriter.h"
#include "VectorPdf.h"

#include "document/Document.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"
#include "platform/TempFiles.h"
#include "render/ExportPicture.h"
#include "render/VectorSceneBuilder.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>

namespace exporting {

namespace {

QString folderOr(const QString& folder)
{
    return folder.isEmpty() ? platform::programFolder() : folder;
}

// What an encoder holds beside the picture, in bytes per pixel of it: the picture turned into
// 24-bit rows (JPEG, TIFF), the GIF's colour indices, the rows and compressed bytes of the
// others. The PDF keeps its JPEG, the library's copy of it and the document besides.
qint64 encoderBytesPerPixel(ExportFormat format)
{
    // The result is multiplied by the output's pixel count in reserveEncoder. A 1000 x 1000 JPEG,
    // for example, reserves 3,000,000 bytes.
    switch (format) {
    case ExportFormat::Jpeg:
    case ExportFormat::Tiff:
        return 3;
    case ExportFormat::Pdf:
        return 8;
    default:
        return 1;
    }
}

// Holds room for the encoder in the render's budget while the picture is made and written: a
// picture whose encoding would not fit is refused before anything of it is drawn.
Outcome reserveEncoder(RenderPipeline& pipeline, Document& document, const ExportRequest& request,
                       gfx::BitmapClaim& reserve)
{
    const CanvasSettings& canvas = document.canvas.settings;
    const double scale = request.sizePercent / 100.0;
    // The output size is rounded to the nearest pixel and kept at least 1. A 1000-wide canvas at
    // 33 percent gives floor(330.5) = 330. A 1-pixel canvas at 10 percent gives floor(0.6) = 0,
    // which is raised to 1.
    const qint64 w = std::max(1, int(std::floor(canvas.width * scale + 0.5)));
    const qint64 h = std::max(1, int(std::floor(canvas.height * scale + 0.5)));
    const qint64 bytes = w * h * encoderBytesPerPixel(request.format);
    gfx::BitmapBudget& budget = pipeline.bitmapBudget();
    const qint64 limit =
        RenderPipeline::bitmapBudgetFor(QSize(canvas.width, canvas.height), QSize(int(w), int(h)));
    // The picture itself needs as much room again at least.
    if (bytes + 4 * w * h > limit)
        return fail(QStringLiteral("not enough memory to encode a %1 x %2 picture").arg(w).arg(h));
    // When the budget cannot grow the claim, every object's caches are released and the claim is
    // tried once more. The claim belongs to the caller, so the room stays held for as long as the
    // caller keeps `reserve`.
    if (!budget.resize(reserve, bytes)) {
        for (const auto& object : document.objects)
            object->releaseCaches();
        if (!budget.resize(reserve, bytes))
            return fail(
                QStringLiteral("not enough memory to encode a %1 x %2 picture").arg(w).arg(h));
    }
    return Outcome::success();
}

void exportPdf(RenderPipeline& pipeline, Document& document, const ExportRequest& request,
               const QString& programFolder, ExportResult& result)
{
    // The library is checked before anything is rendered or written, so a missing or broken
    // library leaves no file behind.
    const PdfLibrary library(folderOr(programFolder));
    // The library's loading is checked first, then its conversion function, and each failure has
    // its own message. Both checks come before any temporary file is created.
    if (!library.loaded()) {
        result.message = QLatin1String(kNoPdfLibrary);
        result.outcome = fail(result.message + QStringLiteral(": ") + library.loadError());
        return;
    }
    if (!library.hasConvert()) {
        result.message = QLatin1String(kNoPdfFunction);
        result.outcome = fail(result.message);
        return;
    }
    const auto jpegPath = platform::createUniqueFile(platform::tempFolder(), QStringLiteral("PDF"),
                                                     QStringLiteral("jpg"));
    if (!jpegPath) {
        result.outcome = fail(QStringLiteral("cannot create a temporary file in the Temp folder"));
        return;
    }
    const platform::RemovedFiles jpeg(*jpegPath);
    // The `true` argument asks for the white pre-fill, since the picture goes through a JPEG,
    // which holds no alpha.
    Result<ExportPicture> made =
        makeExportPicture(pipeline, document, true, float(request.sizePercent));
    if (!made) {
        result.outcome = fail(QStringLiteral("cannot make the picture: ") + made.reason());
        return;
    }
    result.failures = std::move(made->failures);
    // The intermediate JPEG is written at quality 100, so that the PDF loses as little as the
    // format allows.
    if (Outcome written = writeJpeg(made->picture, *jpegPath, 100); !written) {
        result.outcome =
            fail(QStringLiteral("cannot write the JPEG for the PDF: ") + written.reason());
        return;
    }
    // The library writes into the Temp folder; the target is then written like every other
    // export's, so it treats an existing file alike and survives a failed write.
    const auto pdfPath = platform::createUniqueFile(platform::tempFolder(), QStringLiteral("PDF"),
                                                    QStringLiteral("pdf"));
    if (!pdfPath) {
        result.outcome = fail(QStringLiteral("cannot create a temporary file in the Temp folder"));
        return;
    }
    const platform::RemovedFiles pdf(*pdfPath);
    // A failed conversion and an unreadable PDF both lead to the one message below. The read is
    // capped at 2^31 bytes.
    const Result<QByteArray> bytes = library.convert(*jpegPath, *pdfPath)
                                         ? platform::readRegularFile(*pdfPath, qint64(1) << 31)
                                         : Result<QByteArray>(fail(QString()));
    if (!bytes) {
        result.outcome = fail(QStringLiteral("the PDF library could not convert the picture"));
        return;
    }
    // Only the bytes read back are written to the target, so the library never writes there
    // itself.
    Outcome written = platform::writeFileAtomically(request.targetPath, *bytes);
    result.outcome = written ? std::move(written)
                             : fail(QStringLiteral("cannot write the PDF: ") + written.reason());
}

// Large pictures are drawn and written a band of rows at a time.
void exportPngInBands(RenderPipeline& pipeline, Document& document, const ExportRequest& request,
                      bool transparent, ExportResult& result)
{
    // A transparent request leaves nothing behind the logo; otherwise the canvas background is
    // drawn.
    Result<std::vector<DrawFailure>> drawn =
        renderPngFile(pipeline, document,
                      BandedRender{.percent = float(request.sizePercent),
                                   .background = transparent ? ExportBackground::Transparent
                                                             : ExportBackground::Canvas},
                      request.targetPath, request.pngCompression);
    if (!drawn) {
        result.outcome = fail(QStringLiteral("cannot write the picture: ") + drawn.reason());
        return;
    }
    result.failures = std::move(*drawn);
    result.outcome = Outcome::success();
}

// The logo as vectors, in SVG or on a PDF page.
void exportVectors(RenderPipeline& pipeline, Document& document, const ExportRequest& request,
                   ExportResult& result)
{
    // The percentage becomes a factor here: 150 percent is passed as 1.5.
    Result<vectorscene::Scene> scene = describeDocument(
        pipeline, document, request.sizePercent / 100.0,
        request.transparentBackground ? ExportBackground::Transparent : ExportBackground::Canvas);
    if (!scene) {
        result.outcome = fail(QStringLiteral("cannot describe the logo: ") + scene.reason());
        return;
    }
    // Each failure of the scene is copied into the result with its index, name and reason.
    for (const vectorscene::Scene::Failure& failure : scene->failures)
        result.failures.push_back({failure.index, failure.name, failure.reason});
    const bool svg = request.format == ExportFormat::Svg;
    Outcome written =
        svg ? writeSvg(*scene, request.targetPath) : writeVectorPdf(*scene, request.targetPath);
    result.outcome = written ? std::move(written)
                             : fail((svg ? QStringLiteral("cannot write the SVG: ")
                                         : QStringLiteral("cannot write the PDF: ")) +
                                    written.reason());
}

} // namespace

ExportResult exportDocument(RenderPipeline& pipeline, Document& document,
                            const ExportRequest& request, const QString& programFolder)
{
    ExportResult result;
    // Used only for early refusals. It moves the result out with the failure as its outcome.
    auto refuse = [&result](const QString& why) {
        result.outcome = fail(why);
        return std::move(result);
    };
    if (request.targetPath.isEmpty())
        return refuse(QStringLiteral("no target file"));
    if (request.sizePercent <= 0)
        return refuse(QStringLiteral("the size must be above 0 percent"));
    // The quality is checked only for JPEG. Other formats ignore it.
    if (request.format == ExportFormat::Jpeg && (request.quality < 0 || request.quality > 100))
        return refuse(QStringLiteral("the JPEG quality must be 0 to 100"));
    BmpDepth depth = BmpDepth::Rgb24;
    switch (request.format) {
    case ExportFormat::Jpeg:
    case ExportFormat::Png:
    case ExportFormat::Tiff:
    case ExportFormat::Gif:
        break;
    case ExportFormat::Bmp:
        // Bit depths 16 and 32 are mapped, and 24 keeps the Rgb24 default. Any other depth, 8 for
        // example, is refused.
        if (request.bitDepth == 16)
            depth = BmpDepth::Rgb565;
        else if (request.bitDepth == 32)
            depth = BmpDepth::Argb32;
        else if (request.bitDepth != 24)
            return refuse(QStringLiteral("BMP takes 16, 24 or 32 bits"));
        break;
    case ExportFormat::Wmf:
    case ExportFormat::Emf:
        return refuse(QStringLiteral("WMF and EMF export are not supported"));
    case ExportFormat::Pdf:
        break;
    case ExportFormat::Svg:
    case ExportFormat::VectorPdf:
        // Vectors need no picture of the canvas, only those of the objects made of pixels.
        exportVectors(pipeline, document, request, result);
        return result;
    default:
        return refuse(QStringLiteral("unknown export format %1").arg(int(request.format)));
    }
    // PNG is written as the bands come: nothing of the whole size is held for it.
    const bool transparent = request.transparentBackground && holdsAlpha(request);
    // Only a PNG whose output size drawnInBands accepts takes this path. It skips the encoder
    // reservation below.
    if (request.format == ExportFormat::Png &&
        drawnInBands(exportPictureSize(document.canvas.settings, float(request.sizePercent)))) {
        exportPngInBands(pipeline, document, request, transparent, result);
        return result;
    }
    gfx::BitmapClaim reserve;
    // The claim lives until this function returns, so the room stays reserved while the picture is
    // drawn and written.
    if (Outcome reserved = reserveEncoder(pipeline, document, request, reserve); !reserved)
        return refuse(reserved.reason());
    // The PDF is handled after the reservation, which counted 8 bytes per pixel for it.
    if (request.format == ExportFormat::Pdf) {
        exportPdf(pipeline, document, request, programFolder, result);
        return result;
    }

    // PNG keeps transparency; every other format shows the picture on white, unless asked for
    // nothing behind the logo in a format that can hold that.
    const bool prefill = request.format != ExportFormat::Png && !transparent;
    Result<ExportPicture> made =
        makeExportPicture(pipeline, document, prefill, float(request.sizePercent),
                          transparent ? ExportBackground::Transparent : ExportBackground::Canvas);
    if (!made)
        return refuse(QStringLiteral("cannot make the picture: ") + made.reason());
    result.failures = std::move(made->failures);
    const QImage& picture = made->picture;
    const QString& path = request.targetPath;
    // Only the five formats listed can reach this switch. PDF and the vector formats have returned
    // above, and the rest were refused.
    Outcome written = [&] {
        switch (request.format) {
        case ExportFormat::Jpeg:
            return writeJpeg(picture, path, request.quality);
        case ExportFormat::Bmp:
            return writeBmp(picture, path, depth);
        case ExportFormat::Png:
            return writePng(picture, path, request.pngCompression);
        case ExportFormat::Tiff:
            return writeTiff(picture, path, transparent ? TiffAlpha::Keep : TiffAlpha::Flatten);
        case ExportFormat::Gif:
            return writeGif(picture, path);
        default:
            Q_UNREACHABLE();
        }
    }();
    result.outcome = written
                         ? std::move(written)
                         : fail(QStringLiteral("cannot write the picture: ") + written.reason());
    return result;
}

Result<QString> writePrintFile(RenderPipeline& pipeline, Document& document)
{
    // The print picture goes to a uniquely named PNG in the Temp folder.
    const auto path = platform::createUniqueFile(platform::tempFolder(), QStringLiteral("PRN"),
                                                 QStringLiteral("png"));
    if (!path)
        return fail(QStringLiteral("cannot create a temporary file in the Temp folder"));
    platform::RemovedFiles file(*path);
    // Drawn at 100 percent without the white pre-fill. The PNG keeps any transparency.
    const Result<ExportPicture> made = makeExportPicture(pipeline, document, false, 100.0f);
    if (!made)
        return fail(QStringLiteral("cannot make the picture: ") + made.reason());
    if (Outcome written = writePng(made->picture, *path); !written)
        return fail(QStringLiteral("cannot write the print file: ") + written.reason());
    // The file is released from `file` only here, after a successful write, and its path is
    // returned to the caller.
    return file.release().constFirst();
}

bool startPrintProgram(const QString& printFile, const QString& title, const QString& programFolder)
{
    // The print program is looked for in the program folder, with a slash added when the folder
    // lacks one.
    QString program = folderOr(programFolder);
    if (!program.endsWith(u'/'))
        program += u'/';
    program += QStringLiteral("emblemist-print");
    QStringList arguments;
    // `--title` is passed only for a non-empty title, and always before the file, which comes
    // last.
    if (!title.isEmpty())
        arguments << QStringLiteral("--title") << title;
    arguments << printFile;
    // The program is started detached, with the exports folder as its working directory. False
    // means it could not be started; its later exit is not watched.
    return QProcess::startDetached(program, arguments, platform::exportsFolder());
}

Outcome printDocument(RenderPipeline& pipeline, Document& document, const QString& title)
{
    // The print file is left in place for the print program; it is not removed here.
    const Result<QString> file = writePrintFile(pipeline, document);
    if (!file)
        return file.outcome();
    if (!startPrintProgram(*file, title))
        return fail(QLatin1String(kCannotStartPrint));
    return Outcome::success();
}

} // namespace exporting
