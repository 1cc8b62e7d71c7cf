/*
 * Checks how a ColourAdjust becomes a 5×5 colour matrix and how drawThroughMatrix applies it to
 * straight ARGB pixels. The reference in the last test gives the layout: output channel j is
 * r·m[j] + g·m[5+j] + b·m[10+j] + a·m[15+j] + m[20+j]. Channels are scaled to 0–1, and each result
 * is clamped and rounded to a byte. The other tests check neutral settings, hue, brightness,
 * saturation and the alpha lookup table against that draw.
 */
#include "RenderTestSupport.h"

#include "render/ColourAdjustMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

ColourAdjust defaults()
{
    // Zero-initialised, then tint is set to opaque white and contrast and saturation to 1, so
    // brightness and hue stay 0.
    ColourAdjust adjust{};
    adjust.tint = 0xFFFFFFFFu;
    adjust.contrast = 1.0f;
    adjust.saturation = 1.0f;
    return adjust;
}

} // namespace

TEST(ColourMatrix, DefaultsGiveTheConstantPairNotTheIdentity)
{
    const gfx::ColourMatrix m = buildColourMatrix(defaults());
    const gfx::ColourMatrix k = gfx::multiply(colourmatrix::K1, colourmatrix::K2);
    // Neutral settings give the product of the two constant matrices within 1e-5.
    for (int i = 0; i < 25; ++i)
        EXPECT_NEAR(m[i], k[i], 1e-5f) << i;
    // Spot checks on the green-input row: green to green is just above 1, and green feeds a small
    // negative amount into blue.
    EXPECT_NEAR(m[5], 0.0f, 1e-3f);
    EXPECT_NEAR(m[6], 1.0017f, 1e-3f);
    EXPECT_NEAR(m[7], -0.0132f, 1e-3f);
}

TEST(ColourMatrix, HueRotationKeepsGreyAndFullTurnIsIdentity)
{
    // A full turn returns the identity within 1e-4.
    const gfx::ColourMatrix turn = colourmatrix::hueRotation(360.0f);
    const gfx::ColourMatrix identity = gfx::identityMatrix();
    for (int i = 0; i < 25; ++i)
        EXPECT_NEAR(turn[i], identity[i], 1e-4f) << i;
    // With a grey input v in r, g and b, each output channel is v times the sum of its column's
    // first three entries, so that sum must be 1.
    const gfx::ColourMatrix quarter = colourmatrix::hueRotation(90.0f);
    // Grey stays grey: each column sums its first three rows to 1.
    for (int column = 0; column < 3; ++column)
        EXPECT_NEAR(quarter[column] + quarter[5 + column] + quarter[10 + column], 1.0f, 1e-4f);
}

TEST(ColourMatrix, BrightnessScalesWithAlpha)
{
    // Brightness 0.5 on a half-transparent pixel adds a quarter of full scale to each channel.
    gfx::ColourMatrix m = colourmatrix::brightnessOffset(0.5f);
    QImage pixel = bitmapFrom(1, 1, {0x80000000u});
    QImage out = gfx::createBitmap(1, 1);
    gfx::drawThroughMatrix(out, QPoint(0, 0), pixel, m);
    // 0.5 × 128/255 of full scale is about 64, so 0x40 is added to each channel, and alpha stays
    // 0x80.
    EXPECT_EQ(pixelAt(out, 0, 0), 0x80404040u);

    m = colourmatrix::scale(1, 1, 1, 0.5f);
    pixel = bitmapFrom(1, 1, {0xFF336699u});
    out = gfx::createBitmap(1, 1);
    gfx::drawThroughMatrix(out, QPoint(0, 0), pixel, m);
    // Alpha 255 × 0.5 = 127.5 rounds up to 0x80; the colours are straight, so they stay as they
    // were.
    EXPECT_EQ(pixelAt(out, 0, 0), 0x80336699u);
}

TEST(ColourMatrix, SaturationZeroIsLuminanceGrey)
{
    ColourAdjust adjust = defaults();
    adjust.saturation = 0.0f;
    QImage red = bitmapFrom(1, 1, {0xFFFF0000u});
    QImage out = gfx::createBitmap(1, 1);
    gfx::drawThroughMatrix(out, QPoint(0, 0), red, buildColourMatrix(adjust));
    const std::uint32_t p = pixelAt(out, 0, 0);
    // Each channel takes red's luminance share of 255, about 76.
    EXPECT_NEAR(channel(p, 16), 76, 3);
    EXPECT_NEAR(channel(p, 8), 76, 3);
    EXPECT_NEAR(channel(p, 0), 76, 3);
}

TEST(ColourMatrix, TheAlphaTableIsWhatTheDrawMakesOfEachAlpha)
{
    QImage source = gfx::createBitmap(256, 1);
    for (int a = 0; a < 256; ++a)
        gfx::pixels(source)[a] = std::uint32_t(a) << 24 | std::uint32_t(a * 0x010307u & 0xFFFFFFu);
    for (const float scale : {1.0f, 128.0f / 255.0f, 0.3f, 0.0f}) {
        gfx::ColourMatrix matrix = gfx::identityMatrix();
        // Entry 18 is alpha to alpha, so only alpha is scaled.
        matrix[18] = scale;
        QImage drawn = gfx::createBitmap(256, 1);
        gfx::drawThroughMatrix(drawn, QPoint(0, 0), source, matrix);
        const auto table = gfx::scaledAlphaTable(scale);
        for (int a = 0; a < 256; ++a)
            EXPECT_EQ(table[std::size_t(a)], pixelAt(drawn, a, 0) >> 24) << a << " at " << scale;
    }
}

// The draw's arithmetic written out pixel by pixel, as the design gives it: the reference the
// vectorised draw must match bit for bit.
TEST(ColourMatrix, TheDrawMatchesTheArithmeticExactly)
{
    QImage source = gfx::createBitmap(67, 3);
    std::uint32_t seed = 7;
    // A linear congruential sequence from seed 7 fills every pixel with arbitrary colour and
    // alpha, the same on every run.
    for (std::uint32_t& p : std::span(gfx::pixels(source), std::size_t(gfx::pixelCount(source))))
        p = seed = seed * 1664525u + 1013904223u;
    ColourAdjust adjust = defaults();
    adjust.contrast = 1.3f;
    adjust.brightness = -0.1f;
    adjust.saturation = 0.6f;
    adjust.hue = 40.0f;
    adjust.tint = 0xC0FFE0A0u;
    // Both the neutral matrix and a strongly adjusted one are checked.
    for (const gfx::ColourMatrix& m : {buildColourMatrix(defaults()), buildColourMatrix(adjust)}) {
        QImage drawn = gfx::createBitmap(67, 3);
        gfx::drawThroughMatrix(drawn, QPoint(0, 0), source, m);
        auto toByte = [](float v) {
            // Clamps to 0–1 and then rounds half up: 0.5 gives 127.5 + 0.5, truncated to 128.
            return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        for (int i = 0; i < 67 * 3; ++i) {
            const std::uint32_t p = gfx::pixels(source)[i];
            const float k = 1.0f / 255.0f, r = float((p >> 16) & 0xFF) * k,
                        g = float((p >> 8) & 0xFF) * k, b = float(p & 0xFF) * k,
                        a = float(p >> 24) * k;
            // volatile forces each sum to be stored as a float, so no wider intermediate precision
            // reaches the conversion to a byte.
            volatile float nr = r * m[0] + g * m[5] + b * m[10] + a * m[15] + m[20];
            volatile float ng = r * m[1] + g * m[6] + b * m[11] + a * m[16] + m[21];
            volatile float nb = r * m[2] + g * m[7] + b * m[12] + a * m[17] + m[22];
            volatile float na = r * m[3] + g * m[8] + b * m[13] + a * m[18] + m[23];
            const std::uint32_t expected =
                toByte(na) << 24 | toByte(nr) << 16 | toByte(ng) << 8 | toByte(nb);
            // ASSERT stops at the first pixel that differs in any bit.
            ASSERT_EQ(gfx::pixels(drawn)[i], expected) << i;
        }
    }
}
