#include "shapeeditor/ShapeWorkspace.h"

#include "uikit/UIControl.h"

#include <gtest/gtest.h>

using namespace shapeeditor;
using namespace ui;

namespace {

class Host : public UIWindow {};

// A circle in the box (100, 100)-(200, 200), selected with the select tool, on a clock the test
// moves. The group box's corners lie away from the circle's points.
class GroupHandlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, 900, 700);
        ASSERT_TRUE(workspace.create(&host, QString()));
        workspace.moveWindow(0, 0, 900, 700);
        host.showWindow();
        canvas().setClock([this] { return now; });
        canvas().operation(27, 0); // circle
        press(100, 100);
        move(200, 200);
        release(200, 200);
        canvas().operation(20, 0);
        canvas().command(1013); // select all
        ASSERT_EQ(bounds(), QRectF(100, 100, 100, 100));
    }
    ShapeCanvas& canvas() { return workspace.canvas(); }
    void press(int x, int y) { canvas().send(WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(x, y)); }
    void move(int x, int y) { canvas().send(WM_MOUSEMOVE, MK_LBUTTON, makeLParam(x, y)); }
    void release(int x, int y) { canvas().send(WM_LBUTTONUP, 0, makeLParam(x, y)); }
    QRectF bounds() { return canvas().document().figures().at(0).bounds(); }
    static void expectNear(QRectF actual, QRectF expected)
    {
        EXPECT_NEAR(actual.left(), expected.left(), 0.01);
        EXPECT_NEAR(actual.top(), expected.top(), 0.01);
        EXPECT_NEAR(actual.width(), expected.width(), 0.01);
        EXPECT_NEAR(actual.height(), expected.height(), 0.01);
    }

    qint64 now = 1000;
    Host host;
    ShapeWorkspace workspace{2014};
};

} // namespace

TEST_F(GroupHandlesTest, AMoveWaitsOutTheDragDelayAndRecordsOneStep)
{
    press(150, 150);
    now += 50;
    move(170, 160);
    EXPECT_EQ(bounds(), QRectF(100, 100, 100, 100)); // too soon
    now += 51;
    move(180, 170);
    expectNear(bounds(), QRectF(130, 120, 100, 100));
    release(180, 170);
    expectNear(bounds(), QRectF(130, 120, 100, 100));
    canvas().command(1007);
    EXPECT_EQ(bounds(), QRectF(100, 100, 100, 100));

    // A quick click-and-drag moves nothing and records nothing.
    canvas().command(1013);
    press(150, 150);
    now += 100;
    move(190, 190);
    release(190, 190);
    EXPECT_EQ(bounds(), QRectF(100, 100, 100, 100));
    canvas().command(1007); // the only step left is the circle itself
    EXPECT_TRUE(canvas().document().figures().empty());
}

TEST_F(GroupHandlesTest, ACornerScalesAboutTheOppositeCornerKeepingTheAspect)
{
    press(200, 200); // the group box's bottom-right corner
    move(250, 250);
    release(250, 250);
    expectNear(bounds(), QRectF(100, 100, 150, 150));
    canvas().command(1007);
    EXPECT_EQ(bounds(), QRectF(100, 100, 100, 100));
    // Dragged through the opposite corner: the last good size stays.
    canvas().command(1013);
    press(200, 200);
    move(150, 150);
    release(90, 90);
    expectNear(bounds(), QRectF(100, 100, 50, 50));
}

TEST_F(GroupHandlesTest, TheRotateHandleTurnsTheFiguresAndKeepsTheGroupAngle)
{
    const QPointF right = canvas().document().figures()[0].points[0];
    ASSERT_EQ(right, QPointF(200, 150));
    press(150, 80); // 20 pixels above the top edge's middle
    move(220, 150);
    release(220, 150); // straight right of the centre: 90 degrees
    const QPointF turned = canvas().document().figures()[0].points[0];
    EXPECT_NEAR(turned.x(), 150, 0.01);
    EXPECT_NEAR(turned.y(), 200, 0.01);
    EXPECT_FLOAT_EQ(canvas().document().groupAngle(), 90.0f);
    canvas().command(1007);
    EXPECT_EQ(canvas().document().figures()[0].points[0], right);
}

TEST_F(GroupHandlesTest, AKeyDuringADragDropsTheDragFirst)
{
    press(150, 150);
    now += 200;
    move(180, 170);
    ASSERT_NE(bounds(), QRectF(100, 100, 100, 100));
    canvas().command(1007); // undo while the button is down: the move goes, then the circle
    EXPECT_TRUE(canvas().document().figures().empty());
    release(180, 170);
    EXPECT_TRUE(canvas().document().figures().empty());
    canvas().command(1008);
    ASSERT_EQ(canvas().document().figures().size(), 1u);
    EXPECT_EQ(bounds(), QRectF(100, 100, 100, 100));
    EXPECT_FALSE(canvas().document().canRedo());
}
