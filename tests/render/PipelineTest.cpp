/*
 * Tests RenderPipeline through the shared testPipeline(). update() fills an object's caches
 * (source, work, display, shadow, bitmapRect, contentRect), and the object's dirty flags decide
 * which stages run again. hitTest, drawObject and the background and export functions read those
 * caches, so each object is updated before it is drawn or probed. The helpers build a 100 x 50
 * shape or a PNG-backed picture. updated() clears the dirty flags after a successful update, so
 * the flags a test sets next are the only ones that apply.
 */
#include "RenderTestSupport.h"

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/Background.h"
#include "render/DocumentPainter.h"
#include "render/HitTest.h"
#include "render/PluginFilterRunner.h"
#include "render/RenderPipeline.h"
#include "render/ShapeFile.h"
#include "support/TestEngine.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

namespace {

// A 100 x 50 rectangle shape, simple mode, drawn at 50 pixels high.
std::unique_ptr<VectorObject> shape()
{
    auto object = std::make_unique<VectorObject>();
    object->data().isShape = 1;
    object->data().textMode = std::int32_t(TextMode::Simple);
    object->data().warp.setP(1, 50.0f);
    EXPECT_TRUE(object->data().text.setText(rectangleShapeFile(QStringLiteral("rect"), 100, 50)));
    object->properties().centreX = 100;
    object->properties().centreY = 60;
    return object;
}

std::unique_ptr<ImageObject> picture(int w, int h, QColor colour)
{
    // The size and colour go into the file name (name().mid(1) drops the '#'), so pictures of
    // different size or colour never overwrite each other's file.
    const QString path =
        testRoot() +
        QStringLiteral("/pipeline/picture-%1x%2-%3.png").arg(w).arg(h).arg(colour.name().mid(1));
    writeTestFile(path, pngBytes(w, h, colour));
    auto image = std::make_unique<ImageObject>();
    EXPECT_TRUE(image->loadPicture(path));
    return image;
}

::testing::AssertionResult updated(LogoObject& object)
{
    // On failure the flags are left set and the pipeline's reason becomes the assertion message.
    const Outcome result = testPipeline().update(object);
    if (!result)
        return ::testing::AssertionFailure() << result.reason().toStdString();
    object.dirty().clearAll();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(Pipeline, ShapeBitmapHasTheMarginAndTheAspectRule)
{
    auto object = shape();
    ASSERT_TRUE(updated(*object));
    EXPECT_FLOAT_EQ(object->data().warp.p(0), 100.0f); // 448 x 50 / 224
    // The bitmap adds a 16-pixel margin on each side plus one: 100 + 32 + 1 = 133 and 50 + 32 + 1
    // = 83. The content begins at (16, 16).
    EXPECT_EQ(object->cache().bitmapRect, QRect(0, 0, 133, 83));
    EXPECT_EQ(object->cache().contentRect, QRectF(0, 0, 100, 50));
    const QImage& display = object->cache().display;
    // (50, 40) lies inside the content, which spans 16..116 by 16..66. (5, 5) lies in the empty
    // margin.
    EXPECT_EQ(pixelAt(display, 50, 40) >> 24, 255u);
    EXPECT_EQ(pixelAt(display, 5, 5) >> 24, 0u);
}

TEST(Pipeline, AMoveRunsNoStageAndAFlipOnlyTheDisplay)
{
    auto object = shape();
    object->filters().findOrAdd(14);
    ASSERT_TRUE(updated(*object));
    // The cache keys show which images were rebuilt: a new image gets a new key.
    const qint64 source = object->cache().source.cacheKey();
    const qint64 work = object->cache().work.cacheKey();
    const qint64 display = object->cache().display.cacheKey();

    object->properties().centreX += 40;
    object->properties().rotation = 30;
    // A move and a rotation set no dirty flag, so drawing reuses the display bitmap unchanged.
    EXPECT_FALSE(object->needsUpdate());
    QImage canvas = gfx::createBitmap(300, 200);
    QPainter painter(&canvas);
    ASSERT_TRUE(drawObject(testPipeline(), painter, *object));
    EXPECT_EQ(object->cache().display.cacheKey(), display);

    // copy() detaches the pixels, so the comparison below is not made against the rebuilt display.
    const QImage before = object->cache().display.copy();
    object->properties().flipHorizontal = 1;
    object->dirty().set(Dirty::Flip);
    ASSERT_TRUE(updated(*object));
    EXPECT_EQ(object->cache().source.cacheKey(), source);
    EXPECT_EQ(object->cache().work.cacheKey(), work);
    EXPECT_NE(object->cache().display.cacheKey(), display);
    // A flip rebuilds only the display, from the same work bitmap. The result is the old display
    // mirrored left to right.
    EXPECT_EQ(allPixels(object->cache().display), allPixels(before.mirrored(true, false)));
}

TEST(Pipeline, EmptyHiddenAndLockedObjects)
{
    auto empty = shape();
    empty->properties().fill.type = std::int32_t(FillType::None);
    ASSERT_TRUE(updated(*empty));
    for (std::uint32_t p : allPixels(empty->cache().display))
        ASSERT_EQ(p >> 24, 0u);
    // Hit-test coordinates are fractions of the content rectangle. A hit needs a non-transparent
    // pixel there, and a fully empty fill has none.
    EXPECT_FALSE(hitTest(*empty, 0.5, 0.5));

    auto solid = shape();
    ASSERT_TRUE(updated(*solid));
    EXPECT_TRUE(hitTest(*solid, 0, 0)); // pixel (16, 16), the content's first
    EXPECT_TRUE(hitTest(*solid, 0.5, 0.5));
    // The range is half-open: 1.0 falls on the first pixel past the content, so it misses.
    EXPECT_FALSE(hitTest(*solid, 1, 1)); // pixel (116, 66), just past the content
    EXPECT_FALSE(hitTest(*solid, -0.01, 0.5));
    EXPECT_FALSE(hitTest(*solid, 0.5, 1.01));

    solid->properties().locked = 1;
    // A locked object takes no hits but is still drawn: its opaque pixel shows at its centre (100,
    // 60).
    EXPECT_FALSE(hitTest(*solid, 0.5, 0.5));
    QImage canvas = gfx::createBitmap(200, 120);
    {
        QPainter painter(&canvas);
        ASSERT_TRUE(drawObject(testPipeline(), painter, *solid));
    }
    EXPECT_EQ(pixelAt(canvas, 100, 60), 0xFF000000u);

    solid->properties().locked = 0;
    solid->properties().hidden = 1;
    EXPECT_FALSE(hitTest(*solid, 0.5, 0.5));
    QImage blank = gfx::createBitmap(200, 120);
    {
        QPainter painter(&blank);
        ASSERT_TRUE(drawObject(testPipeline(), painter, *solid));
    }
    // A hidden object is skipped when drawing, and this is not a failure, so the fresh bitmap
    // stays fully transparent.
    EXPECT_EQ(pixelAt(blank, 100, 60), 0u);
}

TEST(Pipeline, PicturesScaleIntoFloorPlusOne)
{
    auto image = picture(1, 1, Qt::blue);
    ASSERT_TRUE(updated(*image));
    // Pictures get no margin. The bitmap is the floor of the scaled size plus one, so 1 x 1
    // becomes 2 x 2.
    EXPECT_EQ(image->cache().bitmapRect.size(), QSize(2, 2));
    for (std::uint32_t p : allPixels(image->cache().source))
        EXPECT_EQ(p, 0xFF0000FFu);
    image->properties().scaleX = 2.5f;
    image->dirty().set(Dirty::Size);
    ASSERT_TRUE(updated(*image));
    // With scaleX 2.5 the width is floor(2.5) + 1 = 3. The content rectangle keeps the fractional
    // 2.5.
    EXPECT_EQ(image->cache().bitmapRect.size(), QSize(3, 2));
    EXPECT_EQ(image->cache().contentRect, QRectF(0, 0, 2.5, 1));

    auto missing = std::make_unique<ImageObject>();
    ASSERT_TRUE(missing->data().path.setText(testRoot() + QStringLiteral("/pipeline/none.png")));
    EXPECT_FALSE(testPipeline().update(*missing));
    QImage canvas = gfx::createBitmap(4, 4);
    QPainter painter(&canvas);
    // Drawing an object whose update fails also fails, and the reason names the missing file.
    const Outcome drawn = drawObject(testPipeline(), painter, *missing);
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(drawn.reason().contains(QStringLiteral("none.png")));
}

TEST(Pipeline, MissingFillPictureAndShapeFailTheUpdate)
{
    auto filled = shape();
    filled->properties().fill.type = std::int32_t(FillType::Picture);
    ASSERT_TRUE(
        filled->properties().fill.picturePath.setText(QStringLiteral("/nonexistent/fill.png")));
    EXPECT_FALSE(testPipeline().update(*filled));
    // A failed update leaves the object marked as needing an update.
    EXPECT_TRUE(filled->needsUpdate());

    auto lost = shape();
    ASSERT_TRUE(lost->data().text.setText(testRoot() + QStringLiteral("/pipeline/lost.shp")));
    const Outcome result = testPipeline().update(*lost);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.reason().contains(QStringLiteral("lost.shp")));
}

TEST(Pipeline, PrepareAllClearsFlagsAndStopsAtTheFirstFailure)
{
    ObjectList list;
    list.append(shape());
    list.append(std::make_unique<ImageObject>()); // no picture to load: its update fails
    list.append(shape());
    // prepareAll clears each object's flags itself, and it returns at the first object that fails.
    const Outcome prepared = testPipeline().prepareAll(list);
    EXPECT_FALSE(prepared);
    EXPECT_FALSE(prepared.reason().isEmpty());
    EXPECT_FALSE(list.at(0)->dirty().any());
    EXPECT_TRUE(list.at(1)->dirty().any());
    EXPECT_TRUE(list.at(2)->dirty().any()); // never reached
}

TEST(Pipeline, ShadowMarginsAndExactCopy)
{
    auto object = shape();
    auto& shadow = object->properties().shadow;
    shadow.on = 1;
    // The shadow colour has alpha 0x80 = 128 and is pure red.
    shadow.colour = 0x80FF0000u;
    shadow.blurRadius = 2.5f;
    ASSERT_TRUE(updated(*object));
    // A blur of 2.5 grows the shadow by 12 pixels in each dimension, 6 on each side.
    EXPECT_EQ(object->cache().shadow.size(), object->cache().display.size() + QSize(12, 12));

    shadow.blurRadius = 0.0f;
    object->dirty().set(Dirty::Colour);
    ASSERT_TRUE(updated(*object));
    const QImage& display = object->cache().display;
    const QImage& copy = object->cache().shadow;
    ASSERT_EQ(copy.size(), display.size());
    // With no blur, the shadow is the display's alpha scaled by 128/255 and painted red. For
    // example, alpha 255 gives 128, so the pixel is 0x80FF0000, and alpha 0 stays 0. Only every
    // 5th column of every 7th row is sampled.
    for (int y = 0; y < display.height(); y += 7)
        for (int x = 0; x < display.width(); x += 5) {
            const std::uint32_t a = pixelAt(display, x, y) >> 24;
            const std::uint32_t expected =
                std::uint32_t(float(a) / 255.0f * (128.0f / 255.0f) * 255.0f + 0.5f);
            ASSERT_EQ(pixelAt(copy, x, y), (expected << 24) | 0xFF0000u) << x << "," << y;
        }

    shadow.blurRadius = -4.0f; // blurs nothing and adds no margin
    object->dirty().set(Dirty::Colour);
    ASSERT_TRUE(updated(*object));
    EXPECT_EQ(object->cache().shadow.size(), display.size());
    shadow.on = 0;
    object->dirty().set(Dirty::Colour);
    ASSERT_TRUE(updated(*object));
    // Turning the shadow off releases the shadow cache entirely rather than leaving a blank image.
    EXPECT_TRUE(object->cache().shadow.isNull());
}

TEST(Pipeline, GroupCompositeFitsRotatedChildren)
{
    GroupObject group;
    for (double x : {0.0, 30.0}) {
        // Each 10 x 10 picture gets an 11 x 11 bitmap from the floor-plus-one rule. Both children
        // are rotated, centred 30 apart, with shadows on.
        auto child = picture(10, 10, Qt::red);
        child->properties().centreX = float(x);
        child->properties().rotation = 45.0f;
        child->properties().shadow.on = 1;
        group.children().append(std::move(child));
    }
    ASSERT_TRUE(updated(group));
    // Each rotated 11 x 11 bitmap spans 11 x sqrt(2) = 15.56; 30 apart: 45.56 x 15.56.
    EXPECT_EQ(group.composite().size(), QSize(48, 18));
    // The group's bitmap follows the same rule over its composite: 48 + 1 by 18 + 1.
    EXPECT_EQ(group.cache().bitmapRect.size(), QSize(49, 19));
    for (const auto& child : group.children()) {
        EXPECT_TRUE(child->properties().shadow.on);   // restored
        EXPECT_TRUE(child->cache().display.isNull()); // caches released
        EXPECT_TRUE(child->needsUpdate());
    }
}

TEST(Pipeline, BackgroundTilesWithTheCentredCopyOnTop)
{
    QImage tile = gfx::createBitmap(4, 4);
    // Each pixel's blue channel holds its index y * 4 + x, so pixel (1, 1) reads 5. The tests
    // below use this to tell which copy and which pixel show at a point.
    for (int i = 0; i < 16; ++i)
        gfx::pixels(tile)[i] = 0xFF000000u | std::uint32_t(i);
    QDir().mkpath(testRoot() + QStringLiteral("/pipeline"));
    const QString path = testRoot() + QStringLiteral("/pipeline/tile.png");
    ASSERT_TRUE(gfx::writePng(tile, path));
    Canvas canvas;
    canvas.settings.width = 10;
    canvas.settings.height = 10;
    canvas.settings.backgroundPictureOn = 1;
    canvas.settings.backgroundStretched = 0;
    canvas.settings.backgroundTiled = 1;
    canvas.settings.backgroundCentred = 1;
    ASSERT_TRUE(canvas.settings.backgroundPath.setText(path));
    ASSERT_TRUE(composeBackground(canvas));
    const QImage& composed = canvas.composedBackground;
    EXPECT_EQ(pixelAt(composed, 0, 0) & 0xFF, 0u);
    EXPECT_EQ(pixelAt(composed, 9, 9) & 0xFF, 5u); // tile at (8, 8), its pixel (1, 1)
    // The 4-pixel copy is centred on the 10-pixel canvas at (10 - 4) / 2 = 3. It is drawn over the
    // tiles placed at 0, 4 and 8.
    EXPECT_EQ(pixelAt(composed, 3, 3) & 0xFF, 0u); // the centred copy starts at (3, 3)
    EXPECT_EQ(pixelAt(composed, 4, 4) & 0xFF, 5u); // a tile would show 0 here

    // The composed background is cleared so that drawing must reload it from the path, which now
    // names no file.
    canvas.composedBackground = QImage();
    ASSERT_TRUE(canvas.settings.backgroundPath.setText(path + QStringLiteral(".gone")));
    QImage target = gfx::createBitmap(10, 10);
    QPainter painter(&target);
    EXPECT_FALSE(drawBackground(painter, canvas, QRectF(0, 0, 10, 10)));
    // A background picture that fails to load is switched off in the settings, as well as failing
    // the draw.
    EXPECT_EQ(canvas.settings.backgroundPictureOn, 0);
}

TEST(Pipeline, BackgroundBrushAndCheckerboard)
{
    const QImage board = checkerboard();
    // The checkerboard alternates 8-pixel squares of white and 0xCCCCCC. (15, 15) lies one square
    // over in both directions, so it is white again.
    EXPECT_EQ(pixelAt(board, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(board, 8, 0), 0xFFCCCCCCu);
    EXPECT_EQ(pixelAt(board, 0, 8), 0xFFCCCCCCu);
    EXPECT_EQ(pixelAt(board, 15, 15), 0xFFFFFFFFu);
    Canvas canvas;
    canvas.settings.background = 0x00FFFFFFu;
    // A fully transparent background colour gets a texture brush, and an opaque one gets a plain
    // colour brush.
    buildBackgroundBrush(canvas);
    ASSERT_TRUE(canvas.backgroundBrush);
    EXPECT_EQ(canvas.backgroundBrush->style(), Qt::TexturePattern);
    canvas.settings.background = 0xFF336699u;
    buildBackgroundBrush(canvas);
    EXPECT_EQ(canvas.backgroundBrush->color().rgba(), 0xFF336699u);
}

TEST(Pipeline, ExportPictureSizeBackgroundAndResolution)
{
    const struct {
        int side;
        float percent;
        int expected;
    } sizes[] = {{15, 10.0f, 2}, {4, 10.0f, 1}, {15, 100.0f, 15}, {10, 250.0f, 25}};
    for (const auto& s : sizes) {
        Document document;
        document.canvas.settings.width = s.side;
        document.canvas.settings.height = s.side;
        document.canvas.settings.setup.resolution = 300.0;
        const QImage picture = exportPicture(document, false, s.percent);
        EXPECT_EQ(picture.size(), QSize(s.expected, s.expected)) << s.side << " " << s.percent;
        // 300 dots per inch is 300 / 0.0254 = 11811 dots per metre.
        EXPECT_EQ(picture.dotsPerMeterX(), 11811);
        EXPECT_EQ(picture.dotsPerMeterY(), 11811);
    }
    Document transparent;
    transparent.canvas.settings.width = 8;
    transparent.canvas.settings.height = 8;
    transparent.canvas.settings.background = 0x00FFFFFFu;
    QImage picture = exportPicture(transparent, false, 100.0f);
    EXPECT_EQ(pixelAt(picture, 3, 3), 0u);
    // With the second argument true, a transparent background is exported as opaque white. With
    // false it stays transparent. An opaque background colour is exported as it is.
    picture = exportPicture(transparent, true, 100.0f);
    EXPECT_EQ(pixelAt(picture, 3, 3), 0xFFFFFFFFu);
    transparent.canvas.settings.background = 0xFF102030u;
    picture = exportPicture(transparent, false, 100.0f);
    EXPECT_EQ(pixelAt(picture, 3, 3), 0xFF102030u);
}

TEST(Pipeline, PluginRecordsRunThroughTheRunnerItWasHanded)
{
    // The runner records each plugin name it is given and inverts the colour channels, leaving
    // alpha alone.
    struct Inverter final : PluginFilterRunner {
        QStringList seen;
        void run(QImage& bitmap, const FilterItem& record) override
        {
            seen << record.pluginName();
            bitmap.invertPixels(QImage::InvertRgb);
        }
    } inverter;
    auto object = picture(4, 4, QColor(0x10, 0x20, 0x30));
    ASSERT_TRUE(object->filters().setPlugin(QStringLiteral("Negative"), QByteArray("data")));

    // Without a runner the record passes untouched.
    ASSERT_TRUE(updated(*object));
    EXPECT_EQ(pixelAt(object->cache().display, 1, 1), 0xFF102030u);

    // The runner is declared before this pipeline, so it outlives the pipeline that holds its
    // address.
    RenderPipeline withPlugins(
        threed::ExtrusionResources{testEngine().offscreen(), testEngine().textures()});
    withPlugins.setPluginRunner(&inverter);
    object->dirty().set(Dirty::Filters);
    ASSERT_TRUE(withPlugins.prepare(*object));
    EXPECT_EQ(inverter.seen, QStringList{QStringLiteral("Negative")});
    // Inverting 0x10, 0x20 and 0x30 gives 0xEF, 0xDF and 0xCF, with alpha still 0xFF. The display
    // is only checked for a high red channel, not an exact value.
    EXPECT_EQ(pixelAt(object->cache().work, 1, 1), 0xFFEFDFCFu);
    EXPECT_GT(channel(pixelAt(object->cache().display, 1, 1), 16), 0xE0); // inverted on display
}

// The command-line render's picture: the same pixels as the export picture, with every object's
// caches gone afterwards, and the pipeline keeping its intermediates again.
TEST(Pipeline, APictureDrawnOnceIsTheExportPicture)
{
    Document document;
    document.canvas.settings.width = 220;
    document.canvas.settings.height = 140;
    document.canvas.settings.background = 0x00FFFFFFu; // transparent: every alpha shows
    for (int i = 0; i < 3; ++i) {
        auto object = shape();
        object->properties().centreX = float(60 + 50 * i);
        object->properties().rotation = float(20 * i);
        object->properties().colour.hue = float(30 * i);
        object->properties().shadow.on = i != 1;
        object->properties().shadow.colour = 0x80203040u;
        object->properties().shadow.blurRadius = 3.5f;
        // Shadows are on for objects 0 and 2 only, and objects 0, 1 and 2 each get a different
        // rotation, hue and position. This makes the comparison cover every stage.
        object->filters().findOrAdd(i == 2 ? 14 : 16); // invert, greyscale
        document.objects.append(std::move(object));
    }
    const QImage kept = exportPicture(document, false, 100.0f);
    // Releasing the caches makes the single-pass render start from nothing, like a fresh
    // command-line run.
    for (const auto& object : document.objects)
        object->releaseCaches();
    const auto once = makeExportPictureOnce(testPipeline(), document, false, 100.0f);
    ASSERT_TRUE(once);
    EXPECT_TRUE(once->failures.empty());
    EXPECT_EQ(allPixels(once->picture), allPixels(kept));
    for (const auto& object : document.objects) {
        EXPECT_TRUE(object->cache().display.isNull());
        EXPECT_TRUE(object->cache().source.isNull());
        EXPECT_TRUE(object->needsUpdate());
    }
    EXPECT_TRUE(testPipeline().keepsIntermediates());
}
