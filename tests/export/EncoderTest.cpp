/*
 * Writes small known pictures through the BMP, JPEG, TIFF and GIF encoders and the colour
 * quantizer. It then checks the output either byte by byte or by reading it back with Qt's image
 * readers. Output goes to named files in an encoders folder under the test root, and u16At and
 * u32At read little-endian header fields from the raw bytes. Formats without alpha must blend
 * transparency onto white, while 32-bit BMP and GIF keep it.
 */
#include "export/ColourQuantizer.h"
#include "export/Encoders.h"

#include "gfx/Bitmap.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <cmath>
#include <functional>

using namespace exporting;

namespace {

QString outPath(const char* name)
{
    const QString folder = testRoot() + QStringLiteral("/encoders/");
    QDir().mkpath(folder);
    return folder + QLatin1String(name);
}

std::uint32_t u16At(const QByteArray& b, int at)
{
    // Little-endian: the byte at `at` is the low byte, so bytes 0x42 0x4D read as 0x4D42.
    return std::uint8_t(b[at]) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t u32At(const QByteArray& b, int at)
{
    return u16At(b, at) | u16At(b, at + 2) << 16;
}

// 3 x 2 pixels, so 16- and 24-bit rows need padding: top row red, half-transparent green,
// blue; bottom row white, black, a grey.
QImage sample()
{
    QImage picture = gfx::createBitmap(3, 2);
    const std::uint32_t values[] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF,
                                    0xFFFFFFFF, 0xFF000000, 0xFF808080};
    std::copy(std::begin(values), std::end(values), gfx::pixels(picture));
    // The X and Y densities differ, so a writer that swaps them would fail. 11811 dots per metre
    // is about 300 per inch, which later tests check with 0.0254.
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(3937);
    return picture;
}

} // namespace

TEST(Bmp, SixteenBitsIs565WithBitFieldMasks)
{
    const QString path = outPath("565.bmp");
    ASSERT_TRUE(writeBmp(sample(), path, BmpDepth::Rgb565));
    const QByteArray b = readTestFile(path);
    // 14 file-header bytes, a 40-byte info header, three 4-byte colour masks, and two rows of 3 x
    // 2 = 6 bytes each padded to 8.
    ASSERT_EQ(b.size(), 14 + 40 + 12 + 2 * 8);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(u32At(b, 2), std::uint32_t(b.size()));
    // Pixel data starts right after the headers and masks: 14 + 40 + 12 = 66.
    EXPECT_EQ(u32At(b, 10), 66u);
    EXPECT_EQ(u32At(b, 14), 40u);
    EXPECT_EQ(u16At(b, 28), 16u);
    EXPECT_EQ(u32At(b, 30), 3u); // BI_BITFIELDS
    EXPECT_EQ(u32At(b, 38), 11811u);
    EXPECT_EQ(u32At(b, 42), 3937u);
    EXPECT_EQ(u32At(b, 54), 0xF800u);
    EXPECT_EQ(u32At(b, 58), 0x07E0u);
    EXPECT_EQ(u32At(b, 62), 0x001Fu);
    // Bottom row first: white, black, grey 0x80 (16 of 31, 32 of 63), then two bytes of padding.
    EXPECT_EQ(u16At(b, 66), 0xFFFFu);
    EXPECT_EQ(u16At(b, 68), 0x0000u);
    // Grey 128 scales to 128 x 31 / 255 = 15.6, rounded to 16, and 128 x 63 / 255 = 31.6, rounded
    // to 32.
    EXPECT_EQ(u16At(b, 70), (16u << 11) | (32u << 5) | 16u);
    EXPECT_EQ(u16At(b, 72), 0u);
    // Top row: red, green blended half onto white, blue.
    EXPECT_EQ(u16At(b, 74), 0xF800u);
    // Alpha 128 of 255 over white gives 255 x 127 / 255 = 127 for red and blue, which is 15 of 31
    // in five bits.
    EXPECT_EQ(u16At(b, 76), (15u << 11) | (63u << 5) | 15u); // 127, 255, 127
    EXPECT_EQ(u16At(b, 78), 0x001Fu);
}

TEST(Bmp, TwentyFourBitsPadsRowsAndDropsAlphaOntoWhite)
{
    const QString path = outPath("24.bmp");
    ASSERT_TRUE(writeBmp(sample(), path, BmpDepth::Rgb24));
    const QByteArray b = readTestFile(path);
    // Each row is 3 x 3 = 9 bytes padded to 12, and compression 0 means plain RGB with no masks.
    ASSERT_EQ(b.size(), 14 + 40 + 12 * 2);
    EXPECT_EQ(u16At(b, 28), 24u);
    EXPECT_EQ(u32At(b, 30), 0u);
    const QImage back(path);
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(back.pixel(1, 0), 0xFF7FFF7Fu);
    EXPECT_EQ(back.pixel(2, 1), 0xFF808080u);
    EXPECT_EQ(back.dotsPerMeterX(), 11811);
}

TEST(Bmp, ThirtyTwoBitsKeepsAlpha)
{
    const QString path = outPath("32.bmp");
    ASSERT_TRUE(writeBmp(sample(), path, BmpDepth::Argb32));
    const QByteArray b = readTestFile(path);
    // A 124-byte header and 4 bytes per pixel with no padding. The alpha mask sits 12 bytes after
    // the colour masks at 54.
    ASSERT_EQ(b.size(), 14 + 124 + 4 * 6);
    EXPECT_EQ(u32At(b, 14), 124u);
    EXPECT_EQ(u16At(b, 28), 32u);
    EXPECT_EQ(u32At(b, 30), 3u);
    EXPECT_EQ(u32At(b, 54 + 12), 0xFF000000u); // alpha mask
    // The half-transparent green of the top row, stored B, G, R, A with its colour unblended.
    const int top = 14 + 124 + 4 * 3;
    EXPECT_EQ(u32At(b, top + 4), 0x8000FF00u);
    const QImage back = QImage(path).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(back.hasAlphaChannel());
    EXPECT_EQ(back.pixel(1, 0), 0x8000FF00u);
}

TEST(Encoders, JpegAndTiffShowTransparencyOnWhiteAndCarryTheResolution)
{
    // A new bitmap is all transparent, so anything but white in the middle of the output means
    // transparency was not blended onto white.
    QImage picture = gfx::createBitmap(16, 16); // transparent
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(11811);
    struct Case {
        const char* name;
        std::function<Outcome(const QString&)> write;
    };
    const Case cases[] = {
        {"t.jpg", [&](const QString& p) { return writeJpeg(picture, p, 90); }},
        {"t.tif", [&](const QString& p) { return writeTiff(picture, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = outPath(c.name);
        ASSERT_TRUE(c.write(path));
        const QImage back(path);
        ASSERT_EQ(back.size(), QSize(16, 16));
        EXPECT_FALSE(back.hasAlphaChannel());
        EXPECT_GE(qRed(back.pixel(8, 8)), 250);
        EXPECT_GE(qBlue(back.pixel(8, 8)), 250);
        EXPECT_NEAR(back.dotsPerMeterX() * 0.0254, 300.0, 0.5);
    }
}

TEST(Encoders, JpegQualityIsHonoured)
{
    // Noise does not compress: a lower quality must give a clearly smaller file.
    QImage picture = gfx::createBitmap(64, 64);
    // A linear congruential generator fills the pixels with fixed noise, so every run writes the
    // same files.
    std::uint32_t seed = 1;
    for (qsizetype i = 0; i < gfx::pixelCount(picture); ++i) {
        seed = seed * 1664525u + 1013904223u;
        gfx::pixels(picture)[i] = 0xFF000000u | (seed >> 8);
    }
    ASSERT_TRUE(writeJpeg(picture, outPath("q10.jpg"), 10));
    ASSERT_TRUE(writeJpeg(picture, outPath("q95.jpg"), 95));
    EXPECT_LT(QFile(outPath("q10.jpg")).size() * 2, QFile(outPath("q95.jpg")).size());
}

TEST(Encoders, AFailedWriteLeavesTheEarlierFile)
{
    const QString path = outPath("kept.bmp");
    writeTestFile(path, "earlier");
    // A null image cannot be written, and the failure must give a reason and leave the file's
    // earlier contents in place.
    const Outcome written = writeBmp(QImage(), path, BmpDepth::Rgb24);
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.reason().isEmpty());
    EXPECT_FALSE(writeJpeg(gfx::createBitmap(4, 4), outPath("no/such/folder.jpg"), 90));
    EXPECT_EQ(readTestFile(path), QByteArray("earlier"));
}

TEST(Quantizer, FewColoursAreKeptExactly)
{
    QImage picture = gfx::createBitmap(10, 10);
    picture.fill(0xFF123456u);
    for (int x = 0; x < 10; ++x)
        picture.setPixel(x, 3, 0xFFFEDCBAu);
    const IndexedPicture indexed = quantize(picture);
    ASSERT_EQ(indexed.palette.size(), 2u);
    // -1 means no palette entry stands for transparency, since every pixel is opaque.
    EXPECT_EQ(indexed.transparentIndex, -1);
    EXPECT_EQ(indexed.palette[indexed.indices[0]], 0xFF123456u);
    EXPECT_EQ(indexed.palette[indexed.indices[3 * 10 + 5]], 0xFFFEDCBAu);
}

TEST(Gif, AGradientStaysCloseToTheOriginal)
{
    // A smooth two-way gradient has far more than 256 colours; a good palette with dithering
    // keeps the mean difference small, and a local average (what the eye sees) closer still.
    const int w = 256, h = 128;
    QImage picture = gfx::createBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb(x, 255 - x / 2, y * 2));
    const QString path = outPath("gradient.gif");
    ASSERT_TRUE(writeGif(picture, path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), picture.size());
    double total = 0, blockError = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int shift : {0, 8, 16})
                total += std::abs(int((back.pixel(x, y) >> shift) & 255) -
                                  int((picture.pixel(x, y) >> shift) & 255));
    for (int by = 0; by < h; by += 4)
        for (int bx = 0; bx < w; bx += 4)
            for (int shift : {0, 8, 16}) {
                int a = 0, b = 0;
                for (int y = by; y < by + 4; ++y)
                    for (int x = bx; x < bx + 4; ++x) {
                        a += int((back.pixel(x, y) >> shift) & 255);
                        b += int((picture.pixel(x, y) >> shift) & 255);
                    }
                blockError += std::abs(a - b) / 16.0;
            }
    // Mean absolute error per channel across all 256 x 128 pixels must be under 6.
    EXPECT_LT(total / (w * h * 3), 6.0);
    // Averages over 4 x 4 blocks (2048 blocks, three channels) must be within 1 on average, the
    // test for dithering.
    EXPECT_LT(blockError / (w * h / 16 * 3), 1.0);
}

TEST(Gif, TransparentPixelsStayTransparent)
{
    QImage picture = gfx::createBitmap(8, 8); // transparent
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y)
            picture.setPixel(x, y, qRgba(x * 30, 200, 40, 255));
    // Alpha 100 is under half of 255, so this pixel must come back fully transparent. Row 6 was
    // never painted and stays transparent.
    picture.setPixel(0, 7, qRgba(0, 0, 255, 100)); // under half: transparent
    const QString path = outPath("transparent.gif");
    ASSERT_TRUE(writeGif(picture, path));
    const QImage back = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), QSize(8, 8));
    EXPECT_EQ(qAlpha(back.pixel(3, 6)), 0);
    EXPECT_EQ(qAlpha(back.pixel(0, 7)), 0);
    // Pixel x = 2 was painted (60, 200, 40), and it must survive the palette unchanged.
    EXPECT_EQ(back.pixel(2, 1), qRgba(60, 200, 40, 255));
}
