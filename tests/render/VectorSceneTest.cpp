/*
 * Checks that describeDocument turns a Document into a Scene of drawable items: which objects
 * become items or listed failures, when a canvas background is described, that fill, stroke and
 * shadow colours match the object's own cached pixels, and that blurred objects become pictures
 * whose pixel size follows the requested scale while their placement stays put. The box and canvas
 * helpers build a solid-filled rectangle shape object and a 200 x 120 canvas, which each test
 * adjusts before describing it through testPipeline().
 */
#include "RenderTestSupport.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/ColourAdjustMatrix.h"
#include "render/VectorSceneBuilder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vectorscene;

namespace {

// Builds a shape object from an 80 x 40 rectangle shape file, centred at (x, y) with a solid fill.
// The EXPECT_TRUE calls make a failed text set show up as a test failure instead of leaving an
// empty shape behind.
std::unique_ptr<VectorObject> box(const char* name, float x, float y)
{
    auto object = std::make_unique<VectorObject>();
    object->data().isShape = 1;
    object->data().textMode = std::int32_t(TextMode::Simple);
    object->data().warp.setP(1, 40);
    EXPECT_TRUE(object->data().text.setText(rectangleShapeFile(QStringLiteral("box"), 80, 40)));
    EXPECT_TRUE(object->properties().name.setText(QLatin1String(name)));
    object->properties().centreX = x;
    object->properties().centreY = y;
    object->properties().fill.type = std::int32_t(FillType::Solid);
    object->properties().fill.colour1 = 0xFF4080C0u;
    return object;
}

// The 200 x 120 size here is what the background test expects as scene->pixels and as the
// background's bounding rectangle, so changing it means changing those expectations too.
Document canvas(Argb background, CanvasBackground kind)
{
    Document document;
    document.canvas.settings.width = 200;
    document.canvas.settings.height = 120;
    document.canvas.settings.background = background;
    document.canvas.settings.setup.background = std::int32_t(kind);
    return document;
}

} // namespace

// The four objects sit at indices 0 to 3. The hidden one is dropped with no failure entry. The
// image whose file does not exist is reported with index 2 and its name. The surviving items keep
// document order around both.
TEST(VectorScene, HiddenObjectsAreLeftOutAndFailuresListed)
{
    Document document = canvas(0xFFFFFFFFu, CanvasBackground::White);
    document.objects.append(box("first", 50, 60));
    auto hidden = box("hidden", 100, 60);
    hidden->properties().hidden = 1;
    document.objects.append(std::move(hidden));
    auto missing = std::make_unique<ImageObject>();
    EXPECT_TRUE(missing->properties().name.setText(QStringLiteral("missing")));
    EXPECT_TRUE(missing->data().path.setText(testRoot() + QStringLiteral("/no/such.png")));
    document.objects.append(std::move(missing));
    document.objects.append(box("last", 150, 60));

    // Scale and export background take their defaults here; the reason is streamed so that a
    // failed describe shows why.
    const Result<Scene> scene = describeDocument(testPipeline(), document);
    ASSERT_TRUE(scene) << scene.reason().toStdString();
    ASSERT_EQ(scene->items.size(), 2u);
    EXPECT_EQ(scene->items[0].name, QStringLiteral("first"));
    EXPECT_EQ(scene->items[1].name, QStringLiteral("last"));
    ASSERT_EQ(scene->failures.size(), 1u);
    EXPECT_EQ(scene->failures[0].index, 2);
    EXPECT_EQ(scene->failures[0].name, QStringLiteral("missing"));
    EXPECT_TRUE(scene->failures[0].reason.contains(QStringLiteral("cannot load")));
}

TEST(VectorScene, TheBackgroundFollowsTheExportPicturesRules)
{
    // Each case pairs a canvas background with an export choice. A background is described only
    // when the canvas records a colour kind and the export asks for the canvas, so the last case
    // draws nothing even with an opaque colour.
    const struct {
        Argb colour;
        CanvasBackground kind;
        ExportBackground asked;
        bool drawn;
    } cases[] = {
        {0xFF336699u, CanvasBackground::Colour, ExportBackground::Canvas, true},
        {0xFF336699u, CanvasBackground::Colour, ExportBackground::Transparent, false},
        {0x00FFFFFFu, CanvasBackground::Transparent, ExportBackground::Canvas, false},
        // Recorded as transparent, whatever the colour says.
        {0xFF336699u, CanvasBackground::Transparent, ExportBackground::Canvas, false},
    };
    for (const auto& c : cases) {
        Document document = canvas(c.colour, c.kind);
        const Result<Scene> scene = describeDocument(testPipeline(), document, 1.0, c.asked);
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->pixels, QSizeF(200, 120));
        // ASSERT rather than EXPECT, because the lines below dereference background and it must
        // not be empty.
        ASSERT_EQ(scene->background.has_value(), c.drawn);
        if (!c.drawn)
            continue;
        EXPECT_EQ(scene->background->fill.kind, Paint::Kind::Solid);
        EXPECT_EQ(scene->background->fill.colour.rgba(), c.colour);
        EXPECT_EQ(scene->background->fillPath.boundingRect(), QRectF(0, 0, 200, 120));
    }
}

// The colours come out of the object's colour matrix exactly as its pixels do.
TEST(VectorScene, ColourAdjustmentsAreAppliedToTheColoursExactly)
{
    Document document = canvas(0xFFFFFFFFu, CanvasBackground::White);
    auto object = box("adjusted", 100, 60);
    ColourAdjust& c = object->properties().colour;
    c.brightness = 0.2f;
    c.saturation = 0.5f;
    c.hue = 40;
    c.tint = 0xB0FFD0A0u;
    object->data().outlineOn = 1;
    object->data().outlineColour = 0xFF202020u;
    object->data().outlineWidth = 4;
    document.objects.append(std::move(object));

    const Result<Scene> scene = describeDocument(testPipeline(), document);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->items.size(), 1u);
    const Item& item = scene->items[0];
    // Describing the document fills the object's cache, so the display image read here is the
    // rendering that the scene's colours are compared against.
    const auto* shape = static_cast<const VectorObject*>(document.objects.at(0));
    const QImage& display = shape->cache().display;
    ASSERT_FALSE(display.isNull());
    // The middle of the fill, and a point on the outline's middle line.
    const QPoint middle(display.width() / 2, display.height() / 2);
    // Exact rgba equality, not a near match, is what shows that the fill colour went through the
    // same colour adjustment as the pixels.
    EXPECT_EQ(item.fill.colour.rgba(), pixelAt(display, middle.x(), middle.y()));
    ASSERT_TRUE(item.stroke);
    // A point 10% along the stroke path lies on the outline's middle line. Flooring its
    // coordinates picks the pixel that contains it, and that pixel's colour must equal the stroke
    // colour.
    const QPointF edge = item.strokePath.pointAtPercent(0.1);
    EXPECT_EQ(item.stroke->colour.rgba(),
              pixelAt(display, int(std::floor(edge.x())), int(std::floor(edge.y()))));
}

// What a format without a blur draws: the engine's shadow picture, where the engine puts it.
TEST(VectorScene, AShadowCarriesItsPictureAndPlace)
{
    Document document = canvas(0xFFFFFFFFu, CanvasBackground::White);
    auto object = box("shadowed", 90, 50);
    object->properties().rotation = 30;
    ShadowSettings& s = object->properties().shadow;
    s.on = 1;
    s.colour = 0x80000000u;
    s.offsetX = 10;
    s.offsetY = 6;
    s.blurRadius = 4;
    document.objects.append(std::move(object));

    const Result<Scene> scene = describeDocument(testPipeline(), document);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->items.size(), 1u);
    ASSERT_TRUE(scene->items[0].shadow);
    const Shadow& shadow = *scene->items[0].shadow;
    const QImage& engine = document.objects.at(0)->cache().shadow;
    EXPECT_EQ(shadow.picture.size(), engine.size());
    EXPECT_EQ(shadow.pictureRect.size(), QSizeF(engine.size()));
    // The expected centre (100, 56) is the object's centre (90, 50) plus the shadow offset (10,
    // 6). The picture transform therefore already includes the offset, even with the 30 degree
    // rotation applied.
    const QPointF centre = shadow.pictureTransform.map(shadow.pictureRect.center());
    EXPECT_NEAR(centre.x(), 100, 1e-3);
    EXPECT_NEAR(centre.y(), 56, 1e-3);
    EXPECT_EQ(shadow.offset, QPointF(10, 6));
    EXPECT_EQ(shadow.colour.rgba(), 0x80000000u);
    // The deviation must be the one shadowDeviation gives for the blur radius of 4, and it is
    // checked to be positive so that this radius does produce a blur.
    EXPECT_NEAR(shadow.deviation, shadowDeviation(4), 1e-9);
    EXPECT_GT(shadow.deviation, 0);
}

// Pictures are drawn at the pictures' scale and still cover what the canvas's pixels show.
TEST(VectorScene, PicturesAreDrawnAtTheirScaleInTheSamePlace)
{
    QRectF placed[2];
    QSize pixels[2];
    const double scales[2] = {1.0, 3.0};
    // Each pass builds the same blurred object and describes it at scale 1 and then 3. The blur
    // filter makes the item a picture instead of a vector item.
    for (int i = 0; i < 2; ++i) {
        Document document = canvas(0xFFFFFFFFu, CanvasBackground::White);
        auto object = box("blurred", 100, 60);
        FilterItem* blur = object->changeFilters().findOrAdd(FilterType::Blur);
        ASSERT_TRUE(blur);
        const float radius = 2;
        // memcpy writes the float's bytes into the filter's parameter block whatever that
        // pointer's type is, with no cast.
        std::memcpy(blur->parameters(), &radius, sizeof radius);
        document.objects.append(std::move(object));
        const Result<Scene> scene = describeDocument(testPipeline(), document, scales[i]);
        ASSERT_TRUE(scene);
        ASSERT_EQ(scene->items.size(), 1u);
        ASSERT_EQ(scene->items[0].kind, Item::Kind::Picture);
        // Mapping the image rectangle through the item's transform gives where the picture lands
        // on the canvas, independent of how many pixels the picture holds.
        placed[i] = scene->items[0].transform.mapRect(scene->items[0].imageRect);
        pixels[i] = scene->items[0].image.size();
    }
    EXPECT_NEAR(placed[1].center().x(), placed[0].center().x(), 1e-6);
    EXPECT_NEAR(placed[1].center().y(), placed[0].center().y(), 1e-6);
    // Placement must agree to within one unit of width while the pixel count triples, with 3
    // pixels of slack for rounding. For example, a picture 90 pixels wide at scale 1 should be 267
    // to 273 wide at scale 3.
    EXPECT_NEAR(placed[1].width(), placed[0].width(), 1.0);
    EXPECT_NEAR(pixels[1].width(), 3 * pixels[0].width(), 3);
    EXPECT_NEAR(pixels[1].height(), 3 * pixels[0].height(), 3);
}
