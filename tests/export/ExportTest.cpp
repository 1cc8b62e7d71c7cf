/*
 * Runs whole documents through exportDocument and exportPicture and checks the results on disk.
 * The checks cover picture size after a size percent, the resolution carried into each format, how
 * transparent and coloured canvases come out, which requests are refused, and the PDF path, which
 * needs a library in a program folder. Logos come from logoBytes through loadLogo, and exports go
 * through the test pipeline into an export folder under the test root. PDF tests also require that
 * no temporary file starting with PDF is left in the platform temp folder.
 */
#include "Logo.h"

#include "export/Export.h"
#include "platform/Folders.h"
#include "support/TestFolders.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

using namespace exporting;

namespace {

QString outFolder()
{
    const QString folder = testRoot() + QStringLiteral("/export/");
    QDir().mkpath(folder);
    return folder;
}

// Every export here uses quality 90 and writes into outFolder. programFolder stays empty unless a
// PDF test points it at a folder holding a library.
ExportResult exportTo(const QByteArray& logo, ExportFormat format, const QString& name,
                      int percent = 100, int depth = 24, const QString& programFolder = {})
{
    auto loaded = loadLogo(logo);
    ExportRequest request;
    request.format = format;
    request.quality = 90;
    request.bitDepth = depth;
    request.sizePercent = percent;
    request.targetPath = outFolder() + name;
    return exportDocument(testPipeline(), loaded->document, request, programFolder);
}

QImage readBack(const QString& name)
{
    return QImage(outFolder() + name).convertToFormat(QImage::Format_ARGB32);
}

QStringList pdfTemporaries()
{
    // Lists files starting with PDF in the temp folder, so a test can show that no temporary is
    // left after a PDF export.
    return QDir(platform::tempFolder()).entryList({QStringLiteral("PDF*")}, QDir::Files);
}

// A folder holding only the given library under the PDF library's name.
QString libraryFolder(const char* name, const QString& library)
{
    const QString folder = testRoot() + QStringLiteral("/programs/") + QLatin1String(name);
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so a copy left by an earlier run must be removed first.
    QFile::remove(folder + QStringLiteral("/libpdfconvert.so"));
    EXPECT_TRUE(QFile::copy(library, folder + QStringLiteral("/libpdfconvert.so")));
    return folder;
}

} // namespace

TEST(ExportPicture, SizePercentRoundsAndKeepsTheResolution)
{
    struct Case {
        int width, height;
        float percent;
        QSize expected;
    };
    // Sizes round half up and never fall below 1: 15 x 10% = 1.5 gives 2, and 4 x 10% = 0.4 gives
    // 0, raised to 1.
    const Case cases[] = {
        {15, 15, 10.0f, {2, 2}},                             // 1.5 rounds up
        {4, 4, 10.0f, {1, 1}},                               // 0.4 rounds to 0, raised to 1
        {60, 40, 25.0f, {15, 10}},  {7, 3, 150.0f, {11, 5}}, // 10.5 -> 11, 4.5 -> 5
        {40, 20, 100.0f, {40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.percent);
        auto logo = loadLogo(logoBytes(c.width, c.height, Backdrop::White, 254.0));
        const QImage picture = exportPicture(logo->document, true, c.percent);
        ASSERT_EQ(picture.size(), c.expected);
        // 254 dpi is 254 / 0.0254 = 10000 dots per metre, and it stays unchanged after resizing.
        EXPECT_EQ(picture.dotsPerMeterX(), 10000);
        EXPECT_EQ(picture.dotsPerMeterY(), 10000);
    }
}

TEST(Export, TransparentCanvasKeepsAlphaOnlyInPng)
{
    const QByteArray logo = logoBytes(50, 50, Backdrop::Transparent);
    ASSERT_TRUE(exportTo(logo, ExportFormat::Png, QStringLiteral("t.png")));
    const QImage png = readBack(QStringLiteral("t.png"));
    // Only PNG keeps the transparent corner at (2, 2). The red object in the middle stays fully
    // opaque.
    EXPECT_EQ(qAlpha(png.pixel(2, 2)), 0);
    EXPECT_EQ(png.pixel(25, 25), 0xFFFF0000u);

    struct Case {
        ExportFormat format;
        int depth;
        const char* name;
    };
    const Case opaque[] = {
        {ExportFormat::Jpeg, 24, "t.jpg"},  {ExportFormat::Bmp, 16, "t16.bmp"},
        {ExportFormat::Bmp, 24, "t24.bmp"}, {ExportFormat::Bmp, 32, "t32.bmp"},
        {ExportFormat::Tiff, 24, "t.tif"},  {ExportFormat::Gif, 24, "t.gif"},
    };
    for (const Case& c : opaque) {
        SCOPED_TRACE(c.name);
        const ExportResult result = exportTo(logo, c.format, QLatin1String(c.name), 100, c.depth);
        ASSERT_TRUE(result) << result.outcome.reason().toStdString();
        const QImage back = readBack(QLatin1String(c.name));
        ASSERT_EQ(back.size(), QSize(50, 50));
        // Every other format and depth, including GIF, fills the transparent corner with opaque
        // white.
        EXPECT_EQ(qAlpha(back.pixel(2, 2)), 255);
        EXPECT_GE(qGreen(back.pixel(2, 2)), 248); // white
        EXPECT_GE(qRed(back.pixel(25, 25)), 240);
        EXPECT_LE(qGreen(back.pixel(25, 25)), 16); // the red object
    }
}

TEST(Export, ColourBackgroundIsOpaqueInPng)
{
    ASSERT_TRUE(exportTo(logoBytes(30, 20, Backdrop::Colour, 300, false), ExportFormat::Png,
                         QStringLiteral("colour.png")));
    const QImage png = readBack(QStringLiteral("colour.png"));
    ASSERT_EQ(png.size(), QSize(30, 20));
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            ASSERT_EQ(png.pixel(x, y), 0xFF3060C0u) << x << "," << y;
}

TEST(Export, TransparentBackgroundWhereTheFormatHoldsAlphaLeavesTheCanvasAlone)
{
    auto logo = loadLogo(logoBytes(50, 50, Backdrop::Colour));
    const CanvasSettings before = logo->document.canvas.settings;
    struct Case {
        ExportFormat format;
        int depth;
        const char* name;
        bool transparent;
    };
    const Case cases[] = {
        {ExportFormat::Png, 24, "clear.png", true},    {ExportFormat::Tiff, 24, "clear.tif", true},
        {ExportFormat::Bmp, 32, "clear32.bmp", true},  {ExportFormat::Gif, 24, "clear.gif", true},
        {ExportFormat::Bmp, 24, "clear24.bmp", false}, {ExportFormat::Jpeg, 24, "clear.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportRequest request;
        request.format = c.format;
        request.bitDepth = c.depth;
        request.transparentBackground = true;
        request.targetPath = outFolder() + QLatin1String(c.name);
        const ExportResult result = exportDocument(testPipeline(), logo->document, request);
        ASSERT_TRUE(result) << result.outcome.reason().toStdString();
        const QImage back = readBack(QLatin1String(c.name));
        ASSERT_EQ(back.size(), QSize(50, 50));
        // transparentBackground clears the canvas only where the format holds alpha. A 24-bit BMP
        // or a JPEG keeps the canvas colour, whose red of 0x30 is well under 0x50.
        EXPECT_EQ(qAlpha(back.pixel(2, 2)), c.transparent ? 0 : 255);
        if (!c.transparent) {
            EXPECT_LE(qRed(back.pixel(2, 2)), 0x50); // the canvas colour, not white
        }
        EXPECT_GE(qRed(back.pixel(25, 25)), 240);
        EXPECT_LE(qGreen(back.pixel(25, 25)), 16); // the red object
    }
    const CanvasSettings& after = logo->document.canvas.settings;
    // Copied out: the records are packed, and the comparison would bind references to them.
    EXPECT_EQ(Argb{after.background}, Argb{before.background});
    EXPECT_EQ(std::int32_t{after.setup.background}, std::int32_t{before.setup.background});
    EXPECT_EQ(int{after.backgroundPictureOn}, int{before.backgroundPictureOn});
    // The next export without it shows the canvas's colour again.
    ExportRequest request;
    request.format = ExportFormat::Png;
    request.targetPath = outFolder() + QStringLiteral("after.png");
    ASSERT_TRUE(exportDocument(testPipeline(), logo->document, request));
    // The request's transparency must not have been written into the document, or this corner
    // would be clear.
    EXPECT_EQ(readBack(QStringLiteral("after.png")).pixel(2, 2), 0xFF3060C0u);
}

TEST(Export, EveryFormatCarriesTheResolutionAfterScaling)
{
    const QByteArray logo = logoBytes(40, 30, Backdrop::White, 150.0);
    struct Case {
        ExportFormat format;
        const char* name;
    };
    const Case cases[] = {{ExportFormat::Jpeg, "r.jpg"},
                          {ExportFormat::Bmp, "r.bmp"},
                          {ExportFormat::Png, "r.png"},
                          {ExportFormat::Tiff, "r.tif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exportTo(logo, c.format, QLatin1String(c.name), 50));
        QImageReader reader(outFolder() + QLatin1String(c.name));
        const QImage back = reader.read();
        // 40 x 30 at 50% is 20 x 15. The 150 dpi survives scaling in every format, with 0.0254
        // converting dots per metre to inches.
        EXPECT_EQ(back.size(), QSize(20, 15));
        EXPECT_NEAR(back.dotsPerMeterX() * 0.0254, 150.0, 0.1);
        EXPECT_NEAR(back.dotsPerMeterY() * 0.0254, 150.0, 0.1);
    }
}

TEST(Export, RefusesWhatItCannotWrite)
{
    struct Case {
        ExportFormat format;
        int depth;
        int percent;
        const char* name;
    };
    // WMF and EMF, an unknown format number, an 8-bit BMP and a zero size percent are all refused.
    const Case cases[] = {
        {ExportFormat::Wmf, 24, 100, "r.wmf"},  {ExportFormat::Emf, 24, 100, "r.emf"},
        {ExportFormat(99), 24, 100, "r.99"},    {ExportFormat::Bmp, 8, 100, "r8.bmp"},
        {ExportFormat::Png, 24, 0, "zero.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExportResult result = exportTo(logoBytes(10, 10, Backdrop::White), c.format,
                                             QLatin1String(c.name), c.percent, c.depth);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.outcome.reason().isEmpty());
        // A refusal carries only an outcome reason, with no message text, and creates no file.
        EXPECT_TRUE(result.message.isEmpty());
        EXPECT_FALSE(QFile::exists(outFolder() + QLatin1String(c.name)));
    }
}

TEST(Pdf, MissingLibraryOrFunctionIsReportedAndNothingIsWritten)
{
    const QString empty = testRoot() + QStringLiteral("/programs/none");
    QDir().mkpath(empty);
    struct Case {
        QString folder;
        const char* message;
    };
    // An empty folder gives the missing-library message. A folder with a different library under
    // the expected name gives the missing-function message.
    const Case cases[] = {
        {empty, kNoPdfLibrary},
        {libraryFolder("other", QStringLiteral(EMBLEMIST_OTHER_LIBRARY)), kNoPdfFunction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ExportResult result = exportTo(logoBytes(20, 20, Backdrop::White), ExportFormat::Pdf,
                                             QStringLiteral("missing.pdf"), 100, 24, c.folder);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.message, QLatin1String(c.message));
        // Neither failure may leave the target file or a temporary behind.
        EXPECT_FALSE(QFile::exists(outFolder() + QStringLiteral("missing.pdf")));
        EXPECT_TRUE(pdfTemporaries().isEmpty()) << pdfTemporaries().join(u' ').toStdString();
    }
}

TEST(Pdf, OnePageOfThePictureSizeWithTheJpegEmbedded)
{
    // A folder with the real converter library under the name the export looks for.
    const QString folder = libraryFolder("pdf", QStringLiteral(EMBLEMIST_PDF_LIBRARY));
    // 200 x 100 at 200 dpi, exported at 150 %: 300 x 150 pixels, 1.5 x 0.75 inches.
    const ExportResult result =
        exportTo(logoBytes(200, 100, Backdrop::Transparent, 200.0), ExportFormat::Pdf,
                 QStringLiteral("logo.pdf"), 150, 24, folder);
    ASSERT_TRUE(result) << result.outcome.reason().toStdString();
    EXPECT_TRUE(pdfTemporaries().isEmpty());
    const QByteArray pdf = readTestFile(outFolder() + QStringLiteral("logo.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF-1."));
    // 1.5 x 0.75 inches at 72 points per inch is 108 x 54 points.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 108 54]"));
    EXPECT_EQ(pdf.count("/Type /Page "), 1);
    EXPECT_TRUE(pdf.contains("/Filter /DCTDecode"));

    const QRegularExpressionMatch image =
        QRegularExpression(
            QStringLiteral("/Width (\\d+) /Height (\\d+) .*?/Length (\\d+) >>\\nstream\\n"))
            .match(QString::fromLatin1(pdf));
    ASSERT_TRUE(image.hasMatch());
    EXPECT_EQ(image.captured(1).toInt(), 300);
    EXPECT_EQ(image.captured(2).toInt(), 150);
    // The Length from the image dictionary marks how many bytes after "stream" make up the
    // embedded JPEG. The check on its first and last bytes shows the whole file is there.
    const QByteArray jpeg = pdf.mid(image.capturedEnd(), image.captured(3).toInt());
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_TRUE(jpeg.endsWith("\xFF\xD9"));
    const QImage picture = QImage::fromData(jpeg, "jpeg");
    ASSERT_EQ(picture.size(), QSize(300, 150));
    EXPECT_GE(qRed(picture.pixel(5, 5)), 250); // transparent canvas on white
    EXPECT_GE(qBlue(picture.pixel(5, 5)), 250);

    // The cross-reference table points at each object.
    const int xref = pdf.lastIndexOf("\nxref\n") + 1;
    ASSERT_GT(xref, 0);
    EXPECT_TRUE(pdf.contains("startxref\n" + QByteArray::number(xref) + "\n%%EOF"));
    for (int object = 1; object <= 5; ++object) {
        // Skips "xref\n" (5 bytes) and a 4-byte subsection line. Each entry is 20 bytes, and entry
        // 0 is the free one, so object N is at 20 x N.
        const qsizetype entry = xref + 5 + 4 + 20 * object;
        const int offset = pdf.mid(entry, 10).toInt();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj"))
            << "object " << object;
    }
}
