/*
 * Checks gfx::writePng and gfx::PngRowWriter by encoding into an in-memory QBuffer and decoding
 * the bytes again with QImageReader. The helpers varied, encoded and decoded make that round trip,
 * and the tests compare the decoded pixels, format and resolution with the source, mostly for both
 * PngCompression values. The last two tests feed PngRowWriter bands of rows. They require the
 * banded file to equal the whole-picture file byte for byte, and a wrong row total to fail.
 */
#include "RenderTestSupport.h"

#include "gfx/PngWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

namespace {

// Every alpha, with colours under transparent pixels too: they must survive unpremultiplied.
QImage varied(int w, int h)
{
    QImage picture = gfx::createBitmap(w, h);
    std::uint32_t* p = gfx::pixels(picture);
    // The product scatters values between neighbouring pixels, and i << 24 xors the low index bits
    // into the alpha byte, so even a 4 x 4 picture holds many different alphas with colour beneath
    // them.
    for (qsizetype i = 0; i < gfx::pixelCount(picture); ++i)
        p[i] = std::uint32_t(i * 2654435761u) ^ std::uint32_t(i << 24);
    return picture;
}

QByteArray encoded(const QImage& picture, gfx::PngCompression compression)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString why;
    // The reason is streamed only when writing fails, so a passing call needs no text in why.
    EXPECT_TRUE(gfx::writePng(buffer, picture, compression, &why)) << why.toStdString();
    return bytes;
}

// Takes the bytes by value because QBuffer needs a non-const QByteArray to point at; the decoded
// format is whatever the reader chooses, which the tests then check.
QImage decoded(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

} // namespace

TEST(PngWriter, PixelsAndResolutionSurviveEitherCompression)
{
    QImage picture = varied(37, 23);
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(5906);
    for (const auto compression : {gfx::PngCompression::Fast, gfx::PngCompression::Smallest}) {
        const QImage back = decoded(encoded(picture, compression));
        // ASSERT ends this test at the first wrong format, because comparing the pixel vectors of
        // another format would say nothing.
        ASSERT_EQ(back.format(), QImage::Format_ARGB32);
        EXPECT_EQ(allPixels(back), allPixels(picture));
        EXPECT_EQ(back.dotsPerMeterX(), 11811);
        EXPECT_EQ(back.dotsPerMeterY(), 5906);
    }
}

TEST(PngWriter, APictureWithoutAlphaIsWrittenAsRgb)
{
    // RGB32 carries no alpha, so the writer must store a colour type without it, and the file
    // decodes back as RGB32 with equal pixels.
    QImage picture = varied(9, 4).convertToFormat(QImage::Format_RGB32);
    const QImage back = decoded(encoded(picture, gfx::PngCompression::Fast));
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    EXPECT_EQ(back, picture);
}

// Large pictures are compressed as a stream, row by row, instead of in one piece.
TEST(PngWriter, ALargePictureIsWrittenWhole)
{
    QImage picture = gfx::createBitmap(2048, 2050);
    picture.fill(0x80336699u);
    // A dark pixel every seventh row walks along the diagonal (x = y mod width), so a lost,
    // repeated or shifted row changes the comparison.
    for (int y = 0; y < picture.height(); y += 7)
        gfx::pixels(picture)[qsizetype(y) * picture.width() + y % picture.width()] = 0xFF000000u;
    for (const auto compression : {gfx::PngCompression::Fast, gfx::PngCompression::Smallest})
        EXPECT_EQ(decoded(encoded(picture, compression)), picture);
}

TEST(PngWriter, SmallestIsNoLargerThanFast)
{
    // A smooth gradient compresses well, which gives the stronger setting room to win; EXPECT_LE
    // allows a tie.
    QImage gradient = gfx::createBitmap(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            gfx::pixels(gradient)[y * 256 + x] = 0xFF000000u | std::uint32_t(x << 16 | y << 8);
    EXPECT_LE(encoded(gradient, gfx::PngCompression::Smallest).size(),
              encoded(gradient, gfx::PngCompression::Fast).size());
}

TEST(PngWriter, ADeviceThatRefusesTheDataFails)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Opened ReadOnly, the buffer refuses every write, which writePng must report as a failure
    // with a reason.
    buffer.open(QIODevice::ReadOnly);
    QString why;
    EXPECT_FALSE(gfx::writePng(buffer, varied(4, 4), gfx::PngCompression::Fast, &why));
    EXPECT_FALSE(why.isEmpty());
    // A null picture must fail as well.
    EXPECT_FALSE(gfx::writePng(buffer, QImage(), gfx::PngCompression::Fast, &why));
}

// Rows fed a band at a time make the same file as the picture written whole, whatever the
// bands, and the filters carry on across them.
TEST(PngWriter, RowsWrittenInBandsMakeTheSameFile)
{
    QImage picture = varied(301, 97);
    picture.setDotsPerMeterX(5906);
    picture.setDotsPerMeterY(5906);
    for (const auto compression : {gfx::PngCompression::Fast, gfx::PngCompression::Smallest}) {
        QByteArray whole, banded;
        for (const int rows : {97, 10}) {
            // The first pass writes all 97 rows in one band, the second in bands of 10, the last
            // of which holds 7 rows (97 = 9 * 10 + 7).
            QByteArray& bytes = rows == 97 ? whole : banded;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The full size and the resolution are given up front, before any rows arrive, and
            // each band is a separate copy of its rows.
            gfx::PngRowWriter writer(buffer, picture.size(), true, 5906, 5906, compression);
            for (int top = 0; top < picture.height(); top += rows)
                ASSERT_TRUE(writer.write(
                    picture.copy(0, top, picture.width(), std::min(rows, picture.height() - top))));
            ASSERT_TRUE(writer.finish());
        }
        // Equal bytes mean each band's filtering and compression carry on from the previous row
        // exactly as in a single pass.
        EXPECT_EQ(banded, whole);
        const QImage back = decoded(banded);
        // Converted because the decoder may hand back another 32-bit format than the source's.
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), picture);
        EXPECT_EQ(back.dotsPerMeterX(), 5906);
    }
}

TEST(PngWriter, MissingOrExtraRowsFail)
{
    const QImage picture = varied(40, 30);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        gfx::PngRowWriter writer(buffer, picture.size(), true, 0, 0, gfx::PngCompression::Fast);
        // Only 20 of the 30 rows arrive, so finish must fail and say why.
        ASSERT_TRUE(writer.write(picture.copy(0, 0, 40, 20)));
        QString why;
        EXPECT_FALSE(writer.finish(&why));
        EXPECT_FALSE(why.isEmpty());
    }
    gfx::PngRowWriter writer(buffer, picture.size(), true, 0, 0, gfx::PngCompression::Fast);
    ASSERT_TRUE(writer.write(picture));
    // After all 30 rows, one row more is refused, and finish then fails as well.
    EXPECT_FALSE(writer.write(picture.copy(0, 0, 40, 1)));
    EXPECT_FALSE(writer.finish());
}
