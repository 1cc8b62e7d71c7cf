/*
 * Drives the canvas through its command path. Arguments go into a SharedBuffers instance that
 * CanvasOperations reads, and each operation is a WM_COMMAND whose number is wrapped by
 * canvasOperation. The tests check that a panel gesture becomes one undo record, and that a drag
 * step re-renders only the edited object yet matches a full redraw. They also check that bad
 * input, or input during a mouse press, changes nothing, and cover the drop, template-save, open
 * and layer-toggle paths. The fixture's message hook lets tests count the messages raised.
 */
#include "CanvasFixture.h"

#include "editor/CanvasOperations.h"
#include "editor/LayerOperations.h"
#include "editor/PropertyChanges.h"

#include <QDir>

using namespace canvastest;

namespace {

// The canvas driven as the shell and the panels drive it: arguments in the shared buffers, the
// operation in a WM_COMMAND message.
class CanvasOperationsTest : public CanvasFixture {
protected:
    // Returns the view's answer; the tests read 1 as accepted and 0 as refused.
    std::int32_t operation(int op, std::int32_t argument = 0)
    {
        return view.send(WM_COMMAND, canvasOperation(op), argument);
    }
    // One edit gesture of the settings panel: the begin phase, then each value's apply phase.
    void gesture(int code, std::initializer_list<std::function<void(PanelState&)>> steps)
    {
        // The begin phase is operation 18 sent while changeBegins is 1, and the flag is cleared
        // before the apply phases; the undo test below relies on this pairing to get one history
        // entry for several values.
        shared.panel.control.changeBegins = 1;
        EXPECT_EQ(operation(18, code), 1);
        shared.panel.control.changeBegins = 0;
        for (const auto& step : steps) {
            // Each step writes its value into the panel state, then the same operation applies it.
            step(shared.panel);
            EXPECT_EQ(operation(18, code), 1);
        }
    }
    SharedBuffers shared;
    // Declared after shared, so members are constructed in that order and shared exists when
    // CanvasOperations takes it.
    CanvasOperations operations{view, shared};
};

} // namespace

TEST_F(CanvasOperationsTest, AnOpacityDragIsOneUndoStep)
{
    LogoObject& object = add(pictureObject(Look::Solid, {200, 200}));
    object.setSelected(true);
    refresh();
    // One begin phase, then three apply phases.
    gesture(property::kOpacity, {[](PanelState& p) { p.object.opacity = 200; },
                                 [](PanelState& p) { p.object.opacity = 120; },
                                 [](PanelState& p) { p.object.opacity = 10; }});
    EXPECT_EQ(view.history().size(), 1);
    // Opacity is held in the tint's top byte, so shifting by 24 reads it: 10 after the last step,
    // 255 after undo.
    EXPECT_EQ(view.document().objects.at(0)->properties().colour.tint >> 24, 10u);
    ASSERT_TRUE(view.editCommand(command::kUndo));
    EXPECT_EQ(view.document().objects.at(0)->properties().colour.tint >> 24, 255u);
}

TEST_F(CanvasOperationsTest, ADragStepRendersOnlyTheChangedObject)
{
    LogoObject& other = add(pictureObject(Look::Disc, {100, 200}));
    LogoObject& changed = add(pictureObject(Look::Disc, {300, 200}));
    changed.setSelected(true);
    // The disc spans 250..350 about x = 300; (334, 234) is about 48 from its centre, just inside
    // the 50 radius.
    const QPoint edge = view.view().toScreen(QPointF(334, 234)).toPoint(); // the rim
    const QRgb sharp = refresh().pixel(edge);
    // Display cache keys taken before the edit show whether each object's display image was
    // rebuilt.
    const qint64 otherDisplay = other.cache().display.cacheKey();
    const qint64 changedDisplay = changed.cache().display.cacheKey();
    gesture(property::kBlur, {[](PanelState& p) { p.blur.amount = 12; }});
    const QImage painted = refresh();
    EXPECT_EQ(other.cache().display.cacheKey(), otherDisplay);
    EXPECT_NE(changed.cache().display.cacheKey(), changedDisplay);
    // The disc's rim now fades into the canvas: the view shows the change.
    EXPECT_NE(painted.pixel(edge), sharp);
}

TEST_F(CanvasOperationsTest, ADragRedrawsOneObjectBetweenTheOthersAsAWholeRedrawWould)
{
    // Three overlapping objects; the middle one is dragged, the top one is half transparent.
    add(pictureObject(Look::Solid, {180, 180}));
    LogoObject& middle = add(pictureObject(Look::Disc, {220, 200}));
    add(pictureObject(Look::Hole, {250, 230})).setColourAdjust([] {
        // Starting from a zeroed ColourAdjust, contrast and saturation are set to 1 and the tint's
        // top byte 0x80 gives about half opacity.
        ColourAdjust half = ColourAdjust{};
        half.tint = 0x80FFFFFFu;
        half.contrast = 1;
        half.saturation = 1;
        return half;
    }());
    middle.setSelected(true);
    refresh();
    // A reference rendered into a new CanvasPicture from the whole document, apart from the view's
    // cached layers.
    const auto wholeRedraw = [this] {
        CanvasPicture fresh;
        EXPECT_TRUE(fresh.render(view.pipeline(), view.document()).ok());
        return fresh.bitmap();
    };
    // Layers blend in another order than one object after the other: a unit of rounding.
    const auto expectClose = [](const QImage& actual, const QImage& expected) {
        // Every channel of every pixel is compared, alpha included, and only the largest
        // difference is checked against one unit.
        ASSERT_EQ(actual.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x) {
                const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
                for (const int shift : {0, 8, 16, 24})
                    worst =
                        std::max(worst, std::abs(int(a >> shift & 0xFF) - int(e >> shift & 0xFF)));
            }
        EXPECT_LE(worst, 1);
    };
    // Opacities below, between and at full, each applied as its own gesture and checked against a
    // full redraw.
    for (const int opacity : {200, 90, 255}) {
        SCOPED_TRACE(opacity);
        gesture(property::kOpacity, {[opacity](PanelState& p) { p.object.opacity = opacity; }});
        refresh();
        expectClose(view.picture().bitmap(), wholeRedraw());
    }
    // Anything else draws everything again: the bottom object moves under the layers.
    view.document().objects.at(0)->setCentre(150, 260);
    // A direct change marked dirty, not a panel gesture, so the next refresh redraws everything;
    // the gesture after it must still match.
    view.markDirty();
    refresh();
    expectClose(view.picture().bitmap(), wholeRedraw());
    gesture(property::kOpacity, {[](PanelState& p) { p.object.opacity = 30; }});
    refresh();
    expectClose(view.picture().bitmap(), wholeRedraw());
}

TEST_F(CanvasOperationsTest, RotationFromThePanelTurnsTheArrangementOnce)
{
    LogoObject& a = add(pictureObject(Look::Solid, {100, 200}));
    LogoObject& b = add(pictureObject(Look::Solid, {300, 200}));
    // The band from (20, 20) to (390, 390) covers both pictures.
    drag({20, 20}, {390, 390});
    ASSERT_TRUE(view.selection().multiSelection());
    // The panel sends an absolute rotation, so 90 applied twice leaves one quarter turn: a moves
    // from (100, 200) to (200, 100) about the group centre (200, 200).
    for (int i = 0; i < 2; ++i)
        gesture(property::kRotation, {[](PanelState& p) { p.object.rotation = 90; }});
    EXPECT_NEAR(a.properties().centreX, 200.0f, 0.5f);
    EXPECT_NEAR(a.properties().centreY, 100.0f, 0.5f);
    EXPECT_NEAR(b.properties().centreY, 300.0f, 0.5f);
    EXPECT_FLOAT_EQ(a.properties().rotation, 90.0f);
    EXPECT_FLOAT_EQ(view.selection().groupAngle(), 90.0f);
}

TEST_F(CanvasOperationsTest, BadInputIsRefusedWithoutAChangeOrARecord)
{
    LogoObject& object = add(pictureObject(Look::Solid, {200, 200}));
    object.setSelected(true);
    refresh();
    // A raw copy of the properties record, compared byte for byte at the end, so any field written
    // counts as a change.
    const QByteArray before(reinterpret_cast<const char*>(&object.properties()),
                            sizeof(ObjectProperties));
    shared.panel.object.opacity = 300; // outside 0-255
    // Each refusal is checked in both the begin and the apply phase.
    for (const int changeBegins : {1, 0}) {
        shared.panel.control.changeBegins = changeBegins;
        EXPECT_EQ(operation(18, property::kOpacity), 0);
        EXPECT_EQ(operation(18, 999), 0);
    }
    EXPECT_EQ(operation(99), 0);
    // With only one object, layer index 5 and index -1 are both out of range.
    EXPECT_FALSE(operations.layerOperation(layer::kToggleVisible, 5));
    EXPECT_FALSE(operations.layerOperation(layer::kToggleLock, -1));
    // Nothing changes under a drag.
    hover({200, 200});
    // The button stays down until the release, so the operations below arrive during a drag.
    view.send(WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(200, 200));
    shared.panel.object.opacity = 20;
    EXPECT_EQ(operation(18, property::kOpacity), 0);
    EXPECT_EQ(operation(12), 0);
    EXPECT_FALSE(operations.resetEffectGroup(158));
    view.send(WM_LBUTTONUP, 0, makeLParam(200, 200));
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(&object.properties()), sizeof(ObjectProperties)),
        before);
    EXPECT_EQ(view.history().size(), 0);
    // After all the refusals, the view still answers these operation numbers with 1.
    for (const int harmless : {11, 15, 16, 17})
        EXPECT_EQ(operation(harmless), 1);
}

TEST_F(CanvasOperationsTest, ADropComesThroughTheSharedBuffers)
{
    // Operation 9 reads the canvas size from the shared buffers before anything is dropped.
    shared.canvasSetup.width = 1200;
    shared.canvasSetup.height = 1200;
    shared.canvasSetup.unit = 0;
    EXPECT_EQ(operation(9), 1);
    const QString wide = testRoot() + QStringLiteral("/ops/wide.png");
    writeTestFile(wide, pngBytes(3000, 1000, Qt::blue));
    ASSERT_TRUE(shared.dropPath.setText(wide));
    // The pointer position before the drop, sent with no button held.
    view.send(WM_MOUSEMOVE, 0, makeLParam(300, 300));
    EXPECT_EQ(operation(1), 1);
    ASSERT_EQ(view.document().objects.count(), 1);
    EXPECT_NEAR(view.document().objects.at(0)->properties().scaleX, 0.132f, 1e-6);
    // The publish step wrote the new object into the panel state.
    EXPECT_EQ(std::int32_t{shared.panel.object.opacity}, 255);
    EXPECT_EQ(operation(14), 1);

    // The file does not exist: the drop answers 0, adds nothing and raises exactly one message
    // through the fixture's hook.
    ASSERT_TRUE(shared.dropPath.setText(testRoot() + QStringLiteral("/ops/missing.png")));
    EXPECT_EQ(operation(1), 0);
    EXPECT_EQ(view.document().objects.count(), 1);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(CanvasOperationsTest, SaveAsTemplateLeavesNothingToUndoAndOpenFailsCleanly)
{
    LogoObject& object = add(pictureObject(Look::Solid, {200, 200}));
    object.setSelected(true);
    // After the nudge operation 14 answers 1; after saving as a template, operation 10 with
    // argument 1, it answers 0.
    view.nudge(command::kNudgeRight, false);
    ASSERT_EQ(operation(14), 1);
    ASSERT_TRUE(QDir().mkpath(testRoot() + QStringLiteral("/ops")));
    ASSERT_TRUE(shared.documentPath.setText(testRoot() + QStringLiteral("/ops/logo.qzt")));
    EXPECT_EQ(operation(10, 1), 1);
    EXPECT_EQ(operation(14), 0);
    // publish refreshes the availability table, whose first entry is then 0.
    view.publish();
    EXPECT_EQ(view.availabilityTable()[0], 0);

    ASSERT_TRUE(shared.documentPath.setText(testRoot() + QStringLiteral("/ops/none.qzl")));
    // Opening a path that does not exist answers 0, keeps the current object and leaves operation
    // 14 at 0.
    EXPECT_EQ(operation(8), 0);
    EXPECT_EQ(view.document().objects.count(), 1); // a failed open keeps the logo
    EXPECT_EQ(operation(14), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The file cannot be loaded.\n")));
}

TEST_F(CanvasOperationsTest, LayerTogglesRecordTheirFlags)
{
    LogoObject& object = add(pictureObject(Look::Solid, {200, 200}));
    // Toggling visibility on layer 0 sets both hidden and locked; toggling select then clears both
    // and selects, each its own history entry.
    ASSERT_TRUE(operations.layerOperation(layer::kToggleVisible, 0));
    EXPECT_TRUE(object.properties().hidden && object.properties().locked);
    ASSERT_TRUE(operations.layerOperation(layer::kToggleSelect, 0));
    EXPECT_FALSE(object.properties().hidden || object.properties().locked);
    EXPECT_TRUE(object.isSelected());
    EXPECT_EQ(view.history().size(), 2);
    // Undo takes back only the select toggle, so the object is hidden again.
    ASSERT_TRUE(view.editCommand(command::kUndo));
    EXPECT_TRUE(object.properties().hidden);
}
