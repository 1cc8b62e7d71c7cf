/*
 * Renders small extruded scenes through renderExtrusion and drawExtrusionPreview and checks the
 * pixels they leave. Scene keeps an object's 3D, fill and outline settings, packs them into an
 * ExtrusionSource and renders into a fresh bitmap. resources() hands every render the same static
 * OffscreenRenderer and TextureCache, so context capacity and loaded textures carry over between
 * renders in one process. Tests then count pixels or compare single colour channels to tell faces,
 * walls, highlights and textures apart.
 */
#include "threed/ExtrusionPreview.h"
#include "threed/ExtrusionRenderer.h"
#include "threed/LibraryPreload.h"
#include "threed/OffscreenRenderer.h"
#include "threed/TextureCache.h"

#include "document/VectorObject.h"
#include "gfx/Bitmap.h"

#include "render/RenderTestSupport.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainterPath>

#include <cmath>
#include <cstring>

using namespace threed;

namespace {

// The context and textures every render of this program shares, as an engine would own them.
ExtrusionResources resources()
{
    // Function statics are made on the first call and live until the program ends, so their state
    // reflects every earlier render in the same process.
    static OffscreenRenderer context;
    static TextureCache textures;
    return {context, textures};
}

int alpha(std::uint32_t p)
{
    return channel(p, 24);
}
int red(std::uint32_t p)
{
    return channel(p, 16);
}
int green(std::uint32_t p)
{
    return channel(p, 8);
}
int blue(std::uint32_t p)
{
    return channel(p, 0);
}

// Appends one closed four-corner figure to the given path and returns it. Nesting calls builds an
// outline with holes: rectangle(outer, rectangle(inner)) holds the inner figure first, then the
// outer one.
gfx::Path rectangle(QRectF r, gfx::Path path = {})
{
    path.addPoint(r.topLeft(), gfx::Start);
    path.addPoint(r.topRight(), gfx::Line);
    path.addPoint(r.bottomRight(), gfx::Line);
    path.addPoint(r.bottomLeft(), gfx::Line | gfx::CloseFlag);
    return path;
}

// A solid-filled object with the 3D defaults, and what a render of it gives.
struct Scene {
    Object3DSettings settings{};
    FillSettings fill{};
    // A strong blue, so tests can tell the fill from red side colours by comparing blue with red.
    QBrush brush{QColor(40, 60, 200)};
    bool hasFill = true;
    gfx::Path outline;
    // With the outline off and zero wide by default, only the fill and walls are drawn.
    bool outlineOn = false;
    Argb outlineColour = 0xFFFF0000;
    float outlineWidth = 0;

    // resetObject3DSettings fills in the defaults first, so enabled and fill.type set after it
    // override them for every Scene.
    Scene()
    {
        resetObject3DSettings(settings);
        settings.enabled = 1;
        fill.type = 1;
    }

    // Each call makes a new w x h bitmap. With ok given, success goes there and a failure is not
    // reported. Without it, a failed render fails the calling test and prints its reason.
    QImage render(int w, int h, bool* ok = nullptr) const
    {
        QImage bitmap = gfx::createBitmap(w, h);
        const ExtrusionSource source{
            .settings = settings,
            .fill = fill,
            .buildFillBrush = [this]() -> Result<const QBrush*> {
                // A successful Result that holds a null brush stands for an object without fill.
                return hasFill ? &brush : nullptr;
            },
            .outline = outline,
            .outlineOn = outlineOn,
            .outlineColour = outlineColour,
            .outlineWidth = outlineWidth,
        };
        const Outcome rendered = renderExtrusion(source, bitmap, resources());
        if (ok)
            *ok = rendered.ok();
        else
            EXPECT_TRUE(rendered) << rendered.reason().toStdString();
        return bitmap;
    }
};

// Any alpha above zero counts, so the partly covered smoothed border is included.
int coveredPixels(const QImage& bitmap)
{
    int n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            n += alpha(pixelAt(bitmap, x, y)) > 0;
    return n;
}

TEST(ExtrusionRender, FacingPerspectiveShowsHoleWallsButNotOuterWalls)
{
    Scene scene;
    // Turn and tilt at zero face the object straight on, with the default view angle kept.
    scene.settings.turn = scene.settings.tilt = 0;
    scene.settings.sideColourOn = 1;
    scene.settings.sideColour = 0x0000FF; // red
    // The 60-wide hole at 70..130 lies inside the 160-wide frame at 20..180.
    scene.outline = rectangle({20, 20, 160, 160}, rectangle({70, 70, 60, 60}));
    const QImage image = scene.render(200, 200);

    // The face is blue, lit; the frame's outer border stays clean.
    const std::uint32_t face = pixelAt(image, 40, 100);
    EXPECT_EQ(alpha(face), 255);
    EXPECT_GT(blue(face), red(face));
    // Both points lie outside the frame's outer edge at 20.
    EXPECT_EQ(alpha(pixelAt(image, 5, 100)), 0);
    EXPECT_EQ(alpha(pixelAt(image, 100, 3)), 0);
    // Through the hole the red walls are seen, the middle stays open.
    const std::uint32_t wall = pixelAt(image, 100, 72);
    EXPECT_EQ(alpha(wall), 255);
    EXPECT_GT(red(wall), blue(wall));
    EXPECT_EQ(alpha(pixelAt(image, 100, 100)), 0);
}

TEST(ExtrusionRender, AlphaCarriesTheCoverage)
{
    Scene scene;
    QPainterPath disc;
    disc.addEllipse(QPointF(100, 100), 70, 70);
    scene.outline = gfx::Path::fromPainterPath(disc, gfx::FillMode::Alternate);
    const QImage image = scene.render(200, 200);
    int partial = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int a = alpha(pixelAt(image, x, y));
            partial += a > 0 && a < 255;
        }
    // A disc of radius 70 has a border of roughly 440 pixels, so more than 50 partial alphas show
    // smoothing rather than a hard edge.
    EXPECT_GT(partial, 50); // smoothed border
    EXPECT_EQ(alpha(pixelAt(image, 100, 100)), 255);
    EXPECT_EQ(alpha(pixelAt(image, 1, 1)), 0);
    EXPECT_EQ(alpha(pixelAt(image, 198, 198)), 0);
}

TEST(ExtrusionRender, TurnedAroundShowsTheBackFace)
{
    Scene scene;
    // A half turn with parallel view shows the back face squarely, and its colour must still come
    // from the fill.
    scene.settings.turn = 180;
    scene.settings.tilt = 0;
    scene.settings.viewAngle = 0;
    scene.settings.sideColourOn = 1;
    scene.settings.sideColour = 0x0000FF;
    scene.outline = rectangle({20, 20, 160, 80});
    const QImage image = scene.render(200, 120);
    const std::uint32_t middle = pixelAt(image, 100, 60);
    EXPECT_EQ(alpha(middle), 255);
    EXPECT_GT(blue(middle), red(middle)); // the fill, not the red sides
}

TEST(ExtrusionRender, NoFillDrawsNothingNotEvenTheOutline)
{
    Scene scene;
    scene.hasFill = false;
    scene.outlineOn = true;
    scene.outlineWidth = 4;
    scene.outline = rectangle({20, 20, 160, 80});
    // Passing ok keeps render from expecting success, so the result is checked here: no fill is a
    // success that draws nothing.
    bool ok = false;
    const QImage image = scene.render(200, 120, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(coveredPixels(image), 0);
}

TEST(ExtrusionRender, NoContextIsAFailureWithItsReason)
{
    // No context can be made for a render without pixels.
    Scene scene;
    scene.outline = rectangle({2, 2, 60, 6});
    // A null image has no pixels to render into.
    QImage nothing;
    const QBrush brush(Qt::blue);
    const ExtrusionSource source{
        .settings = scene.settings,
        .fill = scene.fill,
        .buildFillBrush = [&brush]() -> Result<const QBrush*> { return &brush; },
        .outline = scene.outline,
    };
    const Outcome rendered = renderExtrusion(source, nothing, resources());
    EXPECT_FALSE(rendered);
    EXPECT_TRUE(rendered.reason().contains(QStringLiteral("context")))
        << rendered.reason().toStdString();
    // A render that fits works again afterwards.
    EXPECT_GT(coveredPixels(scene.render(200, 120)), 0);
}

TEST(ExtrusionRender, ShininessZeroGivesNoHighlight)
{
    // A dark blue slab turned 45 degrees, lit so that its left wall mirrors the light toward
    // the viewer; only the highlight can bring red or green into the picture.
    Scene scene;
    scene.brush = QBrush(QColor(0, 0, 110));
    scene.settings.turn = 45;
    scene.settings.tilt = 0;
    scene.settings.lightHorizontal = -135;
    scene.settings.lightVertical = 0;
    scene.settings.lightIntensity = 0;
    scene.outline = rectangle({20, 20, 160, 80});
    // Takes the largest value of one channel over fully covered pixels only, so border pixels
    // blended with the transparent background do not count.
    auto brightest = [](const QImage& image, int (*channelOf)(std::uint32_t)) {
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (alpha(pixelAt(image, x, y)) == 255)
                    best = std::max(best, channelOf(pixelAt(image, x, y)));
        return best;
    };
    // Each check runs with perspective (45) and with a parallel view (0).
    for (float view : {45.0f, 0.0f}) {
        scene.settings.viewAngle = view;
        scene.settings.lightColour = 0xFFFFFF;
        scene.settings.shininess = 0;
        // The brush has no red and lightIntensity is 0, so any red above 10 could only come from a
        // highlight.
        EXPECT_LT(brightest(scene.render(200, 120), red), 10) << view;
        scene.settings.shininess = 50;
        EXPECT_GT(brightest(scene.render(200, 120), red), 60) << view;
        // A green light gives a green highlight, so red stays low while green rises above 60.
        scene.settings.lightColour = 0x00FF00; // a green highlight
        const QImage green = scene.render(200, 120);
        EXPECT_LT(brightest(green, red), 10) << view;
        // Written as ::green because the local image named green hides the channel function.
        EXPECT_GT(brightest(green, ::green), 60) << view;
    }
}

TEST(ExtrusionRender, DepthZeroGivesWallsOfNoHeight)
{
    Scene scene;
    scene.settings.depth = 0;
    scene.settings.turn = 50;
    scene.settings.tilt = 30;
    scene.settings.sideColourOn = 1;
    scene.settings.sideColour = 0x0000FF;
    scene.outline = rectangle({20, 20, 160, 80});
    const QImage image = scene.render(200, 120);
    int redPixels = 0, facePixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t p = pixelAt(image, x, y);
            if (alpha(p) == 255)
                ++facePixels;
            if (alpha(p) > 128 && red(p) > blue(p) + 40)
                ++redPixels;
        }
    // The 160 x 80 rectangle has 12800 pixels before projection; more than 2500 fully covered ones
    // shows the face is still drawn.
    EXPECT_GT(facePixels, 2500);
    // Walls of no height add nothing but a tint in the face's smoothed border.
    EXPECT_LT(redPixels, facePixels / 50);
}

TEST(ExtrusionRender, SideTextureShowsOnTheWallsAndAMissingOneIsTransparent)
{
    const QString folder = testRoot() + QStringLiteral("/threed");
    QDir().mkpath(folder);
    const QString texture = folder + QStringLiteral("/stripes.png");
    // A solid green 16 x 16 picture, so any green on the walls comes from the texture.
    writeTestFile(texture, pngBytes(16, 16, QColor(0, 220, 0)));

    Scene scene;
    scene.settings.viewAngle = 0;
    scene.settings.turn = 0;
    scene.settings.tilt = 60; // looking down onto the top wall
    scene.settings.depth = 60;
    scene.settings.sideTextureOn = 1;
    (void)scene.settings.texturePath.setText(texture);
    scene.outline = rectangle({20, 20, 160, 80});
    const QImage image = scene.render(200, 120);
    int greenPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t p = pixelAt(image, x, y);
            greenPixels += alpha(p) == 255 && green(p) > blue(p) + 40;
        }
    // With a tilt of 60 and a depth of 60 the top wall is large, so 1000 green pixels confirm the
    // texture is applied there.
    EXPECT_GT(greenPixels, 1000);

    (void)scene.settings.texturePath.setText(folder + QStringLiteral("/missing.png"));
    const QImage bare = scene.render(200, 120);
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            EXPECT_FALSE(alpha(pixelAt(bare, x, y)) == 255 && green(pixelAt(bare, x, y)) > 150);
}

TEST(ExtrusionRender, PictureFillCoversTheFaceOnceOrTiledByItsWidth)
{
    const QString folder = testRoot() + QStringLiteral("/threed");
    QDir().mkpath(folder);
    const QString halves = folder + QStringLiteral("/halves.png");
    QImage picture(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, x < 8 ? 0xFFFF0000u : 0xFF00C000u);
    ASSERT_TRUE(picture.save(halves));

    Scene scene;
    scene.settings.viewAngle = 0;
    scene.settings.turn = scene.settings.tilt = 0;
    scene.settings.lightHorizontal = scene.settings.lightVertical = 0;
    scene.settings.shininess = 0; // a head-on light would mirror white off the whole face
    scene.fill.type = 4;
    (void)scene.fill.picturePath.setText(halves);
    // The outline covers the whole 256 x 64 bitmap, so the picture spans the full width.
    scene.outline = rectangle({0, 0, 256, 64});
    // Red changes to green once across the stretched picture, every 8 pixels across the tiles.
    auto changes = [](const QImage& image) {
        int count = 0;
        bool wasRed = red(pixelAt(image, 4, 32)) > green(pixelAt(image, 4, 32));
        for (int x = 5; x < 252; ++x) {
            const bool isRed = red(pixelAt(image, x, 32)) > green(pixelAt(image, x, 32));
            count += isRed != wasRed;
            wasRed = isRed;
        }
        return count;
    };
    const QImage stretched = scene.render(256, 64);
    EXPECT_GT(red(pixelAt(stretched, 60, 32)), green(pixelAt(stretched, 60, 32)));
    EXPECT_GT(green(pixelAt(stretched, 200, 32)), red(pixelAt(stretched, 200, 32)));
    EXPECT_EQ(changes(stretched), 1);
    scene.fill.pictureTiled = 1;
    EXPECT_GE(changes(scene.render(256, 64)), 25);
}

TEST(ExtrusionRender, ContextGrowsOnlyForLargerRenders)
{
    OffscreenRenderer& renderer = resources().context;
    Scene scene;
    scene.outline = rectangle({10, 10, 40, 40});
    scene.render(300, 200);
    // The number of contexts after the first render; later renders are compared against it.
    const int created = renderer.contextsCreated();
    EXPECT_GE(renderer.capacityWidth(), 300);
    EXPECT_GE(renderer.capacityHeight(), 200);
    const int capacity = renderer.capacityWidth();
    scene.render(60, 60);
    // Anything up to the current capacity, smaller or exactly equal, must reuse the context.
    scene.render(capacity, 200);
    EXPECT_EQ(renderer.contextsCreated(), created);
    // One pixel wider forces a new context. Both sides are sized from this request times 3/2, not
    // from the old capacity: for example, capacity 450 gives a width of 451 * 3 / 2 = 676 and a
    // height of 100 * 3 / 2 = 150, below the earlier 200.
    scene.render(capacity + 1, 100);
    EXPECT_EQ(renderer.contextsCreated(), created + 1);
    EXPECT_EQ(renderer.capacityWidth(), (capacity + 1) * 3 / 2);
    EXPECT_EQ(renderer.capacityHeight(), 150);
}

} // namespace

TEST(ExtrusionRender, OutlinesThatCrossThemselvesTooOftenAreRefused)
{
    // 601 edges that all cross one another: the tessellator would take many seconds.
    Scene scene;
    for (int i = 0; i < 601; ++i) {
        // Each step goes 300/601 of a turn. Since 300 and 601 share no factor, the 601 points are
        // all different, and every edge spans almost half the circle, so nearly every edge crosses
        // every other.
        const double a = 2 * 3.141592653589793 * i * 300 / 601;
        scene.outline.addPoint({200 + 190 * std::cos(a), 200 + 190 * std::sin(a)},
                               i == 0 ? gfx::Start : gfx::Line);
    }
    scene.outline.closeFigure();
    QImage bitmap = gfx::createBitmap(400, 400);
    const ExtrusionSource source{
        .settings = scene.settings,
        .fill = scene.fill,
        .buildFillBrush = [&]() -> Result<const QBrush*> { return &scene.brush; },
        .outline = scene.outline,
    };
    const Outcome rendered = renderExtrusion(source, bitmap, resources());
    // The render is refused, with a reason naming the crossings, rather than handed to the
    // tessellator.
    EXPECT_FALSE(rendered);
    EXPECT_TRUE(rendered.reason().contains(QLatin1String("cross")))
        << rendered.reason().toStdString();
}

TEST(ExtrusionRender, ARenderWhileTheLibrariesPreloadWaitsForThemAndDrawsTheSame)
{
    // Each test runs in a process of its own, so the preload is the first to open them here.
    Scene scene;
    scene.settings.turn = 30;
    scene.outline = rectangle({20, 20, 160, 80});
    QImage during;
    {
        // The preload lives only in this block, so the render below runs while it is active.
        const LibraryPreload preload;
        during = scene.render(200, 120);
    }
    EXPECT_GT(coveredPixels(during), 0);
    // A render after the preload must match the one made during it pixel for pixel.
    EXPECT_EQ(scene.render(200, 120), during);
}

TEST(ExtrusionPreview, LooksLikeTheGlRender)
{
    // A frame with a round hole, drawn both ways: the preview is within a few levels of the
    // render on average and covers the same pixels but for a seam of smoothing.
    QPainterPath round;
    round.addEllipse(QRectF(80, 50, 70, 50));
    const gfx::Path frame = rectangle({20, 20, 200, 110});
    gfx::Path outline = frame;
    // Each polygon of the ellipse is appended as one more figure, closed on its last point, so it
    // becomes a hole in the frame.
    for (const QPolygonF& hole : round.toSubpathPolygons())
        for (int i = 0; i < hole.size(); ++i)
            outline.addPoint(hole[i], i == 0                 ? gfx::Start
                                      : i + 1 < hole.size() ? gfx::Line
                                                            : gfx::Line | gfx::CloseFlag);
    const struct {
        const char* name;
        float viewAngle, turn, tilt;
        bool sideColour, outlineOn;
    } cases[] = {
        {"defaults", 45, 15, 15, false, false},       {"parallel", 0, -25, 10, false, false},
        {"turned around", 45, 180, 10, false, false}, {"red walls", 60, 30, -20, true, false},
        {"outlined", 45, -15, 15, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.outline = outline;
        scene.settings.viewAngle = c.viewAngle;
        scene.settings.turn = c.turn;
        scene.settings.tilt = c.tilt;
        scene.settings.sideColourOn = c.sideColour;
        scene.settings.sideColour = 0x0000FF;
        scene.outlineOn = c.outlineOn;
        scene.outlineWidth = 2;
        const QImage rendered =
            scene.render(240, 150).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage preview = gfx::createBitmap(240, 150);
        const ExtrusionSource source{
            .settings = scene.settings,
            .fill = scene.fill,
            .buildFillBrush = [&scene]() -> Result<const QBrush*> { return &scene.brush; },
            .outline = scene.outline,
            .outlineOn = scene.outlineOn,
            .outlineColour = scene.outlineColour,
            .outlineWidth = scene.outlineWidth,
        };
        ASSERT_TRUE(drawExtrusionPreview(source, preview, resources().textures));
        preview = preview.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        double total = 0;
        int covered = 0, disagree = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 240; ++x) {
                const QRgb a = rendered.pixel(x, y), b = preview.pixel(x, y);
                total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                covered += qAlpha(a) > 127;
                disagree += (qAlpha(a) > 127) != (qAlpha(b) > 127);
            }
        EXPECT_GT(covered, 8000);
        // The absolute per-channel difference, averaged over all 240 * 150 * 4 channel values,
        // must stay under 3 levels.
        EXPECT_LT(total / (240 * 150 * 4), 3.0);
        // Pixels where only one image is more than half covered must be fewer than 1 in 25 of the
        // rendered covered pixels.
        EXPECT_LT(disagree, covered / 25);
    }
}
