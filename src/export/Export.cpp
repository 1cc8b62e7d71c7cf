#include "Export.h"

#include "Encoders.h"
#include "PdfLibrary.h"

#include "document/Document.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"
#include "platform/TempFiles.h"

#include <QFile>
#include <QProcess>

namespace exporting {

namespace {

// Removes a temporary file when the step that needed it is over.
class TemporaryFile {
public:
    explicit TemporaryFile(QString path) : m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const QString& path() const { return m_path; }
    QString release() { return std::exchange(m_path, QString()); }

private:
    QString m_path;
};

QString folderOr(const QString& folder)
{
    return folder.isEmpty() ? platform::programFolder() : folder;
}

void exportPdf(Document& document, const ExportRequest& request, const QString& programFolder,
               ExportResult& result)
{
    // The library is checked before anything is rendered or written, so a missing or broken
    // library leaves no file behind.
    const PdfLibrary library(folderOr(programFolder));
    if (!library.loaded()) {
        result.message = QLatin1String(kNoPdfLibrary);
        result.error = result.message + QStringLiteral(": ") + library.loadError();
        return;
    }
    if (!library.hasConvert()) {
        result.message = QLatin1String(kNoPdfFunction);
        result.error = result.message;
        return;
    }
    const auto jpegPath = platform::createUniqueFile(platform::tempFolder(), QStringLiteral("PDF"),
                                                     QStringLiteral("jpg"));
    if (!jpegPath) {
        result.error = QStringLiteral("cannot create a temporary file in the Temp folder");
        return;
    }
    const TemporaryFile jpeg(*jpegPath);
    QString why;
    const QImage picture =
        makeExportPicture(document, true, float(request.sizePercent), &result.failures, &why);
    if (picture.isNull()) {
        result.error = QStringLiteral("cannot make the picture: ") + why;
        return;
    }
    if (!writeJpeg(picture, jpeg.path(), 100, &why)) {
        result.error = QStringLiteral("cannot write the JPEG for the PDF: ") + why;
        return;
    }
    // The library writes into the Temp folder; the target is then written like every other
    // export's, so it treats an existing file alike and survives a failed write.
    const auto pdfPath = platform::createUniqueFile(platform::tempFolder(), QStringLiteral("PDF"),
                                                    QStringLiteral("pdf"));
    if (!pdfPath) {
        result.error = QStringLiteral("cannot create a temporary file in the Temp folder");
        return;
    }
    const TemporaryFile pdf(*pdfPath);
    QByteArray bytes;
    if (!library.convert(jpeg.path(), pdf.path()) ||
        !platform::readWholeFile(pdf.path(), bytes, qint64(1) << 31, &why)) {
        result.error = QStringLiteral("the PDF library could not convert the picture");
        return;
    }
    result.ok = platform::writeFileAtomically(request.targetPath, bytes, &why);
    if (!result.ok)
        result.error = QStringLiteral("cannot write the PDF: ") + why;
}

} // namespace

ExportResult exportDocument(Document& document, const ExportRequest& request,
                            const QString& programFolder)
{
    ExportResult result;
    auto refuse = [&result](const QString& why) {
        result.error = why;
        return result;
    };
    if (request.targetPath.isEmpty())
        return refuse(QStringLiteral("no target file"));
    if (request.sizePercent <= 0)
        return refuse(QStringLiteral("the size must be above 0 percent"));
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
        exportPdf(document, request, programFolder, result);
        return result;
    default:
        return refuse(QStringLiteral("unknown export format %1").arg(int(request.format)));
    }

    // PNG keeps transparency; every other format shows the picture on white.
    const bool prefill = request.format != ExportFormat::Png;
    QString why;
    const QImage picture =
        makeExportPicture(document, prefill, float(request.sizePercent), &result.failures, &why);
    if (picture.isNull())
        return refuse(QStringLiteral("cannot make the picture: ") + why);
    const QString& path = request.targetPath;
    switch (request.format) {
    case ExportFormat::Jpeg:
        result.ok = writeJpeg(picture, path, request.quality, &why);
        break;
    case ExportFormat::Bmp:
        result.ok = writeBmp(picture, path, depth, &why);
        break;
    case ExportFormat::Png:
        result.ok = writePng(picture, path, &why);
        break;
    case ExportFormat::Tiff:
        result.ok = writeTiff(picture, path, &why);
        break;
    case ExportFormat::Gif:
        result.ok = writeGif(picture, path, &why);
        break;
    default:
        Q_UNREACHABLE();
    }
    if (!result.ok)
        result.error = QStringLiteral("cannot write the picture: ") + why;
    return result;
}

std::optional<QString> writePrintFile(Document& document, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto path = platform::createUniqueFile(platform::tempFolder(), QStringLiteral("PRN"),
                                                 QStringLiteral("png"));
    if (!path)
        return fail(QStringLiteral("cannot create a temporary file in the Temp folder"));
    TemporaryFile file(*path);
    QString why;
    const QImage picture = makeExportPicture(document, false, 100.0f, nullptr, &why);
    if (picture.isNull())
        return fail(QStringLiteral("cannot make the picture: ") + why);
    if (!writePng(picture, file.path(), &why))
        return fail(QStringLiteral("cannot write the print file: ") + why);
    return file.release();
}

bool startPrintProgram(const QString& printFile, const QString& programFolder)
{
    QString program = folderOr(programFolder);
    if (!program.endsWith(u'/'))
        program += u'/';
    program += QStringLiteral("emblemist-print");
    return QProcess::startDetached(program, {printFile});
}

bool printDocument(Document& document, QString* error)
{
    const auto file = writePrintFile(document, error);
    if (!file)
        return false;
    if (!startPrintProgram(*file)) {
        if (error)
            *error = QLatin1String(kCannotStartPrint);
        return false;
    }
    return true;
}

} // namespace exporting
