/*
 * Checks that exports fail loudly and leave the disk as they found it. Each encoder is run against
 * a device that stops taking bytes at chosen points. Each format is exported onto a simulated full
 * disk and onto /dev/full. Existing targets are checked for read-only protection, kept permissions
 * and followed links, and an oversized canvas must be refused before anything is written. The
 * helpers build a fixed noisy picture, empty per-test folders, a program folder holding the PDF
 * library, and a table of name, format and depth that exportTo turns into export requests.
 */
#include "Logo.h"

#include "export/Encoders.h"
#include "export/Export.h"
#include "gfx/Bitmap.h"
#include "support/FullDisk.h"
#include "support/TestEngine.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

using namespace exporting;

namespace {

// Takes `room` bytes, then fails every write; short writes on the way if asked.
class FailingDevice final : public QIODevice {
public:
    // The device opens itself, so a test can hand it straight to an encoder; m_room counts the
    // bytes it will still accept.
    FailingDevice(qint64 room, bool shortWrites) : m_room(room), m_short(shortWrites)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Once the room is spent, every write returns -1, which QIODevice treats as an error. With
    // short writes each call takes half of what is asked, and at least one byte. For example, a
    // 10-byte write with 100 bytes of room takes 5, and the caller must write again for the rest.
    qint64 writeData(const char*, qint64 length) override
    {
        if (m_room <= 0)
            return -1;
        const qint64 taken = std::min(m_room, m_short ? std::max<qint64>(1, length / 2) : length);
        m_room -= taken;
        return taken;
    }

private:
    qint64 m_room;
    bool m_short;
};

using Encode = std::function<Outcome(QIODevice&)>;

// Fills a 64 x 48 bitmap from a linear congruential generator seeded with 7, so every run gets the
// same hard-to-compress pixels. seed >> 8 fits in 24 bits, so the alpha byte is always 0x80 and
// the colour comes from the seed's top 24 bits.
QImage noise()
{
    QImage picture = gfx::createBitmap(64, 48);
    std::uint32_t seed = 7;
    for (qsizetype i = 0; i < gfx::pixelCount(picture); ++i) {
        seed = seed * 1664525u + 1013904223u;
        gfx::pixels(picture)[i] = 0x80000000u | (seed >> 8);
    }
    return picture;
}

QString outFolder(const char* name)
{
    // Each test gets its own folder, removed and made again, so files left by an earlier run
    // cannot pass the final listing check.
    const QString folder = testRoot() + QStringLiteral("/output/") + QLatin1String(name) + u'/';
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

QStringList entries(const QString& folder)
{
    // Hidden and system entries are included, so a leftover dot-file temporary would show up in
    // the listing.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A program folder holding the PDF library.
QString pdfProgramFolder()
{
    const QString folder = testRoot() + QStringLiteral("/output-programs");
    QDir().mkpath(folder);
    // QFile::copy does not overwrite an existing file, so after the first call the copy already
    // there is kept; the folder is passed to exportDocument as its program folder.
    QFile::copy(QStringLiteral(EMBLEMIST_PDF_LIBRARY),
                folder + QStringLiteral("/libpdfconvert.so"));
    return folder;
}

struct Format {
    const char* name;
    ExportFormat format;
    int depth;
};
// BMP appears three times, at depths 16, 24 and 32, under distinct file names; kFormats[2] is the
// TIFF entry the huge-picture test uses.
constexpr Format kFormats[] = {
    {"e.jpg", ExportFormat::Jpeg, 24}, {"e.png", ExportFormat::Png, 24},
    {"e.tif", ExportFormat::Tiff, 24}, {"e16.bmp", ExportFormat::Bmp, 16},
    {"e.bmp", ExportFormat::Bmp, 24},  {"e32.bmp", ExportFormat::Bmp, 32},
    {"e.gif", ExportFormat::Gif, 24},  {"e.pdf", ExportFormat::Pdf, 24},
};

// Builds a request from one table row and exports through the test pipeline; the result converts
// to false when the export failed.
ExportResult exportTo(Document& document, const Format& f, const QString& target)
{
    ExportRequest request;
    request.format = f.format;
    request.bitDepth = f.depth;
    request.targetPath = target;
    return exportDocument(testPipeline(), document, request, pdfProgramFolder());
}

} // namespace

// Each encoder first writes into a memory buffer to learn its full output size, then runs again
// against failing devices. A lost error at any of those points, even the last byte, makes the run
// succeed and the test fail.
TEST(Output, EveryEncoderReportsAWriteThatFails)
{
    const QImage picture = noise();
    const struct {
        const char* name;
        Encode encode;
    } encoders[] = {
        {"jpeg", [&](QIODevice& d) { return encodeJpeg(picture, d, 90); }},
        {"png", [&](QIODevice& d) { return encodePng(picture, d); }},
        {"tiff", [&](QIODevice& d) { return encodeTiff(picture, d); }},
        {"bmp 16", [&](QIODevice& d) { return encodeBmp(picture, d, BmpDepth::Rgb565); }},
        {"bmp 32", [&](QIODevice& d) { return encodeBmp(picture, d, BmpDepth::Argb32); }},
        {"gif", [&](QIODevice& d) { return encodeGif(picture, d); }},
    };
    for (const auto& [name, encode] : encoders) {
        SCOPED_TRACE(name);
        QByteArray whole;
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        // The full-size run must succeed, or the room values below would be meaningless.
        ASSERT_TRUE(encode(buffer));
        // Failing at once, halfway, one byte before the end; with whole and with short writes.
        for (const qint64 room : {qint64(0), whole.size() / 2, whole.size() - 1})
            for (const bool shortWrites : {false, true}) {
                SCOPED_TRACE(room);
                FailingDevice device(room, shortWrites);
                const Outcome encoded = encode(device);
                EXPECT_FALSE(encoded);
                EXPECT_FALSE(encoded.reason().isEmpty());
            }
    }
}

TEST(Output, AFullDiskFailsEveryFormatAndLeavesTheEarlierFile)
{
    auto logo = loadLogo(logoBytes(120, 90, Backdrop::Colour));
    const QString folder = outFolder("full");
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const QString target = folder + QLatin1String(f.name);
        const QByteArray earlier(100, 'e');
        writeTestFile(target, earlier);
        ExportResult result;
        {
            // The FullDisk lives only inside this block, so the disk is normal again before the
            // target is read back.
            const FullDisk disk(16);
            result = exportTo(logo->document, f, target);
        }
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.outcome.reason().isEmpty());
        // The 100-byte file written before the export must come through the failed export
        // unchanged.
        EXPECT_EQ(readTestFile(target), earlier);
        EXPECT_FALSE(exportTo(logo->document, f, QStringLiteral("/dev/full")));
    }
    QStringList names;
    for (const Format& f : kFormats)
        names << QLatin1String(f.name);
    names.sort();
    // Sorted names of the eight targets only: any temporary left beside them makes the listings
    // differ.
    EXPECT_EQ(entries(folder), names); // nothing half-written left beside them
}

TEST(Output, EveryFormatTreatsAnExistingTargetAlike)
{
    auto logo = loadLogo(logoBytes(40, 30, Backdrop::White));
    const QString folder = outFolder("targets");
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const QString name = QLatin1String(f.name);
        // A read-only file is kept, whoever runs the export.
        const QString readOnly = folder + QStringLiteral("read-only-") + name;
        writeTestFile(readOnly, "kept");
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);
        EXPECT_FALSE(exportTo(logo->document, f, readOnly));
        EXPECT_EQ(readTestFile(readOnly), QByteArray("kept"));

        // A file keeps its permissions.
        const QString kept = folder + QStringLiteral("mode-") + name;
        writeTestFile(kept, "old");
        ::chmod(QFile::encodeName(kept).constData(), 0640);
        ASSERT_TRUE(exportTo(logo->document, f, kept));
        struct stat status {};
        ::stat(QFile::encodeName(kept).constData(), &status);
        // Masking with 07777 drops the file-type bits, leaving the permission, setuid, setgid and
        // sticky bits to compare with 0640.
        EXPECT_EQ(status.st_mode & 07777, 0640u);

        // A link keeps pointing at its file, which gets the picture.
        const QString link = folder + QStringLiteral("link-") + name;
        ASSERT_TRUE(QFile::link(kept, link));
        // The link points at the mode- file, which is reset to "old" so that changed content
        // proves the picture went through the link. The link must still be a link afterwards, not
        // a regular file put in its place.
        writeTestFile(kept, "old");
        ASSERT_TRUE(exportTo(logo->document, f, link));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_NE(readTestFile(kept), QByteArray("old"));
    }
}

TEST(Output, APictureWhoseEncodingWouldNotFitIsRefusedBeforeItIsDrawn)
{
    // 13000 x 13000: 676 MB of picture and 507 MB of 24-bit rows for TIFF.
    auto logo = loadLogo(logoBytes(13000, 13000, Backdrop::White, 300.0, false));
    const QString target = outFolder("huge") + QStringLiteral("huge.tif");
    // kFormats[2] is TIFF. The failure reason must mention encoding, and no target file may
    // appear.
    const ExportResult result = exportTo(logo->document, kFormats[2], target);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.outcome.reason().contains(QLatin1String("encode")))
        << result.outcome.reason().toStdString();
    EXPECT_FALSE(QFile::exists(target));
}
