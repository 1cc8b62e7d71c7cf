/*
 * Checks each editing tool by calling its press, drag and release handlers directly on a
 * ShapeDocument, without any window. Each call carries a document point and a zoom. Several cases
 * repeat a pixel threshold at zoom 2, where one document pixel covers two screen pixels. The line
 * and freehand tools build a figure in the document's drawing slot and finish it into the figure
 * list. The shape, vertex and select tools change figures, and the tests check which of their
 * actions leave an undo step.
 */
#include "shapeeditor/ShapeDocument.h"
#include "shapeeditor/tools/AddVertexTool.h"
#include "shapeeditor/tools/DeleteVertexTool.h"
#include "shapeeditor/tools/FreehandTool.h"
#include "shapeeditor/tools/LineTool.h"
#include "shapeeditor/tools/SelectTool.h"
#include "shapeeditor/tools/ShapeTool.h"

#include <gtest/gtest.h>

using namespace shapeeditor;

namespace {

// A press and release at one point, with no drag in between.
void click(Tool& tool, ShapeDocument& document, QPointF point, float zoom = 1.0f)
{
    tool.press(document, {point, zoom});
    tool.release(document, {point, zoom});
}

// One press, a single drag step to the end point, and a release there.
void dragShape(ShapeTool& tool, ShapeDocument& document, QPointF from, QPointF to,
               float zoom = 1.0f)
{
    tool.press(document, {from, zoom});
    tool.drag(document, {to, zoom});
    tool.release(document, {to, zoom});
}

} // namespace

TEST(LineToolTest, UnclosedTwoClickLineStaysOpenAndUnfilled)
{
    ShapeDocument document;
    LineTool tool(LineTool::Kind::Line);
    click(tool, document, {10, 10});
    click(tool, document, {100, 10});
    // Two clicks make a one-segment figure that stays open: no path byte carries the close flag.
    ASSERT_EQ(document.figures().size(), 1u);
    const Figure& figure = document.figures()[0];
    EXPECT_FALSE(figure.closed);
    EXPECT_EQ(figure.points.size(), 2u);
    EXPECT_TRUE(document.combined().hasOpenFigures());
    for (std::uint8_t type : document.combined().types())
        EXPECT_EQ(type & gfx::CloseFlag, 0);
}

TEST(LineToolTest, ClickOnTheFirstPointOfTheDrawingFigureIsIgnored)
{
    ShapeDocument document;
    LineTool tool(LineTool::Kind::Line);
    click(tool, document, {10, 10});
    // 3 screen pixels at zoom 2 is 1.5 document pixels.
    click(tool, document, {11.5, 10}, 2.0f);
    // The second click lands within closing distance of the only point, so it is dropped: one
    // point remains, still in the drawing slot.
    EXPECT_TRUE(document.figures().empty());
    EXPECT_EQ(document.drawing().points.size(), 1u);
}

TEST(LineToolTest, BezierFigureClosesWithACurveOnItsFirstPoint)
{
    ShapeDocument document;
    LineTool tool(LineTool::Kind::Bezier);
    for (QPointF point : {QPointF(10, 10), QPointF(100, 10), QPointF(100, 100)})
        click(tool, document, point);
    // (12, 11) is about 2.2 pixels from (10, 10), close enough to close. The closing segment is a
    // Bezier that ends exactly on the first point, and drawing ends.
    click(tool, document, {12, 11});
    ASSERT_EQ(document.figures().size(), 1u);
    const Figure& figure = document.figures()[0];
    EXPECT_TRUE(figure.closed);
    ASSERT_EQ(figure.segments.size(), 3u);
    EXPECT_EQ(figure.segments.back().kind, gfx::Bezier);
    EXPECT_EQ(figure.points.back(), QPointF(10, 10));
    EXPECT_EQ(document.current(), ShapeDocument::Current::None);
    EXPECT_FALSE(document.combined().hasOpenFigures());
}

TEST(LineToolTest, BezierSegmentsMeetSmoothly)
{
    ShapeDocument document;
    LineTool tool(LineTool::Kind::Bezier);
    for (QPointF point : {QPointF(0, 0), QPointF(60, 0), QPointF(60, 60)})
        click(tool, document, point);
    const auto& p = document.figures()[0].points;
    // A start point plus two cubic segments of three points each: 1 + 3 + 3 = 7.
    ASSERT_EQ(p.size(), 7u);
    // The control points either side of the shared point (60, 0) lie on one line through it.
    const QPointF in = p[3] - p[2], out = p[4] - p[3];
    // A zero cross product means the two control arms are collinear; a positive dot product means
    // they point the same way, so there is no kink at (60, 0).
    EXPECT_NEAR(in.x() * out.y() - in.y() * out.x(), 0.0, 1e-9);
    EXPECT_GT(in.x() * out.x() + in.y() * out.y(), 0.0);
}

TEST(LineToolTest, ContinuingFromTheFirstPointReversesTheFigure)
{
    ShapeDocument document;
    LineTool tool(LineTool::Kind::Line);
    click(tool, document, {10, 10});
    click(tool, document, {100, 10});
    click(tool, document, {100, 100});
    // clearCurrent ends drawing without closing, leaving the three-point figure open.
    document.clearCurrent();
    click(tool, document, {11, 11}); // picks up the open end at (10, 10)
    click(tool, document, {10, 200});
    ASSERT_EQ(document.figures().size(), 1u);
    // The figure was reversed so that (10, 10) became its last point, and the new point was
    // appended after it.
    const std::vector<QPointF> expected{{100, 100}, {100, 10}, {10, 10}, {10, 200}};
    EXPECT_EQ(document.figures()[0].points, expected);
}

TEST(ShapeToolTest, DragsWithinTheThresholdMakeNothing)
{
    for (QPointF to : {QPointF(103, 140), QPointF(140, 105), QPointF(102.5, 120)}) {
        ShapeDocument document;
        ShapeTool tool(ToolMode::Rectangle, 0);
        // At zoom 2 the third drag is 5 screen pixels wide: not above the threshold.
        dragShape(tool, document, {100, 100}, to, to.x() == 102.5 ? 2.0f : 1.0f);
        EXPECT_TRUE(document.figures().empty()) << to.x() << ", " << to.y();
        EXPECT_FALSE(document.canUndo());
    }
}

TEST(ShapeToolTest, FourSidedPolygonSitsAQuarterIntoItsBox)
{
    ShapeDocument document;
    ShapeTool tool(ToolMode::Polygon, 4);
    // The centre is the press point plus a quarter of the drag, (125, 125), and the radius is half
    // the drag, 50. The corners go round from angle 0, so (75, 125) lies outside the dragged box.
    dragShape(tool, document, {100, 100}, {200, 200});
    ASSERT_EQ(document.figures().size(), 1u);
    const Figure& figure = document.figures()[0];
    EXPECT_TRUE(figure.closed);
    EXPECT_TRUE(figure.selected);
    const QPointF expected[] = {{175, 125}, {125, 175}, {75, 125}, {125, 75}};
    ASSERT_EQ(figure.points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(figure.points[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(figure.points[i].y(), expected[i].y(), 1e-9) << i;
    }
    // A finished shape is left selected and leaves one undo step.
    EXPECT_TRUE(document.canUndo());
}

TEST(ShapeToolTest, SquaresAreAnchoredAtThePressPoint)
{
    struct Case {
        ToolMode mode;
        QPointF to;
        QRectF bounds;
    } const cases[] = {
        {ToolMode::Rectangle, {40, 70}, {40, 70, 60, 30}},
        {ToolMode::Square, {40, 70}, {70, 70, 30, 30}},
        {ToolMode::Square, {200, 130}, {100, 100, 30, 30}},
        {ToolMode::Circle, {40, 160}, {40, 100, 60, 60}},
        {ToolMode::Ellipse, {160, 120}, {100, 100, 60, 20}},
    };
    // Square takes the shorter side and grows from the press point toward the drag: (40, 70) gives
    // a 30 square ending at (100, 100). Rectangle and Ellipse take the dragged box as it is.
    for (const Case& c : cases) {
        ShapeDocument document;
        ShapeTool tool(c.mode, 0);
        dragShape(tool, document, {100, 100}, c.to);
        ASSERT_EQ(document.figures().size(), 1u);
        const QRectF bounds = document.figures()[0].bounds();
        EXPECT_NEAR(bounds.x(), c.bounds.x(), 1e-6) << int(c.mode);
        EXPECT_NEAR(bounds.y(), c.bounds.y(), 1e-6) << int(c.mode);
        EXPECT_NEAR(bounds.width(), c.bounds.width(), 1e-6) << int(c.mode);
        EXPECT_NEAR(bounds.height(), c.bounds.height(), 1e-6) << int(c.mode);
    }
}

TEST(ShapeToolTest, StarAlternatesOuterAndInnerCorners)
{
    ShapeDocument document;
    ShapeTool tool(ToolMode::Star, 5);
    dragShape(tool, document, {0, 0}, {200, 200});
    const auto& points = document.figures().at(0).points;
    ASSERT_EQ(points.size(), 10u);
    const QPointF centre(50, 50); // a quarter of the 200-pixel box
    // Outer corners, at even indices, are 100 from the centre (half the drag); inner corners, at
    // odd indices, are 50.
    for (std::size_t k = 0; k < points.size(); ++k)
        EXPECT_NEAR(QLineF(centre, points[k]).length(), k % 2 ? 50.0 : 100.0, 1e-9) << k;
}

TEST(DeleteVertexToolTest, DeletingATrianglesVerticesDownToOneRemovesIt)
{
    ShapeDocument document;
    ShapeTool triangle(ToolMode::Polygon, 3);
    dragShape(triangle, document, {100, 100}, {200, 200});
    std::vector<QPointF> corners = document.figures().at(0).points;
    ASSERT_EQ(corners.size(), 3u);
    DeleteVertexTool tool;

    // A click 2 pixels off each axis still hits the first corner; removing it leaves two points.
    click(tool, document, corners[0] + QPointF(2, 2));
    ASSERT_EQ(document.figures().size(), 1u);
    EXPECT_EQ(document.figures()[0].points.size(), 2u);
    EXPECT_FALSE(document.figures()[0].closed); // one segment left: open
    // Removing another corner leaves a single point, so the whole figure goes and the document has
    // no content.
    click(tool, document, corners[1]);
    EXPECT_TRUE(document.figures().empty());
    EXPECT_FALSE(document.hasContent());
    // Far from every point nothing changes and nothing is pushed.
    ASSERT_TRUE(document.undo());
    click(tool, document, {0, 0});
    // Redo is still available only because nothing was pushed; a push drops the redo step.
    EXPECT_TRUE(document.canRedo());
}

TEST(DeleteVertexToolTest, RemovingPointsKeepsSegmentsConsistent)
{
    // Points 0 to 5: the start, a line end, two Bezier controls, the Bezier end, then a final line
    // end.
    Figure figure;
    figure.start({0, 0});
    figure.addLine({10, 0});
    figure.addBezier({12, 2}, {14, 4}, {20, 10});
    figure.addLine({30, 10});
    // Removing an anchor merges its two segments, and removing a control point turns its Bezier
    // into a line. Index 1 gives a Bezier from (0, 0) with its first control there; index 2 gives
    // a line to (20, 10); index 4 gives a Bezier to (30, 10) with its second control there. The
    // end points 0 and 5 are simply dropped.
    struct Case {
        int index;
        std::vector<QPointF> points;
        std::vector<Segment> segments;
    } const cases[] = {
        {0, {{10, 0}, {12, 2}, {14, 4}, {20, 10}, {30, 10}}, {{1, gfx::Bezier}, {4, gfx::Line}}},
        {1, {{0, 0}, {0, 0}, {14, 4}, {20, 10}, {30, 10}}, {{1, gfx::Bezier}, {4, gfx::Line}}},
        {2,
         {{0, 0}, {10, 0}, {20, 10}, {30, 10}},
         {{1, gfx::Line}, {2, gfx::Line}, {3, gfx::Line}}},
        {4, {{0, 0}, {10, 0}, {12, 2}, {30, 10}, {30, 10}}, {{1, gfx::Line}, {2, gfx::Bezier}}},
        {5, {{0, 0}, {10, 0}, {12, 2}, {14, 4}, {20, 10}}, {{1, gfx::Line}, {2, gfx::Bezier}}},
    };
    for (const Case& c : cases) {
        Figure edited = figure;
        removePoint(edited, c.index);
        EXPECT_EQ(edited.points, c.points) << c.index;
        EXPECT_EQ(edited.segments, c.segments) << c.index;
        // The rebuilt path must agree with the edited points, one entry per point.
        EXPECT_EQ(edited.path.count(), int(c.points.size())) << c.index;
    }
}

namespace {

// A square stroke from (100, 100) round to `end`, sampled every 10 pixels.
void stroke(FreehandTool& tool, ShapeDocument& document, QPointF end, float zoom = 1.0f)
{
    tool.press(document, {{100, 100}, zoom});
    for (int i = 10; i <= 100; i += 10)
        tool.drag(document, {{100.0 + i, 100}, zoom});
    for (int i = 10; i <= 100; i += 10)
        tool.drag(document, {{200, 100.0 + i}, zoom});
    for (int i = 10; i <= 100; i += 10)
        tool.drag(document, {{200.0 - i, 200}, zoom});
    tool.release(document, {end, zoom});
}

} // namespace

TEST(FreehandToolTest, StrokeClosesOnlyWhenItEndsWithinFourScreenPixels)
{
    // Distance from the start (100, 100): (103, 102) is 3.6 pixels and (106, 100) is 6. Only ends
    // within 4 screen pixels close the figure.
    struct Case {
        QPointF end;
        float zoom;
        bool closed;
    } const cases[] = {
        {{103, 102}, 1.0f, true},
        {{106, 100}, 1.0f, false},
        {{101.5, 101}, 2.0f, true},  // 3.6 screen pixels
        {{102.5, 100}, 2.0f, false}, // 5 screen pixels
    };
    for (const Case& c : cases) {
        ShapeDocument document;
        FreehandTool tool;
        stroke(tool, document, c.end, c.zoom);
        ASSERT_EQ(document.figures().size(), 1u);
        const Figure& figure = document.figures()[0];
        EXPECT_EQ(figure.closed, c.closed) << c.end.x() << ", " << c.end.y();
        // A finished freehand figure is not selected, and the drawing slot is left empty.
        EXPECT_FALSE(figure.selected);
        EXPECT_TRUE(document.drawing().isEmpty());
        EXPECT_EQ(document.combined().hasOpenFigures(), !c.closed);
    }
}

TEST(FreehandToolTest, StrokeIsReducedToItsCornersAndSmoothed)
{
    ShapeDocument document;
    FreehandTool tool;
    stroke(tool, document, {100, 200});
    const Figure& figure = document.figures().at(0);
    // The corners (100, 100), (200, 100), (200, 200), (100, 200) remain as the anchors.
    ASSERT_EQ(figure.segments.size(), 3u);
    // Each corner-to-corner stretch becomes one Bezier, so the anchors sit at indices 3, 6 and 9
    // after the start.
    for (const Segment& segment : figure.segments)
        EXPECT_EQ(segment.kind, gfx::Bezier);
    EXPECT_EQ(figure.points[3], QPointF(200, 100));
    EXPECT_EQ(figure.points[6], QPointF(200, 200));
    EXPECT_EQ(figure.points[9], QPointF(100, 200));
}

TEST(FreehandToolTest, StrokeFromAnOpenEndContinuesThatFigure)
{
    ShapeDocument document;
    LineTool line(LineTool::Kind::Line);
    click(line, document, {100, 100});
    click(line, document, {100, 20});
    document.clearCurrent();
    FreehandTool tool;
    // The stroke starts on the line's first point (100, 100), so the line is reversed and the
    // stroke appended. The result is the line segment plus four stroke segments ending at (100,
    // 30).
    stroke(tool, document, {100, 30});
    ASSERT_EQ(document.figures().size(), 1u);
    const Figure& figure = document.figures()[0];
    EXPECT_EQ(figure.points.front(), QPointF(100, 20)); // reversed: the stroke starts at its end
    EXPECT_EQ(figure.segments.front().kind, gfx::Line);
    EXPECT_EQ(figure.segments.size(), 1u + 4u);
    EXPECT_FALSE(figure.closed); // 10 pixels from the figure's first point
}

TEST(FreehandToolTest, SimplifyKeepsTheEndsAndFarPointsOnly)
{
    // (15, 30) is farthest from the end-to-end chord and is kept. Each half then keeps its own
    // farthest point, (10, 0) and (20, 0), which leaves (5, 1) and (25, -1) 1 pixel from their
    // chords, under the tolerance of 2.
    const std::vector<QPointF> points{{0, 0},  {5, 1},   {10, 0}, {15, 30},
                                      {20, 0}, {25, -1}, {30, 0}};
    const std::vector<QPointF> expected{{0, 0}, {10, 0}, {15, 30}, {20, 0}, {30, 0}};
    EXPECT_EQ(simplifyStroke(points, 2.0), expected);
    // With two points there is nothing in between to drop.
    EXPECT_EQ(simplifyStroke({{0, 0}, {1, 1}}, 2.0).size(), 2u);
}

TEST(AddVertexToolTest, LinePointGoesAtTheRatioOfTheDistances)
{
    ShapeDocument document;
    ShapeTool rectangle(ToolMode::Rectangle, 0);
    dragShape(rectangle, document, {0, 0}, {100, 50});
    document.deselectAll();
    AddVertexTool tool;
    // 2 pixels off the top edge at x = 30: distances 30.07 and 70.03 put it at x = 30.04.
    click(tool, document, {30, 2});
    const Figure& figure = document.figures().at(0);
    ASSERT_EQ(figure.points.size(), 5u);
    EXPECT_NEAR(figure.points[1].x(), 30.04, 0.01);
    EXPECT_NEAR(figure.points[1].y(), 0.0, 1e-9);
    EXPECT_EQ(figure.points[2], QPointF(100, 0));
    // Inserting at index 1 moves each later segment up by one, so the last segment now starts at
    // 4.
    EXPECT_EQ(figure.segments.back().start, 4);
    // The vertex edit selects the figure it changed, although all figures had been deselected.
    EXPECT_TRUE(figure.selected);
    EXPECT_TRUE(figure.closed);
    // The closing stretch takes the press point itself as the new last point.
    click(tool, document, {1, 30});
    EXPECT_EQ(document.figures()[0].points.back(), QPointF(1, 30));
    EXPECT_EQ(document.figures()[0].points.size(), 6u);
    // Away from the outline nothing happens.
    click(tool, document, {50, 25});
    EXPECT_EQ(document.figures()[0].points.size(), 6u);
    EXPECT_FALSE(document.canRedo());
}

TEST(AddVertexToolTest, BezierIsSplitWithoutChangingItsShape)
{
    ShapeDocument document;
    ShapeTool circle(ToolMode::Circle, 0);
    dragShape(circle, document, {0, 0}, {100, 100});
    const QPainterPath before = document.figures()[0].path.toPainterPath();
    AddVertexTool tool;
    // A point 10 percent of the way along the circle's outline, lying on one of its Bezier
    // segments.
    const QPointF onCurve = before.pointAtPercent(0.1);
    click(tool, document, onCurve);
    const Figure& figure = document.figures().at(0);
    // The split adds one segment, five in all, and the new anchor at index 3 lies within about 4
    // pixels of the click.
    ASSERT_EQ(figure.segments.size(), 5u);
    EXPECT_LT(QLineF(figure.points[3], onCurve).length(), 4.2);
    const QPainterPath after = figure.path.toPainterPath();
    // Sampled points along the outline move by under half a pixel, so the split keeps the curve's
    // shape.
    for (double t : {0.05, 0.3, 0.6, 0.9})
        EXPECT_LT(QLineF(after.pointAtPercent(t), before.pointAtPercent(t)).length(), 0.5) << t;
    // The closed circle still ends on its first point.
    EXPECT_EQ(figure.points.back(), figure.points.front());
}

TEST(SelectToolTest, RubberBandSelectsFiguresLyingInside)
{
    ShapeDocument document;
    ShapeTool rectangle(ToolMode::Rectangle, 0);
    dragShape(rectangle, document, {10, 10}, {50, 50});
    dragShape(rectangle, document, {60, 10}, {200, 50});
    document.deselectAll();
    SelectTool tool;
    tool.press(document, {{5, 5}, 1.0f});
    tool.drag(document, {{100, 60}, 1.0f});
    // While the button is down, the band spans from the press point to the current drag point;
    // release clears it.
    EXPECT_EQ(tool.rubberBand(), QRectF(5, 5, 95, 55));
    tool.release(document, {{100, 60}, 1.0f});
    EXPECT_FALSE(tool.rubberBand());
    EXPECT_TRUE(document.figures()[0].selected);
    EXPECT_FALSE(document.figures()[1].selected); // only partly inside
    EXPECT_FALSE(document.canRedo());
}

TEST(SelectToolTest, DraggingASelectedPointRecordsOneStep)
{
    ShapeDocument document;
    ShapeTool rectangle(ToolMode::Rectangle, 0);
    dragShape(rectangle, document, {10, 10}, {50, 50});
    SelectTool tool;
    click(tool, document, {11, 10}); // a click on a point alone records nothing
    // This undo removes the rectangle itself, which shows the click pushed no step; redo brings
    // the rectangle back.
    ASSERT_TRUE(document.undo());
    ASSERT_TRUE(document.redo());
    // A press within 1 pixel of the corner (10, 10) grabs it. The point ends at the release
    // position (0, 0), not at the passing (20, 0), and the whole drag is one undo step.
    tool.press(document, {{11, 10}, 1.0f});
    tool.drag(document, {{20, 0}, 1.0f});
    tool.release(document, {{0, 0}, 1.0f});
    EXPECT_EQ(document.figures()[0].points[0], QPointF(0, 0));
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.figures()[0].points[0], QPointF(10, 10));
}

TEST(SelectToolTest, DroppedEndsCloseOrJoinOpenFigures)
{
    ShapeDocument document;
    LineTool line(LineTool::Kind::Line);
    click(line, document, {0, 0});
    click(line, document, {100, 0});
    click(line, document, {100, 100});
    document.clearCurrent();
    click(line, document, {300, 0});
    click(line, document, {200, 0});
    document.clearCurrent();
    ASSERT_EQ(document.figures().size(), 2u);
    for (Figure& figure : document.figures())
        figure.selected = true;

    // The first figure's start dragged onto the second figure's end (200, 0): one figure.
    SelectTool tool;
    tool.press(document, {{0, 0}, 1.0f});
    tool.drag(document, {{150, 50}, 1.0f});
    // (201, 1) is 1 pixel off each axis from the second figure's end (200, 0). The first figure is
    // reversed so the dragged end comes last, and the second figure follows from there to (300,
    // 0).
    tool.release(document, {{201, 1}, 1.0f});
    ASSERT_EQ(document.figures().size(), 1u);
    const std::vector<QPointF> joined{{100, 100}, {100, 0}, {201, 1}, {300, 0}};
    EXPECT_EQ(document.figures()[0].points, joined);
    // Three line segments: two from the first figure and one from the second.
    EXPECT_EQ(document.figures()[0].segments.size(), 3u);
    EXPECT_FALSE(document.figures()[0].closed);

    // Its last end dragged within 4 pixels of its first closes it.
    tool.press(document, {{300, 0}, 1.0f});
    tool.drag(document, {{200, 100}, 1.0f});
    // (102, 102) is about 2.8 pixels from the first point (100, 100), so dropping the last end
    // there closes the figure.
    tool.release(document, {{102, 102}, 1.0f});
    EXPECT_TRUE(document.figures()[0].closed);
    // Closing is its own undo step: one undo reopens the figure.
    ASSERT_TRUE(document.undo());
    EXPECT_FALSE(document.figures()[0].closed);
}
