/*
 * Checks the pure view arithmetic behind the editor: zoom stepping and fitting, scroll ranges,
 * mapping between screen and document coordinates, the status line from describePosition, and
 * ruler step choice. A ViewTransform holds only a zoom and an integer scroll, so each test sets
 * those and compares the results with hand-worked numbers. canvasOf starts from the default canvas
 * settings and overrides only size, unit and resolution.
 */
#include "editor/view/InfoText.h"
#include "editor/view/Rulers.h"
#include "editor/view/ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

using namespace editor;

namespace {

// Applies zoomStep repeatedly from the start value and records every result, so the clamped ends
// show up as repeats.
std::vector<float> ladder(float start, float factor, int steps)
{
    std::vector<float> zooms;
    float zoom = start;
    for (int i = 0; i < steps; ++i)
        zooms.push_back(zoom = zoomStep(zoom, factor));
    return zooms;
}

CanvasSettings canvasOf(int width, int height, CanvasUnit unit = CanvasUnit::Pixels,
                        double resolution = 72)
{
    CanvasSettings canvas = defaultCanvasSettings();
    canvas.width = width;
    canvas.height = height;
    canvas.setup.unit = std::int32_t(unit);
    canvas.setup.resolution = resolution;
    return canvas;
}

} // namespace

TEST(ViewMath, ZoomLaddersFromOneStopAtTheClamps)
{
    // From 1 the stops go 1.5, 2, 3, 4, 6, 8, and stepping out goes down to 0.125. Further steps
    // stay at the clamp.
    EXPECT_EQ(ladder(1.0f, kZoomInFactor, 8), (std::vector<float>{1.5f, 2, 3, 4, 6, 8, 8, 8}));
    EXPECT_EQ(ladder(1.0f, kZoomOutFactor, 8),
              (std::vector<float>{0.75f, 0.5f, 0.375f, 0.25f, 0.1875f, 0.125f, 0.125f, 0.125f}));
}

TEST(ViewMath, FitIsUnclampedAndTheNextStepSnapsBackIntoTheLadder)
{
    // 0.388 is below the plain width ratio 800 / 2000 = 0.4. The second fit, 58.2, lies far
    // outside the 0.125 to 8 ladder, which shows that fitting is not clamped.
    const float wide = fitZoom(QSize(800, 600), QSize(2000, 1000));
    EXPECT_NEAR(wide, 0.388f, 1e-6);
    EXPECT_EQ(zoomStep(wide, kZoomInFactor), 0.5f);

    const float tiny = fitZoom(QSize(800, 600), QSize(10, 10));
    EXPECT_NEAR(tiny, 58.2f, 1e-4);
    EXPECT_EQ(zoomStep(tiny, kZoomOutFactor), 8.0f);
}

TEST(ViewMath, ScrollRangesCoverTheCanvasAndAFewPixelsMore)
{
    // The first value is 1200 plus two screen pixels in document units: 2 at zoom 1, 1 at zoom 2,
    // 16 at zoom 0.125. The second value is 800 divided by the zoom.
    EXPECT_EQ(scrollRange(1200, 800, 1.0f), (ScrollRange{1202, 800}));
    EXPECT_EQ(scrollRange(1200, 800, 2.0f), (ScrollRange{1201, 400}));
    EXPECT_EQ(scrollRange(1200, 800, 0.125f), (ScrollRange{1216, 6400}));
}

TEST(ViewMath, ScreenAndDocumentCoordinatesAreInverse)
{
    ViewTransform view;
    view.setZoom(2.0f);
    view.setScroll(QPoint(30, 40));
    // Document = scroll + screen / zoom: 30 + 100 / 2 = 80 and 40 + 50 / 2 = 65.
    EXPECT_EQ(view.toDocument(QPointF(100, 50)), QPointF(80, 65));
    EXPECT_EQ(view.toScreen(QPointF(80, 65)), QPointF(100, 50));
    EXPECT_EQ(view.documentToScreen().map(QPointF(80, 65)), QPointF(100, 50));
}

TEST(ViewMath, AnAnchoredZoomKeepsTheDocumentPointUnderTheAnchor)
{
    ViewTransform view;
    view.setZoom(2.0f);
    view.setScroll(QPoint(30, 40));
    const QPointF anchor(100, 50); // document (80, 65)
    for (const float zoom : {3.0f, 8.0f, 1.0f, 0.125f}) {
        ViewTransform after = view;
        after.setZoom(zoom);
        after.setScroll(view.anchoredScroll(zoom, anchor));
        // Whole scroll steps: the point may drift by up to half a document pixel.
        const QPointF drift = after.toDocument(anchor) - QPointF(80, 65);
        EXPECT_LE(std::abs(drift.x()), 0.5) << zoom;
        EXPECT_LE(std::abs(drift.y()), 0.5) << zoom;
    }
    // At zoom 4 the anchor keeps document (80, 65) under it: 80 - 100 / 4 = 55 and 65 - 50 / 4 =
    // 52.5, which becomes 53.
    EXPECT_EQ(view.anchoredScroll(4.0f, anchor), QPoint(55, 53));
}

TEST(ViewMath, InfoTextInEveryUnit)
{
    ViewTransform view;
    view.setZoom(2.0f);
    view.setScroll(QPoint(30, 40));
    const QPoint pointer(100, 50); // document (80, 65)
    struct Case {
        CanvasUnit unit;
        const char* expected;
    };
    const Case cases[] = {
        {CanvasUnit::Pixels, "Zoom: 200%, Canvas: 600x300 (px), X: 80, Y: 65"},
        {CanvasUnit::Inches, "Zoom: 200%, Canvas: 2x1 (in), X: 0.27, Y: 0.22"},
        {CanvasUnit::Centimetres, "Zoom: 200%, Canvas: 5x2 (cm), X: 0.68, Y: 0.55"},
        {CanvasUnit::Millimetres, "Zoom: 200%, Canvas: 50x25 (mm), X: 6.77, Y: 5.50"},
    };
    // At 300 dpi the 600 x 300 canvas is 2 x 1 in, 5 x 2 cm and 50 x 25 mm, so the canvas size
    // drops its fraction. Positions keep two decimals: 80 / 300 in = 0.27 and 65 / 300 in = 0.22.
    for (const Case& c : cases)
        EXPECT_EQ(describePosition(view, pointer, canvasOf(600, 300, c.unit, 300)), c.expected);
}

TEST(ViewMath, ADamagedUnitOrResolutionFallsBackToPixels)
{
    ViewTransform view;
    // Inches with resolution 0, or a unit value outside the enum, both fall back to pixels.
    for (const auto& canvas : {canvasOf(100, 100, CanvasUnit::Inches, 0),
                               canvasOf(100, 100, static_cast<CanvasUnit>(9), 300)})
        EXPECT_EQ(describePosition(view, QPoint(10, 20), canvas),
                  "Zoom: 100%, Canvas: 100x100 (px), X: 10, Y: 20");
}

TEST(ViewMath, RulerStepsFollowTheZoom)
{
    struct Case {
        float zoom;
        double step;
        int subdivisions;
    };
    // The step times the zoom gives on-screen spacing of 100, 125, 80, 75, 100 and 150 pixels.
    // Only zoom 3 uses 5 subdivisions.
    for (const Case c : {Case{1.0f, 100, 10}, Case{0.125f, 1000, 10}, Case{4.0f, 20, 10},
                         Case{0.75f, 100, 10}, Case{0.5f, 200, 10}, Case{3.0f, 50, 5}}) {
        ViewTransform view;
        view.setZoom(c.zoom);
        const RulerAxis axis = rulerAxis(view, canvasOf(1200, 1200), false);
        EXPECT_DOUBLE_EQ(axis.step.step, c.step) << c.zoom;
        EXPECT_EQ(axis.step.subdivisions, c.subdivisions) << c.zoom;
        EXPECT_DOUBLE_EQ(axis.stepPixels, c.step * c.zoom) << c.zoom;
    }
}

TEST(ViewMath, TheFirstRulerLabelIsTheFirstStepAtOrAfterTheScroll)
{
    ViewTransform view;
    view.setScroll(QPoint(250, 0));
    const RulerAxis axis = rulerAxis(view, canvasOf(1200, 1200), false);
    // At zoom 1 with step 100 and scroll 250, the first label is 300, drawn (300 - 250) x 1 = 50
    // pixels in.
    EXPECT_DOUBLE_EQ(axis.firstValue, 300);
    EXPECT_DOUBLE_EQ(axis.firstOffset, 50);
}
