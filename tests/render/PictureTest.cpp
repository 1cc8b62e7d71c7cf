/*
 * Tests the picture reader. The format is chosen by content and never by file name. Size and JPEG
 * scan limits are checked before any pixels are decoded. Embedded text is dropped. Paths that are
 * not regular files are refused before they are opened. The helpers build each case in memory:
 * encoded pictures, PNGs whose headers are rewritten, JPEGs with extra scans, and pictures padded
 * with metadata. fixture() writes the bytes to disk for the path-based calls loadPicture,
 * pictureSize and readPicture.
 */
#include "gfx/Picture.h"
#include "gfx/Bitmap.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageWriter>

#include <sys/stat.h>

namespace {

// Encodes a 6 x 4 single-colour picture in the given format. progressive only matters for JPEG,
// where it makes the writer emit more than one scan, which jpegWithScans needs to copy from.
QByteArray encoded(const char* format, bool progressive = false)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 10));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// Standard reflected CRC-32, as PNG chunks carry it: start from all ones, shift right one bit at a
// time, and complement at the end.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header declares the given size: what a picture bomb looks like to a reader
// that trusts the header.
QByteArray pngDeclaring(int width, int height)
{
    // In a PNG, the IHDR chunk follows the 8-byte signature: its type sits at 12, width at 16,
    // height at 20, and its CRC at 29 covers the 17 bytes of type plus data. The pixel data still
    // encodes 6 x 4, so only the header lies.
    QByteArray bytes = encoded("png");
    auto putBigEndian = [&bytes](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    putBigEndian(16, quint32(width));
    putBigEndian(20, quint32(height));
    // The CRC is recomputed after both sizes are written, so the chunk stays valid and only the
    // declared size can make a reader refuse it.
    putBigEndian(29, crc32(bytes.mid(12, 17)));
    return bytes;
}

// A progressive JPEG with its last scan repeated until it has `scans` of them.
QByteArray jpegWithScans(int scans)
{
    const QByteArray jpeg = encoded("jpeg", true);
    // FF DA starts a scan and the file ends with the two-byte FF D9 marker. The last scan runs
    // from its FF DA up to just before that end marker.
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
    const QByteArray scan = jpeg.mid(last, jpeg.size() - 2 - last);
    QByteArray bytes = jpeg.left(jpeg.size() - 2);
    // Counting starts from the scans the writer produced, so nothing is added when it already has
    // `scans` or more. FF DA can only occur as a marker, because FF bytes inside JPEG entropy data
    // are stuffed with a zero.
    for (int i = jpeg.count("\xFF\xDA"); i < scans; ++i)
        bytes += scan;
    return bytes + "\xFF\xD9";
}

// A 1 x 1 picture carrying `count` long texts: compressed text chunks in a PNG (each inflating
// to 64 KB), comment segments in a JPEG.
QByteArray withTexts(const char* format, int count)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 240));
    for (int i = 0; i < count; ++i)
        image.setText(QStringLiteral("Note%1").arg(i), QString(65536, u'x'));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(image)) << format;
    return bytes;
}

// Reusing a name overwrites the earlier file, which the loops below rely on.
QString fixture(const QString& name, const QByteArray& bytes)
{
    const QString path = testRoot() + QStringLiteral("/pictures/") + name;
    writeTestFile(path, bytes);
    return path;
}

} // namespace

TEST(Picture, OnlyTheRasterFormatsDecodeChosenByContent)
{
    // Qt writes no GIF: one red pixel, by hand.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                         35);
    const struct {
        const char* format;
        QByteArray bytes;
        QSize size;
    } pictures[] = {
        {"png", encoded("png"), {6, 4}},
        {"jpeg", encoded("jpeg"), {6, 4}},
        {"bmp", encoded("bmp"), {6, 4}},
        {"tiff", encoded("tiff"), {6, 4}},
        {"gif", gif, {1, 1}},
    };
    for (const auto& [format, bytes, size] : pictures) {
        SCOPED_TRACE(format);
        // The reported format comes from the bytes alone. Each case is also written to a file
        // whose name suggests another format.
        EXPECT_EQ(gfx::pictureFormat(bytes), QByteArray(format));
        const Result<QImage> decoded = gfx::decodePicture(bytes);
        ASSERT_TRUE(decoded) << decoded.reason().toStdString();
        const QImage& image = *decoded;
        EXPECT_EQ(image.size(), size);
        // Every decoded picture is converted to ARGB32, whatever format it was stored in.
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        EXPECT_TRUE(gfx::checkPicture(bytes));
        // The name says nothing: a PNG named like a drawing loads, a drawing named like a PNG
        // does not.
        EXPECT_FALSE(gfx::loadPicture(fixture(QStringLiteral("named.svg"), bytes)).isNull());
    }
    const QByteArray drawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                               "<image href=\"file:///etc/hostname\" width=\"8\" height=\"8\"/>"
                               "</svg>";
    const struct {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"a drawing", drawing},
        {"text", "user:secret:0:0::/root:/bin/sh\n"},
        {"nothing", QByteArray()},
        {"a PNG signature and nothing else", QByteArray("\x89PNG\r\n\x1a\n", 8)},
    };
    // Each refusal must carry a non-empty reason and must also fail through checkPicture and
    // loadPicture. A null image is how loadPicture reports failure.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        const Result<QImage> decoded = gfx::decodePicture(r.bytes);
        EXPECT_FALSE(decoded);
        EXPECT_FALSE(decoded.reason().isEmpty());
        EXPECT_FALSE(gfx::checkPicture(r.bytes));
        EXPECT_TRUE(gfx::loadPicture(fixture(QStringLiteral("drawing.png"), r.bytes)).isNull());
    }
}

TEST(Picture, LimitsAreCheckedBeforeDecoding)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"a bomb of 30000 x 30000", pngDeclaring(30000, 30000), "more than"},
        {"wider than any bitmap", pngDeclaring(40000, 2), "more than"},
        {"a JPEG of too many scans", jpegWithScans(gfx::kMaxJpegScans + 1), "scans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QImage> decoded = gfx::decodePicture(c.bytes);
        EXPECT_FALSE(decoded);
        // The substring identifies which limit refused the picture. Both oversized PNGs must fail
        // on size, and the JPEG on its scan count.
        EXPECT_TRUE(decoded.reason().contains(QLatin1String(c.reason)))
            << decoded.reason().toStdString();
        EXPECT_FALSE(gfx::checkPicture(c.bytes));
    }
    // The scan limit is inclusive: exactly kMaxJpegScans scans pass, one more fails.
    EXPECT_TRUE(gfx::checkPicture(jpegWithScans(gfx::kMaxJpegScans)));
    // The header alone tells the size.
    EXPECT_EQ(*gfx::pictureSize(fixture(QStringLiteral("bomb.png"), pngDeclaring(30000, 20))),
              QSize(30000, 20));
}

TEST(Picture, MetadataIsNeverDecoded)
{
    for (const char* format : {"png", "jpeg"}) {
        SCOPED_TRACE(format);
        const QByteArray bytes = withTexts(format, 40);
        // This guards against the writer having dropped the texts, which would let the test pass
        // with nothing to strip.
        ASSERT_GT(bytes.count("Note"), 0);
        const Result<QImage> decoded = gfx::decodePicture(bytes);
        ASSERT_TRUE(decoded) << decoded.reason().toStdString();
        EXPECT_EQ(decoded->size(), QSize(1, 1));
        EXPECT_TRUE(decoded->textKeys().isEmpty());
        // The tolerance of 4 allows for JPEG's lossy compression of the blue channel.
        EXPECT_NEAR(qBlue(decoded->pixel(0, 0)), 240, 4);
        EXPECT_TRUE(gfx::checkPicture(bytes));
        EXPECT_EQ(*gfx::pictureSize(fixture(QStringLiteral("texts.") + format, bytes)),
                  QSize(1, 1));
    }
}

TEST(Picture, PathsThatNameNoRegularFileAreNotOpened)
{
    const QString folder = testRoot() + QStringLiteral("/pictures/");
    QDir().mkpath(folder);
    const QString fifo = folder + QStringLiteral("fifo");
    // Creating the fifo fails the test outright, since without it the first path would not test a
    // fifo.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Each of these would block or never end if it were opened and read.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/stdin"),
                                QStringLiteral("/dev/urandom"), folder}) {
        SCOPED_TRACE(path.toStdString());
        // A directory, a fifo and character devices must all be refused with the same reason. That
        // rejection has to happen before any read, so the call returns instead of blocking.
        const Result<QImage> read = gfx::readPicture(path);
        EXPECT_FALSE(read);
        EXPECT_TRUE(read.reason().contains(QLatin1String("not a regular file")))
            << read.reason().toStdString();
        EXPECT_TRUE(gfx::loadPicture(path).isNull());
        EXPECT_FALSE(gfx::pictureSize(path));
    }
}
