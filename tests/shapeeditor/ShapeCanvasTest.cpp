/*
 * Drives a ShapeWorkspace inside a host window by sending it mouse, wheel and WM_COMMAND messages,
 * then checks the results. The checks cover the document's figures, the view's zoom, the
 * availability table, the tool bar and pixels that paintView draws into an image. Each test starts
 * from a fresh fixture sized so that the drawing area's frame is 818 x 818. Operation numbers pick
 * tools or query state, and command numbers act on the document, the view or the history.
 */
#include "shapeeditor/ShapeWorkspace.h"

#include "uikit/UIControl.h"
#include "uikit/UIWindowToolBar.h"

#include <QImage>
#include <QPainter>

#include <map>

#include <gtest/gtest.h>

using namespace shapeeditor;
using namespace ui;

namespace {

class Host : public UIWindow {};

// The workspace (drawing area in its scroll bars) in a host window.
class ShapeCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The drawing area's frame gets 818 x 818 beside the command panel, under the tool bar.
        const int width = 818 + WPShapeCommand::kPreferredWidth + ShapeWorkspace::kGap;
        const int height = 818 + metric::toolBarHeight + ShapeWorkspace::kGap;
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, width, height);
        ASSERT_TRUE(workspace.create(&host, QString()));
        // Docking the tool bar at the top gives the layout that the sizes above assume.
        workspace.setDock(ShapeWorkspace::Dock::Top);
        workspace.moveWindow(0, 0, width, height);
        host.showWindow();
    }
    ShapeCanvas& canvas() { return workspace.canvas(); }
    // Sends one press, one move and one release. With equal ends it acts as a click: the line
    // test's three clicks make up a single open figure.
    void drag(QPoint from, QPoint to)
    {
        canvas().send(WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(from.x(), from.y()));
        canvas().send(WM_MOUSEMOVE, MK_LBUTTON, makeLParam(to.x(), to.y()));
        canvas().send(WM_LBUTTONUP, 0, makeLParam(to.x(), to.y()));
    }
    // The image is the size of the view's client area, so the pixel coordinates used in the tests
    // are client coordinates of the drawing area.
    QImage picture()
    {
        QImage image(canvas().view().client(), QImage::Format_ARGB32);
        QPainter painter(&image);
        canvas().paintView(painter);
        return image;
    }

    Host host;
    ShapeWorkspace workspace{2014};
};

} // namespace

TEST_F(ShapeCanvasTest, ClosedFiguresAreFilledAndOpenOnesAreNot)
{
    // The rectangle's middle (150, 150) shows the fill grey, while (330, 180) inside the
    // three-point line stays white. A count of two figures confirms that the three clicks joined
    // into one figure.
    ASSERT_EQ(canvas().operation(24, 0), 1); // rectangle
    drag({100, 100}, {200, 200});
    ASSERT_EQ(canvas().operation(22, 0), 1); // line
    drag({300, 100}, {300, 100});
    drag({400, 200}, {400, 200});
    drag({300, 200}, {300, 200});
    const QImage image = picture();
    EXPECT_EQ(image.pixelColor(150, 150), QColor(180, 180, 180));
    // Inside the open line's triangle there is no fill.
    EXPECT_EQ(image.pixelColor(330, 180), QColor(Qt::white));
    EXPECT_EQ(canvas().document().figures().size(), 2u);
}

TEST_F(ShapeCanvasTest, TheAreasEdgesFollowZoomAndScroll)
{
    // At zoom 1 the area's edges lie at 750 in both directions: (375, 750) and (750, 375) sit on
    // them, and (760, 760) is outside the area.
    const QImage one = picture();
    EXPECT_EQ(one.pixelColor(375, 750), QColor(Qt::black));
    EXPECT_EQ(one.pixelColor(750, 375), QColor(Qt::black));
    EXPECT_EQ(one.pixelColor(760, 760), QColor(Qt::white));
    ASSERT_TRUE(canvas().command(1101)); // zoom out to 0.75
    EXPECT_FLOAT_EQ(canvas().view().zoom(), 0.75f);
    const QImage out = picture();
    // 750 x 0.75 = 562.5: the edge lands on one of the two rows either side.
    EXPECT_TRUE(out.pixelColor(300, 562) == QColor(Qt::black) ||
                out.pixelColor(300, 563) == QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(300, 750), QColor(Qt::white));
    EXPECT_EQ(out.pixelColor(600, 300), QColor(Qt::white)); // right of the area's edge
}

TEST_F(ShapeCanvasTest, FitShowsTheShapesRightAndBottomEdges)
{
    // With no figures there is nothing to fit, so the zoom stays at 1.
    canvas().command(1103); // nothing to fit yet
    EXPECT_FLOAT_EQ(canvas().view().zoom(), 1.0f);
    canvas().operation(24, 0);
    drag({0, 0}, {100, 200});
    canvas().command(1103);
    const QSize client = canvas().view().client();
    // Fit takes the smaller client-to-shape ratio and leaves a 10% margin. For example, an 800 x
    // 800 client gives min(800 / 100, 800 / 200) x 0.9 = 3.6.
    EXPECT_NEAR(canvas().view().zoom(),
                std::min(client.width() / 100.0, client.height() / 200.0) * 0.9, 1e-4);
}

TEST_F(ShapeCanvasTest, ModifiedAndContentQueriesFollowTheHistory)
{
    // Both queries give 0 on an empty document. After operation(34, 6) the dragged figure has six
    // points and both give 1. Undoing that single step brings query 14 back to 0, and command 1008
    // restores it.
    EXPECT_EQ(canvas().operation(14, 0), 0);
    EXPECT_EQ(canvas().operation(19, 0), 0);
    canvas().operation(28, 0);
    canvas().operation(34, 6);
    drag({100, 100}, {300, 300});
    EXPECT_EQ(canvas().document().figures().at(0).points.size(), 6u);
    EXPECT_EQ(canvas().operation(14, 0), 1);
    EXPECT_EQ(canvas().operation(19, 0), 1);
    canvas().command(1007);
    EXPECT_EQ(canvas().operation(14, 0), 0);
    canvas().command(1008);
    EXPECT_EQ(canvas().operation(14, 0), 1);
}

TEST_F(ShapeCanvasTest, NudgeMovesOneScreenPixelAtAnyZoom)
{
    canvas().operation(24, 0);
    drag({100, 100}, {200, 200});
    canvas().command(1100); // zoom in to 1.5
    ASSERT_FLOAT_EQ(canvas().view().zoom(), 1.5f);
    canvas().command(1601);
    canvas().command(1603);
    const QPointF corner = canvas().document().figures().at(0).bounds().topLeft();
    // Each nudge moves one screen pixel, which at zoom 1.5 is 1 / 1.5 ≈ 0.667 document units, so
    // the corner reaches about 100.667 on both axes. The two nudges are two separate history
    // steps, so it takes two 1007 commands to return to (100, 100).
    EXPECT_NEAR(corner.x(), 100 + 1 / 1.5, 1e-6);
    EXPECT_NEAR(corner.y(), 100 + 1 / 1.5, 1e-6);
    canvas().command(1007);
    canvas().command(1007);
    EXPECT_EQ(canvas().document().figures().at(0).bounds().topLeft(), QPointF(100, 100));
}

TEST_F(ShapeCanvasTest, SaveButtonsFollowContentAndChangesAndSavesReport)
{
    std::vector<std::pair<int, int>> published; // ops 14 and 19 at each publish
    int saves = 0;
    QStringList messages;
    // The save hook adds 100 for a save as new and 1 otherwise, so one counter shows which kind
    // ran. For example, saves == 1 means exactly one plain save.
    canvas().setHooks(
        {[&] {
             published.push_back({canvas().operation(14, 0), canvas().operation(19, 0)});
         },
         [&](bool asNew) { saves += asNew ? 100 : 1; },
         [&](const QString& text) { messages << text; },
         {}});
    // An empty document produces one message and no save call.
    canvas().command(1706); // nothing to save: reported, not written
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(messages.size(), 1);
    canvas().operation(25, 0);
    drag({100, 100}, {150, 150});
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back(), std::make_pair(1, 1));
    canvas().command(1706);
    EXPECT_EQ(saves, 1);
    // After the save, query 14 drops to 0 while query 19 stays 1.
    EXPECT_EQ(published.back(), std::make_pair(0, 1));
    EXPECT_FALSE(canvas().availability()[0]); // undo
}

TEST_F(ShapeCanvasTest, HoverHighlightsTheOutlineNearOrTheClosedFiguresUnder)
{
    canvas().operation(24, 0);
    drag({100, 100}, {300, 300});
    drag({150, 150}, {250, 250});
    canvas().operation(20, 0);
    canvas().command(1501); // nothing selected
    // At (102, 200) the pointer is near the outer rectangle's left edge and inside only that
    // rectangle, so only figure 0 is hovered and its outline paints red. At (200, 200) the pointer
    // is inside both closed figures.
    canvas().send(WM_MOUSEMOVE, 0, makeLParam(102, 200));
    EXPECT_EQ(canvas().hovered(), std::vector<int>{0});
    EXPECT_EQ(picture().pixelColor(100, 200), QColor(255, 0, 0));
    canvas().send(WM_MOUSEMOVE, 0, makeLParam(200, 200));
    EXPECT_EQ(canvas().hovered(), (std::vector<int>{0, 1}));
    canvas().send(WM_MOUSEMOVE, 0, makeLParam(500, 500));
    EXPECT_TRUE(canvas().hovered().empty());
    const QColor plain = picture().pixelColor(100, 200); // the smoothed black outline
    EXPECT_EQ(plain.red(), plain.green());
    EXPECT_LT(plain.red(), 128);
}

TEST_F(ShapeCanvasTest, TheWheelZoomsLikeTheLogoCanvas)
{
    // The wheel delta travels in the high word of wParam, so a downward notch is passed as the
    // 16-bit two's complement of 120.
    canvas().send(WM_MOUSEWHEEL, makeWParam(0, 120), 0);
    EXPECT_FLOAT_EQ(canvas().view().zoom(), 1.5f);
    canvas().send(WM_MOUSEWHEEL, makeWParam(0, std::uint16_t(-120)), 0);
    canvas().send(WM_MOUSEWHEEL, makeWParam(0, std::uint16_t(-120)), 0);
    EXPECT_FLOAT_EQ(canvas().view().zoom(), 0.75f);
    const editor::AvailabilityTable table = canvas().availability();
    EXPECT_EQ(table[std::size_t(editor::availabilityIndex(1102))], 1);
}

TEST_F(ShapeCanvasTest, TheRightButtonPicksAndTheMenuFollowsTheAvailability)
{
    std::vector<QPoint> menus;
    ShapeCanvas::Hooks hooks;
    hooks.contextMenu = [&](QPoint at) { menus.push_back(at); };
    canvas().setHooks(std::move(hooks));
    canvas().operation(24, 0);
    drag({100, 100}, {200, 200});
    drag({300, 100}, {400, 200});
    canvas().operation(20, 0);
    // A right press on figure 0 selects only that figure, and the release opens the menu at the
    // click point.
    canvas().send(WM_RBUTTONDOWN, MK_RBUTTON, makeLParam(150, 150));
    canvas().send(WM_RBUTTONUP, 0, makeLParam(150, 150));
    ASSERT_EQ(menus, std::vector<QPoint>{QPoint(150, 150)});
    EXPECT_TRUE(canvas().document().figures()[0].selected);
    EXPECT_FALSE(canvas().document().figures()[1].selected);

    // Maps each menu entry's command to its enabled state, skipping entries whose command is 0.
    auto enabled = [this] {
        std::map<int, bool> states;
        for (const ShapeCanvas::MenuItem& item : canvas().contextMenuItems())
            if (item.command != 0)
                states[item.command] = item.enabled;
        return states;
    };
    using States = std::map<int, bool>;
    EXPECT_EQ(
        enabled(),
        (States{
            {1007, true}, {1008, false}, {1009, true}, {1010, true}, {1011, false}, {1012, true}}));
    canvas().send(WM_COMMAND, 1010, 0);                              // copy, as the menu sends it
    // After the copy, a right press on empty space clears the selection. Commands 1009, 1010 and
    // 1012 turn off and 1011 turns on.
    canvas().send(WM_RBUTTONDOWN, MK_RBUTTON, makeLParam(600, 600)); // nothing there
    EXPECT_EQ(canvas().document().selectedCount(), 0);
    EXPECT_EQ(enabled(), (States{{1007, true},
                                 {1008, false},
                                 {1009, false},
                                 {1010, false},
                                 {1011, true},
                                 {1012, false}}));
}

TEST_F(ShapeCanvasTest, TheEditToolBarFollowsTheTableReachesTheAreaAndDocks)
{
    ui::UIWindowToolBar& bar = workspace.toolBar();
    // The tool bar's enabled states track the availability table, and 1800 and 1007 both turn on
    // once a figure exists.
    EXPECT_FALSE(bar.itemEnabled(1800)); // nothing selected
    EXPECT_FALSE(bar.itemEnabled(1007));
    EXPECT_TRUE(bar.itemEnabled(1100));
    canvas().operation(24, 0);
    drag({100, 100}, {200, 150});
    EXPECT_TRUE(bar.itemEnabled(1800));
    EXPECT_TRUE(bar.itemEnabled(1007));
    EXPECT_FALSE(bar.itemEnabled(1020)); // align needs two figures
    // A WM_COMMAND carrying the tool bar's id reaches the canvas in the same way as a click on the
    // bar.
    const auto click = [this](int command) {
        workspace.send(WM_COMMAND, makeWParam(ShapeWorkspace::kToolBarId, command), 0);
    };
    click(1007);
    EXPECT_TRUE(canvas().document().figures().empty());
    EXPECT_FALSE(bar.itemEnabled(1007));

    // The moved notification carries the new dock side in lParam. Docking left makes the bar
    // vertical and places the drawing area to the right of it.
    workspace.send(
        WM_COMMAND,
        makeWParam(ShapeWorkspace::kToolBarId, editor::CanvasToolBar::kMovedNotification),
        int(ShapeWorkspace::Dock::Left));
    EXPECT_EQ(workspace.dock(), ShapeWorkspace::Dock::Left);
    EXPECT_TRUE(bar.isVertical());
    EXPECT_GT(canvas().parentWindow()->geometry().left(), bar.geometry().right());
    workspace.setDock(ShapeWorkspace::Dock::Top); // the setting outlives the test
}
