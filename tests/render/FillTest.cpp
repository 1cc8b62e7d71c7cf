/*
 * Checks how buildFillBrush turns an object's fill properties into a QBrush kept in the object's
 * cache, by painting that brush over a plain bitmap and sampling its pixels; multiplyByBrush is
 * also tested on its own. The cases cover linear gradients with cycles, angle and gamma, the
 * factors and look of radial fills, a picture fill painted once or tiled, and the results for a
 * missing picture file or an unknown fill type. Each case sets the cache's bitmapRect to the same
 * size it later paints, so sampled coordinates line up with the brush.
 */
#include "RenderTestSupport.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/FillBrush.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Covers the whole new bitmap with the brush, so that tests can read the colour the brush gives at
// any pixel.
QImage paintBrush(const QBrush& brush, QSize size)
{
    QImage bitmap = gfx::createBitmap(size);
    QPainter painter(&bitmap);
    painter.fillRect(bitmap.rect(), brush);
    return bitmap;
}

} // namespace

// With two cycles the ramp from colour1 to colour2 runs over the first half and back over the
// second. For example, x 50 is halfway up the first 100-pixel ramp, so red is near 128, and x 150
// is halfway back down. The tolerance of 4 allows for rounding in the gradient.
TEST(Fill, LinearGradientRampsAndMirrorsWithCycles)
{
    VectorObject object;
    auto& fill = object.properties().fill;
    fill.type = std::int32_t(FillType::Linear);
    fill.cycles = 2.0f;
    fill.colour1 = 0xFF000000u;
    fill.colour2 = 0xFFFF0000u;
    object.cache().bitmapRect = QRect(0, 0, 200, 100);
    ASSERT_TRUE(buildFillBrush(object));
    ASSERT_TRUE(object.cache().fillBrush);
    const QImage painted = paintBrush(*object.cache().fillBrush, QSize(200, 100));
    const struct {
        int x;
        int red;
    } ramp[] = {{0, 0}, {50, 128}, {99, 255}, {100, 255}, {150, 128}, {199, 0}};
    // Shift 16 reads the red byte of the ARGB pixel; the x is streamed so that a failure names the
    // sample.
    for (const auto& r : ramp)
        EXPECT_NEAR(channel(pixelAt(painted, r.x, 50), 16), r.red, 4) << r.x;
    EXPECT_EQ(pixelAt(painted, 50, 0), pixelAt(painted, 50, 99)); // angle 0: vertical bands
}

// An angle of 90 turns the bands horizontal, so pixels in one row agree and y 50 of 100 lies
// halfway from black to white, about 128 in stored values.
TEST(Fill, LinearGradientAtAnAngleAndWithGamma)
{
    VectorObject object;
    auto& fill = object.properties().fill;
    fill.type = std::int32_t(FillType::Linear);
    fill.angle = 90.0f;
    fill.colour1 = 0xFF000000u;
    fill.colour2 = 0xFFFFFFFFu;
    object.cache().bitmapRect = QRect(0, 0, 100, 100);
    ASSERT_TRUE(buildFillBrush(object));
    QImage painted = paintBrush(*object.cache().fillBrush, QSize(100, 100));
    EXPECT_EQ(pixelAt(painted, 0, 50), pixelAt(painted, 99, 50)); // horizontal bands
    EXPECT_NEAR(channel(pixelAt(painted, 0, 50), 8), 128, 4);
    // The brush is built again after gamma is switched on, because the cached brush keeps the
    // state it was built from.
    fill.gammaCorrection = 1;
    ASSERT_TRUE(buildFillBrush(object));
    painted = paintBrush(*object.cache().fillBrush, QSize(100, 100));
    // Halfway in linear light is brighter than halfway in stored values: 255 x 0.5^(1/2.2).
    EXPECT_NEAR(channel(pixelAt(painted, 0, 50), 8), 186, 5);
}

// radialBlend gives 10 positions for one cycle and 18 for two, with factors that start and end at
// 0.5 and reach about 1 between indices 4 and 5.
TEST(Fill, RadialBlendFactors)
{
    const RadialBlend blend = radialBlend(1.0f);
    ASSERT_EQ(blend.positions.size(), 10u); // n = 9
    EXPECT_FLOAT_EQ(blend.factors.front(), 0.5f);
    EXPECT_NEAR(blend.factors.back(), 0.5f, 1e-6f);
    EXPECT_NEAR((blend.factors[4] + blend.factors[5]) / 2, 1.0f, 0.01f);
    EXPECT_EQ(radialBlend(2.0f).positions.size(), 18u); // n = 17

    VectorObject object;
    auto& fill = object.properties().fill;
    fill.type = std::int32_t(FillType::Radial);
    fill.colour1 = 0xFFFFFFFFu; // centre
    fill.colour2 = 0xFF000000u; // surround
    object.cache().bitmapRect = QRect(0, 0, 100, 100);
    ASSERT_TRUE(buildFillBrush(object));
    const QImage painted = paintBrush(*object.cache().fillBrush, QSize(100, 100));
    // Centre and corners are half way; the ring half way out is the centre colour.
    EXPECT_NEAR(channel(pixelAt(painted, 50, 50), 8), 128, 6);
    // The corner gets a wider tolerance of 10 than the centre, which is allowed 6.
    EXPECT_NEAR(channel(pixelAt(painted, 0, 0), 8), 128, 10);
    EXPECT_NEAR(channel(pixelAt(painted, 50, 50 - 35), 8), 255, 6);
}

// Without colourising, each channel becomes (brush + 1) × pixel >> 8. Green, for example, is (255
// + 1) × 200 >> 8 = 200 and is left unchanged.
TEST(Fill, MultiplyInBothModes)
{
    QImage picture = bitmapFrom(2, 1, {0xFFC8C8C8u, 0xFF649632u});
    ASSERT_TRUE(multiplyByBrush(picture, QBrush(QColor(127, 255, 255, 255)), false));
    EXPECT_EQ(pixelAt(picture, 0, 0), 0xFF64C8C8u); // red (127 + 1) x 200 >> 8 = 100
    QImage colourised = bitmapFrom(1, 1, {0xFF649632u});
    // With colourising, each brush channel is scaled by k: red (124 × 200) >> 8 = 96 = 0x60, green
    // (124 × 100) >> 8 = 48 = 0x30, and blue stays 0.
    ASSERT_TRUE(multiplyByBrush(colourised, QBrush(QColor(200, 100, 0)), true));
    // lum = (77 x 100 + 150 x 150 + 29 x 50) >> 8 = 123, k = 124
    EXPECT_EQ(pixelAt(colourised, 0, 0), 0xFF603000u);
}

// A 2 × 2 green picture is written, then used as a fill painted over a 5 × 5 rectangle. Painted
// once, it leaves (3, 3) fully transparent. Tiled, it repeats, so (3, 3) is green.
TEST(Fill, PicturesAndFailures)
{
    const QString path = testRoot() + QStringLiteral("/fill/tile.png");
    writeTestFile(path, pngBytes(2, 2, Qt::green));
    ImageObject image;
    auto& fill = image.properties().fill;
    fill.type = std::int32_t(FillType::Picture);
    ASSERT_TRUE(fill.picturePath.setText(path));
    image.cache().bitmapRect = QRect(0, 0, 5, 5);
    ASSERT_TRUE(buildFillBrush(image));
    QImage once = paintBrush(*image.cache().fillBrush, QSize(5, 5));
    EXPECT_EQ(pixelAt(once, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(once, 3, 3), 0u); // painted once from the corner
    fill.pictureTiled = 1;
    ASSERT_TRUE(buildFillBrush(image));
    QImage tiled = paintBrush(*image.cache().fillBrush, QSize(5, 5));
    EXPECT_EQ(pixelAt(tiled, 3, 3), 0xFF00FF00u);

    // pictureTiled is still 1 here; the only change is the path, which now names a file that does
    // not exist.
    ASSERT_TRUE(fill.picturePath.setText(path + QStringLiteral(".missing")));
    const Outcome missing = buildFillBrush(image);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.reason().contains(QStringLiteral("missing")));
    // A type outside the FillType values makes the build fail.
    fill.type = 9;
    EXPECT_FALSE(buildFillBrush(image));
    // Type 0 builds successfully but leaves the cache without a brush.
    fill.type = 0;
    EXPECT_TRUE(buildFillBrush(image));
    EXPECT_FALSE(image.cache().fillBrush);
}
