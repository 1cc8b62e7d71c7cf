/*
 * Checks the shape editor's own pointers at two levels. The first test builds ShapeCursors at
 * pixel ratios 1 and 2. For every cursor id, it compares the hot spot and checks that the picture
 * is 32 logical pixels square and drawn under the hot spot. The canvas tests use a host window and
 * workspace fixture like the command tests'. They send tool operations and mouse messages to the
 * canvas, then compare its toolCursor, either a cursor id or a cursor role, with the cursor the
 * window takes.
 */
#include "shapeeditor/ShapeCursors.h"
#include "shapeeditor/ShapeWorkspace.h"

#include "uikit/UIControl.h"

#include <QPixmap>

#include <gtest/gtest.h>

using namespace shapeeditor;
using namespace ui;

TEST(ShapeCursorsTest, HotSpotsSitOnThePictureAtEveryPixelRatio)
{
    struct Case {
        ShapeCursorId id;
        QPoint hotSpot;
    };
    // Hot spots are in logical pixels, and each must be the same at both ratios.
    const Case cases[] = {
        {ShapeCursorId::CloseFigure, {6, 7}}, {ShapeCursorId::Draw, {7, 7}},
        {ShapeCursorId::Freehand, {7, 7}},    {ShapeCursorId::JoinFigures, {6, 7}},
        {ShapeCursorId::AddVertex, {0, 0}},   {ShapeCursorId::ShapeTool, {7, 7}},
        {ShapeCursorId::DragPoint, {9, 9}},   {ShapeCursorId::DeleteVertex, {0, 0}},
    };
    for (double ratio : {1.0, 2.0}) {
        const ShapeCursors cursors(ratio);
        for (const Case& c : cases) {
            SCOPED_TRACE(int(c.id));
            SCOPED_TRACE(ratio);
            EXPECT_EQ(cursors.cursor(c.id).hotSpot(), c.hotSpot);
            const QImage picture = ShapeCursors::picture(c.id, ratio).toImage();
            // The picture scales with the ratio: 64 by 64 device pixels at ratio 2.
            EXPECT_EQ(picture.size(), QSize(32, 32) * ratio);
            // The pixel under the hot spot is drawn, so the pointer points where it acts.
            const QPoint device = c.hotSpot * ratio + QPoint(int(ratio) / 2, int(ratio) / 2);
            EXPECT_GT(qAlpha(picture.pixel(device)), 0);
        }
    }
}

namespace {

class Host : public UIWindow {};

class CanvasCursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, 900, 700);
        ASSERT_TRUE(workspace.create(&host, QString()));
        workspace.moveWindow(0, 0, 900, 700);
        host.showWindow();
    }
    ShapeCanvas& canvas() { return workspace.canvas(); }
    void click(int x, int y)
    {
        canvas().send(WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(x, y));
        canvas().send(WM_LBUTTONUP, 0, makeLParam(x, y));
    }
    ToolCursor hover(int x, int y)
    {
        canvas().send(WM_MOUSEMOVE, 0, makeLParam(x, y));
        return canvas().toolCursor();
    }
    // The form the canvas reports for its own pictures: an id with an empty role part.
    static ToolCursor own(ShapeCursorId id) { return {id, {}}; }

    Host host;
    ShapeWorkspace workspace{2014};
};

} // namespace

TEST_F(CanvasCursorTest, EachToolShowsItsCursorAndTheWindowTakesIt)
{
    // Tools 22 and 23 share the Draw cursor, and 24 and 29 share the shape-tool cursor; each is
    // checked before any press.
    const std::pair<int, ShapeCursorId> tools[] = {
        {21, ShapeCursorId::Freehand},     {22, ShapeCursorId::Draw},
        {23, ShapeCursorId::Draw},         {24, ShapeCursorId::ShapeTool},
        {29, ShapeCursorId::ShapeTool},    {30, ShapeCursorId::AddVertex},
        {31, ShapeCursorId::DeleteVertex},
    };
    for (const auto& [operation, id] : tools) {
        SCOPED_TRACE(operation);
        canvas().operation(operation, 0);
        EXPECT_EQ(canvas().toolCursor(), own(id));
        // The window cursor is compared by hot spot, the part of the id's cursor that the test can
        // read back.
        EXPECT_EQ(canvas().windowCursor().hotSpot(), ShapeCursors::hotSpot(id));
    }
    // Tool 20 has no cursor of its own: toolCursor is empty and the window shows the standard
    // arrow.
    canvas().operation(20, 0);
    EXPECT_EQ(canvas().toolCursor(), ToolCursor{});
    EXPECT_EQ(canvas().windowCursor().shape(), Qt::ArrowCursor);
}

TEST_F(CanvasCursorTest, TheLineToolShowsWhereAPressClosesOrContinues)
{
    canvas().operation(22, 0);
    click(100, 100);
    click(200, 100);
    // One segment: a press on the first point would add a point, not close.
    EXPECT_EQ(hover(100, 100), own(ShapeCursorId::Draw));
    click(200, 200);
    // After a second segment, a hover about 1.4 pixels from the first point counts as on it, so a
    // press there would close the figure.
    EXPECT_EQ(hover(101, 101), own(ShapeCursorId::CloseFigure));
    EXPECT_EQ(hover(300, 300), own(ShapeCursorId::Draw));
    // Nothing being drawn: either end of the open figure continues it.
    canvas().operation(22, 0);
    EXPECT_EQ(hover(200, 200), own(ShapeCursorId::CloseFigure));
    EXPECT_EQ(hover(100, 100), own(ShapeCursorId::CloseFigure));
    EXPECT_EQ(hover(150, 100), own(ShapeCursorId::Draw));
}

TEST_F(CanvasCursorTest, DraggingAnEndOntoAnotherShowsTheJoinCursor)
{
    canvas().operation(22, 0);
    click(100, 100);
    click(200, 100);
    canvas().operation(22, 0);
    click(100, 300);
    click(200, 300);
    canvas().command(1013); // select all, the select tool
    // Over an end point of a selected figure the cursor is the point-drag one.
    EXPECT_EQ(hover(200, 100), own(ShapeCursorId::DragPoint));
    // Inside the group box of the selection: the whole group moves.
    EXPECT_EQ(hover(150, 200), (ToolCursor{std::nullopt, {editor::CursorRole::Move, 0}}));
    // Outside every figure and the selection's group box, no cursor is set.
    EXPECT_EQ(hover(400, 400), ToolCursor{});
    canvas().send(WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(200, 100));
    EXPECT_EQ(canvas().toolCursor(), own(ShapeCursorId::DragPoint));
    // Partway through the drag, nowhere near the other figure, the cursor is still DragPoint.
    canvas().send(WM_MOUSEMOVE, MK_LBUTTON, makeLParam(200, 250));
    EXPECT_EQ(canvas().toolCursor(), own(ShapeCursorId::DragPoint));
    // One pixel off each axis from the other figure's end (200, 300), the cursor switches to
    // JoinFigures; the window takes its hot spot (6, 7).
    canvas().send(WM_MOUSEMOVE, MK_LBUTTON, makeLParam(201, 301));
    EXPECT_EQ(canvas().toolCursor(), own(ShapeCursorId::JoinFigures));
    EXPECT_EQ(canvas().windowCursor().hotSpot(), QPoint(6, 7));
    canvas().send(WM_LBUTTONUP, 0, makeLParam(201, 301));
    // Releasing there joins the two open lines into one figure.
    EXPECT_EQ(canvas().document().figures().size(), 1u);
}
