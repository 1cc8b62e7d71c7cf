/*
 * Tests the print path end to end. writePrintFile renders a logo into a PNG in the platform temp
 * folder, and printDocument hands such a file to a print program. That program, the one named by
 * EMBLEMIST_PRINT, is also run directly with --pdf, so the tests can count pages and read the
 * title of the PDF it writes. A separate case loads the PDF library named by EMBLEMIST_PDF_LIBRARY
 * and checks that its convert call refuses bad input without touching an existing target. Print
 * files land in the shared temp folder rather than the test root, so each test that writes one
 * removes it.
 */
#include "Logo.h"

#include "export/Export.h"
#include "export/PdfLibrary.h"
#include "platform/Folders.h"
#include "support/TestFolders.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>

using namespace exporting;

namespace {

int runPrint(const QStringList& arguments)
{
    // Waits up to 60 seconds; a crash gives -1 rather than the exit code, so an abnormal end never
    // reads as 0, 1 or 2.
    QProcess process;
    process.start(QStringLiteral(EMBLEMIST_PRINT), arguments);
    process.waitForFinished(60000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int pageCount(const QByteArray& pdf)
{
    // The lookahead excludes /Pages and longer names that begin with /Page, so a one-page file
    // gives 1. Latin-1 maps every byte to one character, so binary streams cannot break the scan.
    return int(QString::fromLatin1(pdf).count(
        QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

} // namespace

TEST(Print, PrintFileIsATransparentPngInTheTempFolder)
{
    auto logo = loadLogo(logoBytes(40, 30, Backdrop::Transparent));
    const auto path = writePrintFile(testPipeline(), logo->document);
    ASSERT_TRUE(path) << path.reason().toStdString();
    const QFileInfo info(*path);
    // The absolute path gets a trailing '/' because the temp folder is compared with one.
    EXPECT_EQ(info.absolutePath() + u'/', platform::tempFolder());
    EXPECT_TRUE(info.fileName().startsWith(QLatin1String("PRN")));
    EXPECT_EQ(info.suffix(), QLatin1String("png"));
    QImageReader reader(*path);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage picture = reader.read();
    ASSERT_EQ(picture.size(), QSize(40, 30));
    // Zero alpha here shows that the transparent backdrop reaches the file rather than being
    // flattened.
    EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0);
    // The PNG carries the 300 dpi print resolution, stored as dots per metre.
    EXPECT_EQ(picture.dotsPerMeterX(), dotsPerMetre(300));
    QFile::remove(*path);
}

TEST(Print, MissingPrintProgramCannotBeStarted)
{
    const QString empty = testRoot() + QStringLiteral("/programs/noprint");
    QDir().mkpath(empty);
    // The program folder exists but holds nothing, so starting fails; the image path need not
    // exist.
    EXPECT_FALSE(
        startPrintProgram(QStringLiteral("/nonexistent.png"), QStringLiteral("Logo"), empty));
    // The test program folder holds no print program either.
    auto logo = loadLogo(logoBytes(10, 10, Backdrop::White));
    const Outcome printed = printDocument(testPipeline(), logo->document, QStringLiteral("Logo"));
    EXPECT_FALSE(printed);
    // The reason is the fixed kCannotStartPrint text, so it can be compared directly.
    EXPECT_EQ(printed.reason(), QLatin1String(kCannotStartPrint));
}

TEST(Print, PrintProgramWritesOnePagePdf)
{
    auto logo = loadLogo(logoBytes(120, 60, Backdrop::Colour));
    const auto file = writePrintFile(testPipeline(), logo->document);
    ASSERT_TRUE(file);
    // Actual size and fit to page must each still give exactly one page.
    for (const char* scaling : {"--actual", "--fit"}) {
        SCOPED_TRACE(scaling);
        const QString pdf =
            testRoot() + QStringLiteral("/print") + QLatin1String(scaling) + QStringLiteral(".pdf");
        ASSERT_EQ(runPrint({QStringLiteral("--pdf"), pdf, QLatin1String(scaling), file.value()}),
                  0);
        const QByteArray bytes = readTestFile(pdf);
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_EQ(pageCount(bytes), 1);
    }
    // Exit code 1 for an input that does not exist, and 2 for an unknown option.
    EXPECT_EQ(runPrint({QStringLiteral("--pdf"), testRoot() + QStringLiteral("/x.pdf"),
                        testRoot() + QStringLiteral("/missing.png")}),
              1);
    EXPECT_EQ(runPrint({QStringLiteral("--bogus")}), 2);
    QFile::remove(*file);
}

TEST(Print, TheLogosNameTitlesThePrint)
{
    auto logo = loadLogo(logoBytes(20, 20, Backdrop::White));
    const auto file = writePrintFile(testPipeline(), logo->document);
    ASSERT_TRUE(file);
    // The PDF's title is the print's document name, which a print into a file proposes.
    auto titleIn = [](const QByteArray& pdf, const QString& title) {
        // The title is built as UTF-16 big-endian after the FE FF byte-order mark, high byte
        // first, so "Corner shop" gives 2 + 22 bytes.
        QByteArray utf16("\xFE\xFF", 2);
        for (const QChar c : title)
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return pdf.contains("/Title (" + utf16 + ")");
    };
    const QString pdf = testRoot() + QStringLiteral("/titled.pdf");
    ASSERT_EQ(runPrint({QStringLiteral("--pdf"), pdf, QStringLiteral("--title"),
                        QStringLiteral("Corner shop"), file.value()}),
              0);
    EXPECT_TRUE(titleIn(readTestFile(pdf), QStringLiteral("Corner shop")));
    // Without --title, the input file's name becomes the title.
    ASSERT_EQ(runPrint({QStringLiteral("--pdf"), pdf, file.value()}), 0);
    EXPECT_TRUE(titleIn(readTestFile(pdf), QFileInfo(*file).fileName()));
    QFile::remove(*file);
}

TEST(PdfConvert, BadInputFailsAndLeavesTheTargetAlone)
{
    // The library is loaded from the folder that holds the file the build names.
    const PdfLibrary library(QFileInfo(QStringLiteral(EMBLEMIST_PDF_LIBRARY)).absolutePath());
    ASSERT_TRUE(library.hasConvert()) << library.loadError().toStdString();
    const QString folder = testRoot() + QStringLiteral("/convert/");
    const QString target = folder + QStringLiteral("target.pdf");
    writeTestFile(target, "earlier");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each input must be refused: no bytes, a PNG under a .jpg name, and two byte runs that are
    // not complete pictures.
    const Case cases[] = {
        {"empty.jpg", QByteArray()},
        {"png.jpg", pngBytes(4, 4, Qt::red)},
        {"cut.jpg", QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08", 7)}, // frame header cut short
        {"noframe.jpg", QByteArray("\xFF\xD8\xFF\xD9", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeTestFile(folder + QLatin1String(c.name), c.bytes);
        EXPECT_FALSE(library.convert(folder + QLatin1String(c.name), target));
        // The target keeps its earlier contents after every refusal, so convert must not write it
        // in place.
        EXPECT_EQ(readTestFile(target), QByteArray("earlier"));
    }
    EXPECT_FALSE(library.convert(folder + QStringLiteral("absent.jpg"), target));
    // No temporary file named after the target may be left behind by any failed conversion.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("target.pdf.*")}, QDir::Files).size(), 0);
}
