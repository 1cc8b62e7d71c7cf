/*
 * Exercises the canvas view through window messages and editor commands on the shared fixture. It
 * covers scrolling and zoom, hit testing, selection by click, shift-click and rubber band, and
 * moving, resizing and rotating with handles. It also covers nudges, keeping objects on the
 * canvas, and painting at device pixel ratios of one and two. Most tests add pictures drawn in
 * code, then use refresh, hover, click and drag, which advance the fixture clock between press and
 * release. Results are read from object properties, the history size and painted pixels.
 */
#include "CanvasFixture.h"

#include <QDir>

#include <cmath>
#include <functional>

using namespace canvastest;

using CanvasViewTest = CanvasFixture;

TEST_F(CanvasViewTest, TheViewGetsTheFrameMinusItsBarsAndScrollRangesFollowTheZoom)
{
    // The 818 x 618 frame gives the view an 800 x 600 client once its bars are taken off.
    EXPECT_EQ(view.view().client(), QSize(800, 600));
    view.setZoom(2.0f);
    EXPECT_EQ(frame.horizontalBar().slider().total(), 402);
    EXPECT_EQ(frame.horizontalBar().slider().page(), 400);
    view.send(kScrollHorizontal, 0, 2);
    EXPECT_EQ(view.view().scroll(), QPoint(2, 0));
    view.fitToWindow();
    // The expected zoom uses the height ratio 600 / 400 = 1.5, the smaller one, times 0.97: 1.455,
    // with the scroll back at the origin.
    EXPECT_NEAR(view.view().zoom(), 600.0f / 400.0f * 0.97f, 1e-6);
    EXPECT_EQ(view.view().scroll(), QPoint(0, 0));
}

TEST_F(CanvasViewTest, TheWheelZoomsInAwayFromTheUserAndOutOtherwise)
{
    // A positive delta zooms in from 1.0 to 1.5.
    view.send(WM_MOUSEWHEEL, makeWParam(0, 120), 0);
    EXPECT_EQ(view.view().zoom(), 1.5f);
    view.send(WM_MOUSEWHEEL, makeWParam(0, std::uint16_t(-120)), 0);
    // A delta of zero also zooms out; with the negative delta it takes 1.5 down to 0.75.
    view.send(WM_MOUSEWHEEL, makeWParam(0, 0), 0);
    EXPECT_EQ(view.view().zoom(), 0.75f);
}

TEST_F(CanvasViewTest, ZoomKeepsThePointUnderThePointerOrTheViewsCentreStill)
{
    view.document().canvas.settings.width = 2000;
    view.document().canvas.settings.height = 1500;
    view.setZoom(1.0f);
    auto wheel = [this](QPoint at, int delta, std::uint32_t keys = 0) {
        // Wheel messages carry screen coordinates, so the client point is mapped to global first.
        const QPoint global = view.mapToGlobal(view.clientOrigin() + at);
        view.send(WM_MOUSEWHEEL, makeWParam(keys, std::uint16_t(delta)),
                  makeLParam(global.x(), global.y()));
    };
    // Each step keeps the point within half a document pixel: scroll positions are whole.
    auto keepsStill = [this](QPointF screen, const std::function<void()>& step) {
        // The document point under the same screen point is compared before and after, and the
        // zoom must have changed or the step proves nothing.
        const QPointF before = view.view().toDocument(screen);
        const float zoom = view.view().zoom();
        step();
        EXPECT_NE(view.view().zoom(), zoom);
        const QPointF after = view.view().toDocument(screen);
        EXPECT_NEAR(after.x(), before.x(), 0.5);
        EXPECT_NEAR(after.y(), before.y(), 0.5);
    };
    const QPoint pointer(600, 420);
    keepsStill(pointer, [&] { wheel(pointer, 120); });
    keepsStill(pointer, [&] { wheel(pointer, 120, MK_CONTROL); });
    // Two wheel steps from 1.0, one with Control held, reach 2.0.
    EXPECT_EQ(view.view().zoom(), 2.0f);
    keepsStill(pointer, [&] { wheel(pointer, -120); });

    for (const int id : {1100, 1100, 1101, 1102})
        keepsStill(QPointF(400, 300), [&] { ASSERT_TRUE(view.editCommand(id)); });

    // Shift+wheel scrolls sideways instead of zooming.
    const float zoom = view.view().zoom();
    const QPoint scroll = view.view().scroll();
    // With Shift held the wheel scrolls: zoom and vertical scroll stay, and a negative delta
    // scrolls right.
    wheel(pointer, -120, MK_SHIFT);
    EXPECT_EQ(view.view().zoom(), zoom);
    EXPECT_GT(view.view().scroll().x(), scroll.x());
    EXPECT_EQ(view.view().scroll().y(), scroll.y());
}

TEST_F(CanvasViewTest, ClickSelectsOnVisiblePixelsOnlyUntilSelected)
{
    LogoObject& object = add(pictureObject(Look::Hole, {200, 200}));
    // The hole covers 30..70 of the picture, document 180..220, so (200, 200) is transparent and
    // selects nothing.
    click({200, 200}); // the hole
    EXPECT_FALSE(object.isSelected());
    click({160, 160});
    EXPECT_TRUE(object.isSelected());
    // Selected, it is hit anywhere in its box, and a press there starts a move.
    refresh();
    // Once selected, the same transparent point shows the move cursor, and dragging from it moves
    // the object 30 pixels.
    hover({200, 200});
    EXPECT_EQ(view.currentCursor().role, CursorRole::Move);
    drag({200, 200}, {230, 200});
    EXPECT_TRUE(object.isSelected());
    EXPECT_EQ(object.properties().centreX, 230.0f);
}

TEST_F(CanvasViewTest, AQuickPressDoesNotMoveEvenIfThePointerMoved)
{
    LogoObject& object = add(pictureObject(Look::Solid, {200, 200}));
    // A 50 ms pause instead of 200: the press selects, but the move is dropped and nothing is
    // recorded.
    drag({200, 200}, {260, 200}, 0, 50);
    EXPECT_TRUE(object.isSelected());
    EXPECT_EQ(object.properties().centreX, 200.0f);
    EXPECT_EQ(view.history().size(), 0);
}

TEST_F(CanvasViewTest, MovesSnapTheDisplacementToTheGrid)
{
    LogoObject& object = add(pictureObject(Look::Solid, {100, 100}));
    CanvasSettings& canvas = view.document().canvas.settings;
    canvas.snap = 1;
    canvas.gridSpacing = 50;
    // At zoom 2 one grid step of 50 document pixels is 100 screen pixels.
    view.setZoom(2.0f);
    drag({200, 200}, {240, 200}); // 40 screen pixels: under half a grid step of 100
    // 40 screen pixels are 20 document pixels, which round to no step: no move and no record.
    EXPECT_EQ(object.properties().centreX, 100.0f);
    EXPECT_EQ(view.history().size(), 0);
    drag({200, 200}, {330, 200}); // 130: one step, 50 document pixels
    // 130 screen pixels are 65 document pixels, which round to one step of 50, so x goes from 100
    // to 150.
    EXPECT_EQ(object.properties().centreX, 150.0f);
    EXPECT_EQ(object.properties().centreY, 100.0f);
    EXPECT_EQ(view.history().size(), 1);
    float angle = 0;
    ASSERT_TRUE(view.history().undo({view.document().objects, angle}));
    EXPECT_EQ(object.properties().centreX, 100.0f);
}

TEST_F(CanvasViewTest, CornersKeepTheAspectEdgesChangeOneScaleAndTheOppositeSideStays)
{
    LogoObject& object = add(pictureObject(Look::Solid, {200, 200}));
    // The picture spans 150..250, so (250, 250) is its bottom-right corner handle.
    click({200, 200});
    drag({250, 250}, {300, 260}); // corner c2
    LogoObject& corner = *view.document().objects.at(0);
    // Moving 50 right and 10 down would alone give 1.5 and 1.1; the corner applies 1.3 to both
    // axes, and with the opposite corner fixed at 150 the centre is 150 + 130 / 2 = 215.
    EXPECT_NEAR(corner.properties().scaleX, 1.3f, 1e-5);
    EXPECT_FLOAT_EQ(corner.properties().scaleX, corner.properties().scaleY);
    EXPECT_NEAR(corner.properties().centreX, 215.0f, 0.01);
    EXPECT_NEAR(corner.properties().centreY, 215.0f, 0.01);
    EXPECT_EQ(view.history().size(), 1);
    (void)object;

    float angle = 0;
    ASSERT_TRUE(view.history().undo({view.document().objects, angle}));
    refresh();
    drag({250, 200}, {280, 200}); // edge e1
    const LogoObject& edge = *view.document().objects.at(0);
    // The right edge moved 30: width 130, scale 1.3 on x only, and the left side stays at 150, so
    // x is 215 and y is unchanged.
    EXPECT_NEAR(edge.properties().scaleX, 1.3f, 1e-5);
    EXPECT_EQ(edge.properties().scaleY, 1.0f);
    EXPECT_NEAR(edge.properties().centreX, 215.0f, 0.01);
    EXPECT_EQ(edge.properties().centreY, 200.0f);
}

TEST_F(CanvasViewTest, AResizeBelowTheFloorStopsAtOneHundredth)
{
    add(pictureObject(Look::Solid, {200, 200}, 400, 0.25f)); // shown 100 x 100
    click({200, 200});
    // The corner at (152, 152) leaves a 2-pixel box over a 400-pixel picture, 0.005, so both
    // scales stop at the 0.01 floor.
    drag({250, 250}, {152, 152});
    const ObjectProperties& p = view.document().objects.at(0)->properties();
    EXPECT_FLOAT_EQ(p.scaleX, 0.01f);
    EXPECT_FLOAT_EQ(p.scaleY, 0.01f);
}

TEST_F(CanvasViewTest, RotatingToTheLeftOfTheCentreGives270)
{
    LogoObject& object = add(pictureObject(Look::Solid, {200, 200}));
    click({200, 200});
    refresh();
    // The rotate handle sits 20 pixels above the box's top edge at 150.
    hover({200, 130});
    EXPECT_EQ(view.currentCursor().role, CursorRole::Rotate);
    // Ending straight left of the centre (200, 200), starting from straight above, gives 270
    // degrees.
    drag({200, 130}, {100, 200});
    EXPECT_FLOAT_EQ(object.properties().rotation, 270.0f);
    EXPECT_EQ(view.history().size(), 1);
}

TEST_F(CanvasViewTest, ARubberBandSelectsWhatItTouchesOnVisiblePixels)
{
    LogoObject& disc = add(pictureObject(Look::Disc, {200, 200}));
    drag({140, 140}, {160, 160}); // only the transparent corner of the box
    EXPECT_FALSE(disc.isSelected());
    // The larger band reaches the disc's opaque pixels.
    drag({140, 140}, {260, 260});
    EXPECT_TRUE(disc.isSelected());
}

TEST_F(CanvasViewTest, ShiftClickAddsOnlyTheTopMostObjectUnderThePointer)
{
    LogoObject& other = add(pictureObject(Look::Solid, {60, 60}));
    LogoObject& below = add(pictureObject(Look::Solid, {200, 200}));
    LogoObject& above = add(pictureObject(Look::Solid, {220, 220}));
    click({60, 60});
    ASSERT_TRUE(other.isSelected());
    // (210, 210) lies in the lower picture's 150..250 and the upper one's 170..270; only the upper
    // one joins, and the earlier selection stays.
    click({210, 210}, MK_SHIFT);
    EXPECT_TRUE(other.isSelected());
    EXPECT_TRUE(above.isSelected());
    EXPECT_FALSE(below.isSelected());
    EXPECT_TRUE(view.selection().multiSelection());
}

TEST_F(CanvasViewTest, HiddenAndLockedObjectsAreNeverHitBandedOrNudged)
{
    for (const bool hidden : {true, false}) {
        // Each pass starts from an empty document: first a hidden object, then a locked one.
        view.document().objects.clear();
        LogoObject& object = add(pictureObject(Look::Solid, {200, 200}));
        (hidden ? object.setHidden(true) : object.setLocked(true));
        click({200, 200});
        EXPECT_FALSE(object.isSelected());
        drag({100, 100}, {300, 300});
        EXPECT_FALSE(object.isSelected());
        object.setSelected(true); // as if it slipped through: still never nudged
        view.nudge(command::kNudgeRight, false);
        EXPECT_EQ(object.properties().centreX, 200.0f);
        EXPECT_EQ(view.history().size(), 0);
    }
}

TEST_F(CanvasViewTest, NudgesStopAtTheLeftAndTopEdgesOnly)
{
    LogoObject& object = add(pictureObject(Look::Solid, {5, 300}));
    object.setSelected(true);
    // A nudge from 5 would cross 0, so it stops at the edge.
    view.nudge(command::kNudgeLeft, false);
    EXPECT_EQ(object.properties().centreX, 0.0f);
    view.nudge(command::kNudgeLeft, false); // nothing moves: no record
    EXPECT_EQ(view.history().size(), 1);
    // With the second argument true the step is 1 pixel; the twenty plain nudges right below move
    // 10 each, from 0 to 200.
    EXPECT_TRUE(view.editCommand(command::kNudgeDown, true));
    EXPECT_EQ(object.properties().centreY, 301.0f);
    for (int i = 0; i < 20; ++i)
        view.nudge(command::kNudgeRight, false);
    EXPECT_EQ(object.properties().centreX, 200.0f);
}

TEST_F(CanvasViewTest, AnObjectLeftOfTheCanvasComesBackToTheEdge)
{
    LogoObject& object = add(pictureObject(Look::Solid, {-300, 100}));
    // The refresh brings a centre of -300 back to 0 and leaves y alone.
    refresh();
    EXPECT_EQ(object.properties().centreX, 0.0f);
    EXPECT_EQ(object.properties().centreY, 100.0f);
}

TEST_F(CanvasViewTest, ANewObjectIsShiftedOntoTheCanvas)
{
    auto right = pictureObject(Look::Solid, {380, 20});
    auto wide = pictureObject(Look::Solid, {190, 200}, 500);
    for (auto* object : {right.get(), wide.get()})
        ASSERT_TRUE(testPipeline().prepare(*object));
    view.keepOnCanvas(*right);
    // The picture at (380, 20) reaches 430 on the right and -30 at the top, so it moves to (350,
    // 50), inside the 400 x 400 canvas.
    EXPECT_EQ(right->properties().centreX, 350.0f);
    EXPECT_EQ(right->properties().centreY, 50.0f);
    view.keepOnCanvas(*wide);
    // A 500-pixel picture is wider than the canvas and ends centred at 200.
    EXPECT_EQ(wide->properties().centreX, 200.0f);
}

TEST_F(CanvasViewTest, MultiSelectionTurnsTheArrangementAboutItsCentre)
{
    LogoObject& a = add(pictureObject(Look::Solid, {100, 200}));
    LogoObject& b = add(pictureObject(Look::Solid, {300, 200}));
    drag({20, 20}, {390, 390});
    ASSERT_TRUE(view.selection().multiSelection());
    // The group box spans 50..350 x 150..250; its rotate handle sits 20 pixels above the top.
    hover({200, 130});
    ASSERT_EQ(view.currentCursor().role, CursorRole::Rotate);
    // From straight above the group centre (200, 200) to its right is a quarter turn: a goes to
    // (200, 100), b to (200, 300), and each takes 90 as its rotation.
    drag({200, 130}, {300, 200}); // pointing right: 90 degrees
    EXPECT_NEAR(a.properties().centreX, 200.0f, 1e-3);
    EXPECT_NEAR(a.properties().centreY, 100.0f, 1e-3);
    EXPECT_NEAR(b.properties().centreY, 300.0f, 1e-3);
    EXPECT_FLOAT_EQ(a.properties().rotation, 90.0f);
    EXPECT_FLOAT_EQ(view.selection().groupAngle(), 90.0f);
}

TEST_F(CanvasViewTest, SelectionHandlesAreLightWithADarkEdgeOnAnyColour)
{
    // Art in the colours inverted pixels fringe worst on: the handles look the same on each.
    for (const QColor colour : {QColor(255, 0, 255), QColor(0, 255, 0), QColor(128, 128, 128)}) {
        view.document().objects.clear();
        QImage art(100, 100, QImage::Format_ARGB32);
        art.fill(colour);
        const QString path = testRoot() + QStringLiteral("/canvas/handles.png");
        ASSERT_TRUE(QDir().mkpath(testRoot() + QStringLiteral("/canvas")));
        ASSERT_TRUE(art.save(path, "PNG"));
        auto object = std::make_unique<ImageObject>();
        ASSERT_TRUE(object->loadPicture(path));
        object->setCentre(200, 200);
        add(std::move(object));
        click({200, 200});
        ASSERT_TRUE(view.document().objects.at(0)->isSelected());
        const QImage shown = refresh();
        // The top-left corner handle: 7 x 7 at (147, 147), its rim dark, its inside light.
        EXPECT_EQ(QColor(shown.pixel(147, 150)).lightness() < 60, true)
            << colour.name().toStdString();
        EXPECT_EQ(QColor(shown.pixel(149, 149)), QColor(Qt::white)) << colour.name().toStdString();
        // The box's outline between the handles: a light line on a dark edge.
        EXPECT_EQ(QColor(shown.pixel(175, 150)), QColor(Qt::white));
        EXPECT_LT(QColor(shown.pixel(175, 151)).lightness(), 60);
    }
}

TEST_F(CanvasViewTest, DragsDrawOutlinesWithoutRenderingTheCanvasAgain)
{
    add(pictureObject(Look::Solid, {200, 200}));
    click({200, 200});
    refresh();
    // The rendered bitmap's cache key, which must not change while the drag is under way.
    const qint64 before = view.picture().bitmap().cacheKey();
    hover({250, 250});
    view.send(WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(250, 250));
    // The button is not released, so the refresh happens mid-drag.
    view.send(WM_MOUSEMOVE, MK_LBUTTON, makeLParam(290, 290));
    const QImage during = refresh();
    EXPECT_EQ(view.picture().bitmap().cacheKey(), before);
    EXPECT_FALSE(view.picture().dirty());
    // The right edge of the dragged box crosses where nothing was drawn before.
    bool outlined = false;
    // Scans around x = 290, where the dragged box's right edge is, for any pixel that is not
    // white.
    for (int x = 285; x < 296; ++x)
        outlined = outlined || during.pixel(x, 270) != QColor(Qt::white).rgb();
    EXPECT_TRUE(outlined);
    view.send(WM_LBUTTONUP, 0, makeLParam(290, 290));
    // Only the release marks the picture dirty, so the canvas renders once after the drag.
    EXPECT_TRUE(view.picture().dirty());
}

TEST_F(CanvasViewTest, AtAScaleOfTwoTheCanvasIsSharpAndHandlesKeepTheirSize)
{
    add(pictureObject(Look::Solid, {200, 200}));
    click({200, 200});
    // A handle's extent on a row through the left edge's midpoint, in device pixels.
    auto handleWidth = [this](double ratio) {
        // Paints deselected, then selected, and finds the first and last differing device pixels
        // on a row just below the left edge's midpoint.
        const QImage plain = [&] {
            view.document().objects.at(0)->setSelected(false);
            QImage image = refresh(ratio);
            view.document().objects.at(0)->setSelected(true);
            return image;
        }();
        const QImage handles = refresh(ratio);
        const int y = int(200 * ratio) + 1;
        int left = -1, right = -1;
        for (int x = int(140 * ratio); x < int(160 * ratio); ++x) {
            if (plain.pixel(x, y) != handles.pixel(x, y)) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        return right - left + 1;
    };
    // 7 device pixels at ratio 1 and 14 at ratio 2, so handles keep their size in view pixels.
    EXPECT_EQ(handleWidth(1.0), 7);
    EXPECT_EQ(handleWidth(2.0), 14);
    // The picture's right edge goes from its colour to white from one device pixel to the
    // next, with nothing blended between.
    view.document().objects.at(0)->setSelected(false);
    const QImage sharp = refresh(2.0);
    int changes = 0;
    // The right edge at 250 is device column 500 at ratio 2; scanning 480..519 on device row 400
    // finds a single change, from the drawn colour to white.
    for (int x = 480; x < 520; ++x) {
        const QColor c = sharp.pixelColor(x, 400);
        EXPECT_TRUE(c == QColor(Qt::white) || (c.red() == 200 && c.green() == 40)) << x;
        changes += c != sharp.pixelColor(x - 1, 400);
    }
    EXPECT_EQ(changes, 1);
}

TEST_F(CanvasViewTest, AtAScaleOfTwoATextIsDrawnAnewAtTwiceItsPixels)
{
    auto text = std::make_unique<VectorObject>();
    ASSERT_TRUE(text->setText(QStringLiteral("Il")));
    text->data().textMode = std::int32_t(TextMode::Simple);
    text->data().warp.setP(1, 150.0f);
    text->setCentre(200, 200);
    add(std::move(text));
    CanvasPicture& picture = view.picture();
    const CanvasSettings& canvas = view.document().canvas.settings;
    refresh(2.0);
    // After a paint at ratio 2, the picture wants detail at 2 but not at 1; rendering it clears
    // the request.
    EXPECT_FALSE(picture.wantsDetail(1.0, canvas));
    ASSERT_TRUE(picture.wantsDetail(2.0, canvas));
    ASSERT_TRUE(picture.renderDetail(view.pipeline(), view.document(), 2.0).ok());
    EXPECT_FALSE(picture.wantsDetail(2.0, canvas));
    // The detail picture is the 400 x 400 canvas at twice its pixels.
    ASSERT_EQ(picture.detail().size(), QSize(800, 800));
    // Across a stem, ink starts within a device pixel or two; the canvas-sized picture
    // magnified twice would take three or four.
    const QImage painted = refresh(2.0);
    const int y = int(view.view().toScreen(QPointF(200, 200)).y() * 2);
    int longest = 0, run = 0;
    for (int x = 0; x < painted.width(); ++x) {
        const int grey = qGray(painted.pixel(x, y));
        // Tracks the longest run of mid-grey pixels, neither near black nor near white, along the
        // row through the text's centre.
        run = grey > 25 && grey < 230 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 1);
    EXPECT_LE(longest, 2);
    // Any change makes the detail picture go until it is drawn again.
    view.document().objects.at(0)->setCentre(210, 200);
    view.markDirty();
    // markDirty drops the detail picture at once.
    EXPECT_TRUE(picture.detail().isNull());
}

TEST_F(CanvasViewTest, DraggingAProjectiveCornerWarpsTheTextAndKeepsTheCornerUnderThePointer)
{
    auto text = std::make_unique<VectorObject>();
    ASSERT_TRUE(text->setText(QStringLiteral("Lean")));
    text->data().textMode = std::int32_t(TextMode::Projective);
    const float corners[8] = {0, 200, 240, -20, 0, 20, 100, 120}; // x0..x3, y0..y3
    for (int i = 0; i < 8; ++i)
        text->data().warp.setP(i, corners[i]);
    text->setCentre(200, 200);
    LogoObject& object = add(std::move(text));
    object.setSelected(true);
    refresh();
    // Corner 2 of the selection's projective points, in screen coordinates.
    const QPoint corner = view.selection().set(0).projectivePoints[2].toPoint();
    hover(corner);
    ASSERT_EQ(view.currentCursor().role, CursorRole::ControlPoint);
    const QPoint to = corner + QPoint(40, 20);
    // Dragged 40 right and 20 down at zoom 1, the corner's x, p(2), goes from 240 to 280 and its
    // y, p(6), from 100 to 120.
    drag(corner, to);

    const auto& warped = static_cast<const VectorObject&>(*view.document().objects.at(0));
    EXPECT_FLOAT_EQ(warped.data().warp.p(2), 280.0f);
    EXPECT_FLOAT_EQ(warped.data().warp.p(6), 120.0f);
    const QPointF now = view.selection().set(0).projectivePoints[2];
    // After the warp, the shown corner is within a pixel of where the pointer was released.
    EXPECT_NEAR(now.x(), to.x(), 1.0);
    EXPECT_NEAR(now.y(), to.y(), 1.0);
    EXPECT_EQ(view.history().size(), 1);
    float angle = 0;
    // One history entry; undo restores the original x of 240.
    ASSERT_TRUE(view.history().undo({view.document().objects, angle}));
    EXPECT_FLOAT_EQ(
        static_cast<const VectorObject&>(*view.document().objects.at(0)).data().warp.p(2), 240.0f);
}
