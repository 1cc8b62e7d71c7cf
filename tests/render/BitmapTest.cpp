/*
 * Checks the gfx bitmap layer. It covers how bitmaps are stored and bounded in size, how byte
 * counts for sizes read from files are kept from overflowing, and that common picture formats load
 * into the same ARGB32 form. It also covers source-over blending on straight (non-premultiplied)
 * pixels, resampling quality, and the Path type's figures, bounds, flattening and winding outline.
 * Inputs are built by hand or written under the test root.
 */
#include "RenderTestSupport.h"

#include "gfx/Bitmap.h"
#include "gfx/BitmapBudget.h"
#include "gfx/Compose.h"
#include "gfx/Path.h"
#include "gfx/Resample.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

TEST(Bitmap, ConventionAndLimits)
{
    QImage bitmap = gfx::createBitmap(3, 2);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32);
    // Four bytes per pixel with no row padding: 3 × 4 = 12.
    EXPECT_EQ(bitmap.bytesPerLine(), 12);
    for (std::uint32_t p : allPixels(bitmap))
        EXPECT_EQ(p, 0u);
    gfx::pixels(bitmap)[0] = 0x11223344u;
    EXPECT_EQ(bitmap.constBits()[0], 0x44); // blue first in memory
    EXPECT_EQ(bitmap.constBits()[3], 0x11); // alpha last
    EXPECT_TRUE(gfx::createBitmap(0, 5).isNull());
    EXPECT_TRUE(gfx::createBitmap(-1, 5).isNull());
    // Zero, negative and oversized dimensions give a null image; 40000 wide fails even at one row.
    EXPECT_TRUE(gfx::createBitmap(40000, 1).isNull());
    EXPECT_TRUE(gfx::createBitmap(30000, 30000).isNull());
    // Sizes from files: counted exactly while they can be, never past the counting limit.
    EXPECT_EQ(gfx::bitmapBytes(3, 2), 24);
    EXPECT_EQ(gfx::bitmapBytes(0, 5), 0);
    // Products too large to count are clamped to kMaxCountedBitmapBytes.
    EXPECT_EQ(gfx::bitmapBytes(2147483647, 2147483647), gfx::kMaxCountedBitmapBytes);
    // Large sizes below the limit are still counted exactly in 64 bits: 2147483647 × 4 bytes.
    EXPECT_EQ(gfx::bitmapBytes(2147483647, 1), qint64(2147483647) * 4);
    // bitmapBytes works at compile time; 65536 × 65536 × 4 = 2^34.
    static_assert(gfx::bitmapBytes(65536, 65536) == qint64(1) << 34);
}

TEST(Bitmap, PicturesOfEveryCommonFormatLoad)
{
    QImage source(5, 4, QImage::Format_ARGB32);
    source.fill(QColor(200, 40, 10));
    for (const char* format : {"png", "bmp", "jpg", "tiff"}) {
        const QString path =
            testRoot() + QStringLiteral("/formats/picture.") + QLatin1String(format);
        QDir().mkpath(testRoot() + QStringLiteral("/formats"));
        ASSERT_TRUE(source.save(path, format)) << format;
        const QImage loaded = gfx::loadPicture(path);
        ASSERT_FALSE(loaded.isNull()) << format;
        EXPECT_EQ(loaded.size(), QSize(5, 4)) << format;
        EXPECT_EQ(loaded.format(), QImage::Format_ARGB32) << format;
        // The red channel may drift by up to 8 levels, which leaves room for lossy JPEG.
        EXPECT_NEAR(channel(pixelAt(loaded, 2, 2), 16), 200, 8) << format;
    }
    // Qt writes no GIF; a one-pixel red GIF made by hand.
    const QString gif = testRoot() + QStringLiteral("/formats/red.gif");
    writeTestFile(gif, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\x00\x00"
                                  ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                                  35));
    const QImage loaded = gfx::loadPicture(gif);
    ASSERT_EQ(loaded.size(), QSize(1, 1));
    EXPECT_EQ(pixelAt(loaded, 0, 0), 0xFFFF0000u);
    // A missing file gives a null image.
    EXPECT_TRUE(gfx::loadPicture(testRoot() + QStringLiteral("/formats/missing.png")).isNull());
}

TEST(Bitmap, SourceOverOnNonPremultipliedPixels)
{
    // The first argument is the destination and the second the source: a fully transparent source
    // leaves the destination as it was.
    EXPECT_EQ(gfx::sourceOver(0xFF0000FFu, 0x00FF0000u), 0xFF0000FFu);
    // Over a fully transparent destination the source comes through unchanged, not premultiplied.
    EXPECT_EQ(gfx::sourceOver(0x00000000u, 0x80FF0000u), 0x80FF0000u);
    // Half-transparent red (alpha 0x80) over opaque blue: red 255 × 128/255 = 0x80, blue 255 ×
    // 127/255 = 0x7F, and alpha stays 0xFF.
    EXPECT_EQ(gfx::sourceOver(0xFF0000FFu, 0x80FF0000u), 0xFF80007Fu);
}

TEST(Resample, HighQualityShrinkDoesNotAlias)
{
    // One-pixel stripes shrunk to about a sixth: a prefiltering mode averages them to grey, a
    // plain one picks stripes.
    QImage stripes = gfx::createBitmap(64, 64);
    // Alternating black and white one-pixel columns.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            gfx::pixels(stripes)[y * 64 + x] = (x % 2) ? 0xFFFFFFFFu : 0xFF000000u;
    for (auto mode :
         {gfx::Interpolation::HighQualityBicubic, gfx::Interpolation::HighQualityBilinear}) {
        const QImage small = gfx::resample(stripes, QSize(10, 10), mode);
        // The green channel of every output pixel must lie within 10 of mid-grey.
        for (std::uint32_t p : allPixels(small))
            EXPECT_NEAR(channel(p, 8), 128, 10) << int(mode);
    }
    const QImage aliased = gfx::resample(stripes, QSize(10, 10), gfx::Interpolation::Bilinear);
    int extreme = 0;
    for (std::uint32_t p : allPixels(aliased))
        extreme = std::max(extreme, std::abs(channel(p, 8) - 128));
    // Plain bilinear leaves at least one pixel more than 40 levels from grey.
    EXPECT_GT(extreme, 40);
}

TEST(Resample, EnlargingKeepsEdgesAndTransparencyClean)
{
    // Red next to a transparent pixel: no dark fringe, since filtering is premultiplied.
    const QImage pair = bitmapFrom(2, 1, {0xFFFF0000u, 0x00000000u});
    for (auto mode : {gfx::Interpolation::Bilinear, gfx::Interpolation::Bicubic,
                      gfx::Interpolation::HighQualityBicubic}) {
        const QImage wide = gfx::resample(pair, QSize(8, 1), mode);
        // Every pixel with any alpha must be pure red: the transparent pixel's black does not mix
        // in.
        for (std::uint32_t p : allPixels(wide))
            if ((p >> 24) != 0) {
                EXPECT_EQ(channel(p, 16), 255) << int(mode);
                EXPECT_EQ(channel(p, 8), 0) << int(mode);
            }
        // The edge pixel stays exactly opaque red.
        EXPECT_EQ(pixelAt(wide, 0, 0), 0xFFFF0000u) << int(mode);
    }
    const QImage same = gfx::resample(pair, QSize(2, 1), gfx::Interpolation::Bicubic);
    // Resampling to the same size returns the pixels unchanged.
    EXPECT_EQ(allPixels(same), allPixels(pair));
}

TEST(Path, FiguresBoundsAndFlattening)
{
    // Two figures: a closed triangle of three points, then an open cubic Bezier made of a start
    // and three points.
    gfx::Path path;
    path.addPoint({0, 0}, gfx::Start);
    path.addPoint({10, 0}, gfx::Line);
    path.addPoint({10, 10}, gfx::Line | gfx::CloseFlag);
    path.addPoint({20, 0}, gfx::Start);
    path.addPoint({25, -5}, gfx::Bezier);
    path.addPoint({30, 5}, gfx::Bezier);
    path.addPoint({35, 0}, gfx::Bezier);
    ASSERT_TRUE(path.isValid());
    // The bounds take in the Bezier control points: y reaches −5 only at the control point (25,
    // −5), since the curve itself gets no lower than about −1.1.
    EXPECT_EQ(path.bounds(), QRectF(0, -5, 35, 15));
    EXPECT_TRUE(path.hasOpenFigures());
    gfx::Path closed, open;
    path.splitFigures(closed, open);
    // The triangle's three points go to closed and the curve's four go to open.
    EXPECT_EQ(closed.count(), 3);
    EXPECT_EQ(open.count(), 4);
    EXPECT_FALSE(closed.hasOpenFigures());

    // Flattening to a 0.25 tolerance replaces the Bezier with line points, so there are more
    // points, and the path still ends at (35, 0).
    const gfx::Path flat = path.flattened(0.25f);
    for (std::uint8_t type : flat.types())
        EXPECT_NE(type & gfx::TypeMask, gfx::Bezier);
    EXPECT_GT(flat.count(), path.count());
    EXPECT_EQ(flat.points().back(), QPointF(35, 0));

    gfx::Path broken;
    broken.addPoint({0, 0}, gfx::Start);
    broken.addPoint({1, 1}, gfx::Bezier);
    // A Bezier segment needs three points, but only one follows the start here.
    EXPECT_FALSE(broken.isValid());
    broken = gfx::Path({{0, 0}, {1, 1}}, {gfx::Line, gfx::Line});
    // A path that does not begin with a Start point is invalid.
    EXPECT_FALSE(broken.isValid());
}

TEST(Path, WindingOutlineMergesOverlaps)
{
    gfx::Path squares;
    // Two 10×10 squares, the second moved by (5, 5), overlapping from 5 to 10 on both axes.
    for (double offset : {0.0, 5.0}) {
        squares.addPoint({offset, offset}, gfx::Start);
        squares.addPoint({offset + 10, offset}, gfx::Line);
        squares.addPoint({offset + 10, offset + 10}, gfx::Line);
        squares.addPoint({offset, offset + 10}, gfx::Line | gfx::CloseFlag);
    }
    const gfx::Path outline = squares.windingOutline(0.25f);
    // Filled alternately, the overlap of the original would be a hole; the outline has none.
    gfx::Path alternate = outline;
    alternate.setFillMode(gfx::FillMode::Alternate);
    EXPECT_TRUE(alternate.toPainterPath().contains(QPointF(7.5, 7.5)));
    // The merged outline covers both squares, from (0, 0) to (15, 15).
    EXPECT_EQ(outline.bounds(), QRectF(0, 0, 15, 15));
}
