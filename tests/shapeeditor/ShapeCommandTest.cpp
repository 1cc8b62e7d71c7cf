/*
 * Drives a full shape workspace through window messages to check its command panel. It checks
 * which tool button is pressed and when the side and point count fields are shown and accept
 * input. It also checks how the count arrows and typed text are held to a range and written into
 * the shared tool settings record, and how tool changes made by the drawing area itself reach the
 * panel. The fixture creates a host window, creates the workspace inside it, hands over the
 * settings record and shows the host. Each test then sends messages to the panel, a count field or
 * the canvas, and reads the results back from the canvas document, the panel and the settings.
 */
#include "shapeeditor/ShapeWorkspace.h"
#include "shapeeditor/tools/ShapeOutlines.h"

#include "editor/CanvasMessages.h"
#include "render/ShapeFile.h"
#include "support/TestFolders.h"
#include "uikit/UIControl.h"
#include "uikit/UIEdit.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace shapeeditor;
using namespace ui;

namespace {

class Host : public UIWindow {};

// The workspace with its command panel, sharing a tool settings record of the test's own.
class ShapeCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is created before the workspace because the workspace is created with it as
        // parent; the ASSERT ends the test at once if either creation fails.
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, 900, 700);
        ASSERT_TRUE(workspace.create(&host, QString()));
        // Handing over the fixture's own record lets later tests write settings directly and check
        // what the panel writes back into them.
        workspace.setToolSettings(settings);
        workspace.moveWindow(0, 0, 900, 700);
        host.showWindow();
    }
    ShapeCanvas& canvas() { return workspace.canvas(); }
    WPShapeCommand& panel() { return workspace.commands(); }
    // The points of the figure a drag from (100, 100) to (200, 200) makes.
    std::size_t dragPoints()
    {
        // A full press, move and release over a 100 by 100 box in canvas coordinates, so the
        // current shape tool builds one figure from it.
        canvas().send(WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(100, 100));
        canvas().send(WM_MOUSEMOVE, MK_LBUTTON, makeLParam(200, 200));
        canvas().send(WM_LBUTTONUP, 0, makeLParam(200, 200));
        const auto& figures = canvas().document().figures();
        // The newest figure is the one the drag made; an empty list gives 0 rather than reading
        // past its end.
        return figures.empty() ? 0 : figures.back().points.size();
    }
    int pressedButtons()
    {
        int pressed = 0;
        // Operations 20 through 31 are the tool buttons; counting the chosen ones checks that
        // exactly one stays pressed after each change.
        for (int operation = 20; operation <= 31; ++operation)
            pressed += panel().button(operation)->chosen() ? 1 : 0;
        return pressed;
    }

    editor::ShapeToolSettings settings{};
    Host host;
    ShapeWorkspace workspace{2014};
};

} // namespace

TEST_F(ShapeCommandTest, OneButtonIsPressedAndTheCountFieldsShareTheirPlace)
{
    // At start, tool 20 is chosen, the sides field is shown but disabled, and the points field is
    // hidden.
    EXPECT_EQ(panel().chosenTool(), 20);
    EXPECT_TRUE(panel().sides().isWindowVisible());
    EXPECT_FALSE(panel().sides().isWindowEnabled());
    EXPECT_FALSE(panel().points().isWindowVisible());
    struct Step {
        int operation;
        ToolMode mode;
        bool sidesShown, sidesEnabled, pointsShown, pointsEnabled;
    };
    // Rows run in order, so each starts from the panel the previous row left. Star shows and
    // enables points. Line keeps points shown but disabled. Polygon swaps in the enabled sides
    // field. DeleteVertex and Ellipse leave sides shown but disabled.
    const Step steps[] = {
        {29, ToolMode::Star, false, false, true, true},
        {22, ToolMode::Line, false, false, true, false}, // the last shown stays
        {28, ToolMode::Polygon, true, true, false, false},
        {31, ToolMode::DeleteVertex, true, false, false, false},
        {26, ToolMode::Ellipse, true, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.operation);
        panel().send(WM_COMMAND, makeWParam(std::uint32_t(step.operation), 0), 0);
        EXPECT_EQ(canvas().mode(), step.mode);
        EXPECT_EQ(pressedButtons(), 1);
        EXPECT_TRUE(panel().button(step.operation)->chosen());
        EXPECT_EQ(panel().sides().isWindowVisible(), step.sidesShown);
        EXPECT_EQ(panel().sides().isWindowEnabled(), step.sidesEnabled);
        EXPECT_EQ(panel().points().isWindowVisible(), step.pointsShown);
        EXPECT_EQ(panel().points().isWindowEnabled(), step.pointsEnabled);
    }
}

TEST_F(ShapeCommandTest, TheArrowsChangeTheCountWithinItsRangeAndTheToolUsesIt)
{
    // One up step below reaches 4, so the sides field starts at 3 when the polygon tool is chosen.
    panel().chooseTool(28);
    CountField& sides = panel().sides();
    // The field writes its new value straight into the shared settings, so the next drag builds a
    // four-sided polygon.
    sides.send(WM_COMMAND, makeWParam(CountField::kUpId, 0), 0);
    EXPECT_EQ(sides.value(), 4);
    EXPECT_EQ(settings.polygonSides, 4);
    EXPECT_EQ(dragPoints(), 4u);
    sides.send(WM_COMMAND, makeWParam(CountField::kDownId, 0), 0);
    sides.send(WM_COMMAND, makeWParam(CountField::kDownId, 0), 0);
    EXPECT_EQ(sides.value(), 3); // not below the minimum
    // An out-of-range value set in code is clamped rather than refused: 99 becomes the maximum,
    // 20.
    sides.setValue(99);
    EXPECT_EQ(sides.value(), 20);

    panel().chooseTool(29);
    CountField& points = panel().points();
    // Typed text is taken as soon as it is in range. A seven-pointed star then has 14 points, one
    // outer and one inner corner for each point.
    points.box().setText(QStringLiteral("7"));
    EXPECT_EQ(points.value(), 7);
    EXPECT_EQ(settings.starPoints, 7);
    EXPECT_EQ(dragPoints(), 14u);
    points.box().setText(QStringLiteral("2")); // out of range: waits for more typing
    EXPECT_EQ(points.value(), 7);
}

TEST_F(ShapeCommandTest, ToolsTheDrawingAreaChoosesItselfShowInThePanel)
{
    // Esc on the canvas returns it from tool 23 to tool 20, and the panel follows with a single
    // button pressed.
    panel().chooseTool(23);
    canvas().command(1501); // Esc
    EXPECT_EQ(panel().chosenTool(), 20);
    EXPECT_EQ(pressedButtons(), 1);
    // Select all from tool 25 likewise switches the canvas to tool 20, and the panel shows it.
    panel().chooseTool(25);
    canvas().command(1013); // select all
    EXPECT_EQ(panel().chosenTool(), 20);
}

TEST_F(ShapeCommandTest, TheMessageEdgeReadsTheToolSettingsRecord)
{
    // Here the panel is bypassed: the record is changed directly and canvas operations are sent as
    // WM_COMMAND, so the polygon count the drag uses comes from the record itself.
    settings.polygonSides = 6;
    canvas().send(WM_COMMAND, editor::canvasOperation(28), 0);
    EXPECT_EQ(dragPoints(), 6u);
    settings.polygonSides = 5;
    // Operation 34 also leads to a polygon drag using the record's count, here 5.
    canvas().send(WM_COMMAND, editor::canvasOperation(34), 0);
    EXPECT_EQ(dragPoints(), 5u);
    settings.polygonSides = 40; // out of range: the last good count stays
    canvas().send(WM_COMMAND, editor::canvasOperation(28), 0);
    EXPECT_EQ(dragPoints(), 5u);

    // A one-rectangle shape file is written under the test root and its path is placed in
    // settings.shapePath. Canvas operation 18 then returns 1, loads that one figure and marks the
    // session's source as a default shape.
    const QString path = testRoot() + QStringLiteral("/record/box.shp");
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(writeShapeFile(path, rectangleOutline({0, 0, 100, 50}).path));
    ASSERT_TRUE(settings.shapePath.setText(path));
    EXPECT_EQ(canvas().send(WM_COMMAND, editor::canvasOperation(18), 0), 1);
    ASSERT_EQ(canvas().document().figures().size(), 1u);
    EXPECT_EQ(canvas().session().sourceKind(), SourceKind::FromDefault);
}
