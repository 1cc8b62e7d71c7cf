/*
 * Exercises the bitmap filters on tiny hand-built bitmaps or seeded noise. The tests cover
 * convolutions checked against hand-computed values, jitter, mosaic, invert, greyscale, mirroring
 * through runFilter, displacement warps, blur, unsharp mask and the soft-edge alpha curve. The
 * blur is compared bit for bit with referenceBlur, a scalar recursive filter run along every row
 * and then down every column, at sizes large enough to reach the threaded path and the 16 × 16
 * blocks of the alpha plane. Filter records are made by record, which sizes each item 8 bytes more
 * than its parameters and copies the parameters in.
 */
#include "RenderTestSupport.h"

#include "render/Blur.h"
#include "render/Filters.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <cstring>

namespace {

// 3 x 3, opaque, blue 10 everywhere but 20 in the centre.
QImage cross()
{
    // o is opaque with blue 10 and c is opaque with blue 20; the other channels are zero.
    const std::uint32_t o = 0xFF00000Au, c = 0xFF000014u;
    return bitmapFrom(3, 3, {o, o, o, o, c, o, o, o, o});
}

// The blur exactly as written, one channel and one line at a time: the reference the fast,
// vectorised blur must match bit for bit.
void referenceBlur(QImage& bitmap, float radius, int channels)
{
    // c is the decay applied per pixel, for example e^(-1/2) ≈ 0.607 at radius 2. e = 1 / (1 - c)
    // seeds each running sum as if the edge value went on forever. g = (1 - c) / (1 + c) scales
    // the sum of the forward and backward passes. For a flat value v the two passes add up to v(1
    // + c) / (1 - c), and g brings that back to exactly v.
    const float c = std::exp(-1.0f / radius);
    const float g = (1.0f - c) / (1.0f + c), e = 1.0f / (1.0f - c);
    const int w = bitmap.width(), h = bitmap.height();
    std::vector<float> forward(std::size_t(std::max(w, h)));
    auto pass = [&](int n, auto value) {
        float p = float(value(0)) * e;
        for (int k = 0; k < n; ++k) {
            p = p * c + float(value(k));
            forward[std::size_t(k)] = p;
        }
        // The backward pass is seeded from the last value in the same way as the forward pass is
        // seeded from the first.
        p = float(value(n - 1)) * e;
        for (int k = n - 1; k >= 0; --k) {
            p = p * c;
            // The original value is saved before it is overwritten, because the backward running
            // sum must carry the input values and not the blurred ones.
            const float o = float(value(k));
            // Adding 0.5 and then truncating rounds to the nearest integer; the fast blur has to
            // round the same way to match bit for bit.
            value(k) = std::uint8_t(int((p + forward[std::size_t(k)]) * g + 0.5f));
            p = p + o;
        }
    };
    uchar* bytes = bitmap.bits();
    // With 4 channels, ch runs from 0 to 3 and index equals ch, so every byte of the pixel is
    // blurred. With 1 channel, only ch 3 runs and index is 3, so only the fourth byte of each
    // pixel changes.
    for (int ch = 4 - channels; ch < 4; ++ch) {
        const int index = channels == 1 ? 3 : ch - (4 - channels);
        for (int y = 0; y < h; ++y)
            pass(w, [&](int k) -> uchar& { return bytes[(qsizetype(y) * w + k) * 4 + index]; });
    }
    // Every row is finished before any column starts, and the fast blur is expected to keep this
    // order.
    for (int ch = 4 - channels; ch < 4; ++ch) {
        const int index = channels == 1 ? 3 : ch - (4 - channels);
        for (int x = 0; x < w; ++x)
            pass(h, [&](int k) -> uchar& { return bytes[(qsizetype(k) * w + x) * 4 + index]; });
    }
}

// The fixed seed gives the same noise on every run, and the fast and reference bitmaps are copies
// of one noise bitmap, so they start identical.
QImage noise(int w, int h, quint32 seed)
{
    QImage bitmap = gfx::createBitmap(w, h);
    QRandomGenerator random(seed);
    std::uint32_t* p = gfx::pixels(bitmap);
    for (qsizetype i = 0; i < gfx::pixelCount(bitmap); ++i)
        p[i] = random.generate();
    return bitmap;
}

// The item size is 8 plus the number of parameter bytes, and the parameters are copied into the
// item's parameter area.
FilterItem record(std::int32_t type, const QByteArray& parameters = {})
{
    FilterItem item(type, 8 + int(parameters.size()));
    std::memcpy(item.parameters(), parameters.constData(), std::size_t(parameters.size()));
    return item;
}

} // namespace

// Each case checks blue at the centre, a corner and the middle of an edge of the cross bitmap, and
// checks that alpha at the centre stays opaque.
TEST(Filters, ConvolutionsWithHandComputedValues)
{
    const struct {
        int type;
        int centre, corner, edge; // blue at (1,1), (0,0) and (1,0)
    } cases[] = {
        {1, 100, 50, 30},                       // 9c - 8n; at the corner 90 - 10 - 10 - 20
        {2, 46, 23, 10},                        // (11 x 20 - 8 x 10) / 3 = 46.7 -> 46
        {3, 12, 6, 8},                          // 200 / 16 = 12.5 -> 12
        {4, 167, 127 + 40 - 20, 127 + 40 - 20}, // 4c - diagonals + 127
        {5, 127, 157, 127 + 40},                // bottom row - top row + 127
    };
    for (const auto& c : cases) {
        QImage bitmap = cross();
        convolve(bitmap, c.type);
        EXPECT_EQ(channel(pixelAt(bitmap, 1, 1), 0), c.centre) << c.type;
        EXPECT_EQ(channel(pixelAt(bitmap, 0, 0), 0), c.corner) << c.type;
        EXPECT_EQ(channel(pixelAt(bitmap, 1, 0), 0), c.edge) << c.type;
        EXPECT_EQ(pixelAt(bitmap, 1, 1) >> 24, 0xFFu) << c.type;
    }
}

// Types 4 and 5 add 127 to each colour channel (see the table above). On an all-zero bitmap that
// leaves 0x7F in every colour channel while alpha stays 0.
TEST(Filters, ConvolvingTransparencyGivesTheOffsetColour)
{
    for (int type : {4, 5}) {
        QImage bitmap = gfx::createBitmap(4, 3);
        convolve(bitmap, type);
        for (std::uint32_t p : allPixels(bitmap))
            EXPECT_EQ(p, 0x007F7F7Fu) << type;
    }
}

// Running jitter twice with the same argument gives the same result, so its random sequence does
// not depend on earlier calls. Each pixel's low byte is its own index, so the expected table
// records which source pixel each place received; for example, pixel 1 took pixel 5.
TEST(Filters, JitterIsRepeatableAndFollowsTheGenerator)
{
    QImage bitmap = gfx::createBitmap(4, 3);
    for (int i = 0; i < 12; ++i)
        gfx::pixels(bitmap)[i] = std::uint32_t(i) | 0xFF000000u;
    QImage again = bitmap.copy();
    jitter(bitmap, 3);
    jitter(again, 3);
    EXPECT_EQ(allPixels(bitmap), allPixels(again));
    const std::uint32_t expected[12] = {0, 5, 1, 2, 0, 9, 6, 11, 8, 9, 10, 11};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(gfx::pixels(bitmap)[i] & 0xFF, expected[i]) << i;
}

// The row holds the values 0 to 4 in its pixels, so each result shows which source value each
// place took.
TEST(Filters, MosaicWithAndWithoutGrid)
{
    auto row = [] {
        QImage bitmap = gfx::createBitmap(5, 1);
        for (int i = 0; i < 5; ++i)
            gfx::pixels(bitmap)[i] = std::uint32_t(i);
        return bitmap;
    };
    QImage plain = row(), grid = row(), none = row();
    mosaic(plain, 2, false);
    mosaic(grid, 2, true);
    mosaic(none, 0, false);
    // A cell size of 2 splits the row into {0, 1}, {2, 3} and {4}. The grid variant puts 0 in the
    // first pixel of each cell, and a cell size of 0 leaves the row unchanged.
    EXPECT_EQ(allPixels(plain), (std::vector<std::uint32_t>{2, 2, 4, 4, 4}));
    EXPECT_EQ(allPixels(grid), (std::vector<std::uint32_t>{0, 2, 0, 4, 0}));
    EXPECT_EQ(allPixels(none), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

// invert keeps alpha (0x80 stays) and turns each colour channel c into 255 - c; the grey 100 of
// the second pixel becomes 155 = 0x9B.
TEST(Filters, PixelFilters)
{
    QImage bitmap = bitmapFrom(2, 1, {0x80102030u, 0xFF646464u});
    invert(bitmap);
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0x80EFDFCFu);
    greyscale(bitmap);
    // 0.299 x 239 + 0.587 x 223 + 0.114 x 207 = 226.3
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0x80E2E2E2u);
    // An already grey pixel comes out of greyscale unchanged.
    EXPECT_EQ(pixelAt(bitmap, 1, 0), 0xFF9B9B9Bu);

    // Filter 15 takes two flag bytes. The up flag swaps the two rows and the left flag swaps the
    // two columns, and setting both reverses all four pixels.
    QImage square = bitmapFrom(2, 2, {1, 2, 3, 4});
    const struct {
        bool up, left;
        std::vector<std::uint32_t> result;
    } mirrors[] = {{false, false, {1, 2, 3, 4}},
                   {false, true, {2, 1, 4, 3}},
                   {true, false, {3, 4, 1, 2}},
                   {true, true, {4, 3, 2, 1}}};
    for (const auto& m : mirrors) {
        QImage copy = square.copy();
        ASSERT_TRUE(
            runFilter(copy, record(15, QByteArray(1, char(m.up)) + QByteArray(1, char(m.left)))));
        EXPECT_EQ(allPixels(copy), m.result) << m.up << m.left;
    }
}

TEST(Filters, DisplacementWarpsSampleBilinearly)
{
    // A wave of amplitude 0 and a sphere keep the centre pixel where it is.
    QImage bitmap = noise(5, 5, 7);
    QImage waved = bitmap.copy();
    // An amplitude of 0 must reproduce every pixel exactly, with no resampling blur.
    wave(waved, 0.0f);
    EXPECT_EQ(allPixels(waved), allPixels(bitmap));
    // At the exact centre of a 4 x 4 bitmap r = 0: the pixel stays, nothing is poisoned.
    const QImage even = noise(4, 4, 9);
    QImage warped = even.copy();
    radialWarp(warped, 1.0f);
    EXPECT_EQ(pixelAt(warped, 2, 2), pixelAt(even, 2, 2));
    // At (0, 0) the wave samples half a pixel down: (10 + 21) / 2 + 0.5 = 16, truncated.
    QImage column = bitmapFrom(1, 2, {0xFF00000Au, 0xFF000015u});
    wave(column, 0.5f);
    EXPECT_EQ(pixelAt(column, 0, 0), 0xFF000010u);
    EXPECT_EQ(pixelAt(column, 0, 1), 0xFF000015u);
}

// For each radius, blur with false must equal referenceBlur on all four bytes. blurAlpha must
// equal the reference on the fourth byte only, followed by applySmoothAlpha.
TEST(Filters, BlurMatchesTheReferenceExactly)
{
    for (float radius : {0.6f, 2.0f, 20.0f}) {
        // The larger sizes are shared out among threads.
        for (const QSize size : {QSize(37, 23), QSize(701, 380)}) {
            QImage fast = noise(size.width(), size.height(), 11), reference = fast.copy();
            blur(fast, radius, false);
            referenceBlur(reference, radius, 4);
            EXPECT_EQ(allPixels(fast), allPixels(reference)) << radius;
        }

        // Sizes below, at and past the 16 x 16 blocks the alpha plane is turned in.
        for (const QSize size : {QSize(23, 37), QSize(16, 16), QSize(45, 34), QSize(1283, 1001)}) {
            QImage alpha = noise(size.width(), size.height(), 5), alphaReference = alpha.copy();
            blurAlpha(alpha, radius);
            referenceBlur(alphaReference, radius, 1);
            applySmoothAlpha(alphaReference);
            EXPECT_EQ(allPixels(alpha), allPixels(alphaReference)) << radius;
        }
    }
}

// Because of the edge seeding, a flat colour is reproduced exactly in every channel, alpha
// included. A radius of 0 or less makes both blur and unsharpMask leave the bitmap untouched.
TEST(Filters, BlurKeepsFlatColourAndIgnoresNonPositiveRadii)
{
    QImage flat = gfx::createBitmap(9, 7);
    flat.fill(0xC8643219u);
    blur(flat, 5.0f, false);
    for (std::uint32_t p : allPixels(flat))
        ASSERT_EQ(p, 0xC8643219u);
    for (float radius : {0.0f, -3.0f}) {
        QImage bitmap = noise(6, 6, 3), before = bitmap.copy();
        blur(bitmap, radius, true);
        unsharpMask(bitmap, radius, 1.0f);
        EXPECT_EQ(allPixels(bitmap), allPixels(before)) << radius;
    }
}

// smoothAlpha keeps 0 and 255 fixed and maps 128 onto itself, while low values are pulled down.
TEST(Filters, SoftEdgeCurveAndUnknownTypes)
{
    EXPECT_EQ(smoothAlpha(0), 0);
    EXPECT_EQ(smoothAlpha(255), 255);
    EXPECT_EQ(smoothAlpha(128), 128);
    EXPECT_EQ(smoothAlpha(64), 40); // 255 x (3 x 0.251^2 - 2 x 0.251^3) = 39.9
    QImage bitmap = gfx::createBitmap(2, 2);
    // A filter type that is not handled, such as 17, makes runFilter return false. The plugin
    // filter type is accepted with a 268-byte item.
    EXPECT_FALSE(runFilter(bitmap, record(17)));
    EXPECT_TRUE(runFilter(bitmap, FilterItem(kPluginFilterType, 268)));
}

// unsharpMask leaves a flat bitmap unchanged in every channel. On an 8-pixel step it pushes the
// two pixels beside the edge further apart and keeps alpha at 0x20.
TEST(Filters, UnsharpMaskSharpensColourOnly)
{
    QImage flat = gfx::createBitmap(8, 8);
    flat.fill(0x80404040u);
    unsharpMask(flat, 3.0f, 2.0f);
    for (std::uint32_t p : allPixels(flat))
        ASSERT_EQ(p, 0x80404040u);
    QImage step = gfx::createBitmap(8, 1);
    for (int x = 0; x < 8; ++x)
        gfx::pixels(step)[x] = x < 4 ? 0x20101010u : 0x20E0E0E0u;
    unsharpMask(step, 2.0f, 1.0f);
    EXPECT_LT(channel(pixelAt(step, 3, 0), 0), 0x10); // the dark side darkens at the edge
    EXPECT_GT(channel(pixelAt(step, 4, 0), 0), 0xE0);
    EXPECT_EQ(pixelAt(step, 4, 0) >> 24, 0x20u);
}
