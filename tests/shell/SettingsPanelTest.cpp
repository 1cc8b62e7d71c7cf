/*
 * Drives the logo editor's settings panel through the messages its pages receive, then checks the
 * effect on the canvas, the shared panel state and the undo history. The fixture starts an
 * Application, adds objects already selected and publishes them as the canvas does. Helpers build
 * WM_COMMAND notifications with the code in the high 16 bits and the control id in the low 16, or
 * send real mouse and key events to widgets. ScriptedPrompts answers file, colour and beep
 * requests and records what was asked. FontRecordTest checks the LogFont conversion with no
 * window.
 */
#include "ScriptedPrompts.h"

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/commands/CommandIds.h"
#include "shell/panels/settings/FontRecord.h"
#include "shell/panels/settings/SectionList.h"
#include "shell/panels/settings/WPSettings.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "editor/CanvasMessages.h"
#include "editor/EditCommands.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "support/TestFolders.h"
#include "uikit/UIColorButton.h"
#include "uikit/UIComboBox.h"
#include "uikit/UIMessage.h"
#include "uikit/UIWindowScaleBar.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

using namespace shell;
using settings::AutoEffectsPage;
using settings::ColourPage;
using settings::EffectsPage;
using settings::LayersPage;
using settings::ObjectPage;
using settings::ThreeDPage;

namespace {

// The designer with the settings panel attached to its canvas; objects are put on the canvas
// directly and published as the canvas does after every change.
class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartOptions options;
        options.splashMilliseconds = 0;
        app = std::make_unique<Application>(std::move(options));
        ASSERT_TRUE(app->start());
        // Quit-on-destroy is turned off so that resetting app in TearDown does not quit the
        // application.
        app->mainWindow().setQuitOnDestroy(false);
        QCoreApplication::processEvents();
    }
    void TearDown() override { app.reset(); }

    editor::CanvasView& canvas() { return app->mainWindow().canvas(); }
    WPSettings& panel() { return app->mainWindow().logoEditor().settingsPanel(); }
    ObjectPage& page() { return panel().objectPage(); }

    // The object is selected before it joins the document, then marked dirty and published as new,
    // so the panel fills its pages for it. The returned reference refers to the object now held in
    // the document's list.
    LogoObject& select(std::unique_ptr<LogoObject> object)
    {
        LogoObject& added = *object;
        added.setSelected(true);
        canvas().document().objects.append(std::move(object));
        canvas().markDirty();
        canvas().publish(true); // as a new object
        return added;
    }
    LogoObject& picture()
    {
        const QString path = testRoot() + QStringLiteral("/settings/picture.png");
        // QImage::save then overwrites this empty file with the PNG.
        writeTestFile(path, {});
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        auto object = std::make_unique<ImageObject>();
        EXPECT_TRUE(object->loadPicture(path));
        object->setCentre(200, 200);
        return select(std::move(object));
    }
    LogoObject& simpleText()
    {
        auto text = std::make_unique<VectorObject>();
        EXPECT_TRUE(text->setText(QStringLiteral("Logo")));
        text->setCentre(200, 150);
        return select(std::move(text));
    }
    LogoObject& circularText()
    {
        auto text = std::make_unique<VectorObject>();
        EXPECT_TRUE(text->setText(QStringLiteral("Logo")));
        text->setTextMode(TextMode::Circular);
        // warp{} zeroes the warp parameters that are not set here.
        WarpParams warp{};
        warp.setP(0, 150.0f);
        warp.setP(1, 60.0f);
        text->setWarp(warp);
        text->setCentre(200, 150);
        return select(std::move(text));
    }
    // A scale bar's drag as its parent sees it: the bar moves, reports the start with the value
    // before, then reports each value it moves to.
    void drag(int slider, std::initializer_list<int> values)
    {
        // Trace for {200, 90, 10} from 255: set 200, send start with 255, send changed 200, then
        // changed 90 and changed 10. The drag has a single start.
        ui::UIWindowScaleBar& bar = page().slider(slider)->bar();
        const int before = bar.value();
        bool first = true;
        for (const int value : values) {
            bar.setValue(value);
            if (first)
                notify(slider, ui::kScaleChangeStarts, before);
            first = false;
            notify(slider, ui::kScaleValueChanged, bar.value());
        }
    }
    void notify(int control, std::uint32_t code, int value)
    {
        // For example, code 0 with control FlipHorizontal packs to just the control id; the value
        // travels as the last argument.
        page().send(ui::WM_COMMAND, code << 16 | std::uint32_t(control), value);
    }
    void notifyColourPage(int control, std::uint32_t code, int value)
    {
        panel().colourPage().send(ui::WM_COMMAND, code << 16 | std::uint32_t(control), value);
    }
    // A control's notification as the page it sits on receives it.
    static void command(ui::UIWindow& on, int control, std::uint32_t code, int value)
    {
        on.send(ui::WM_COMMAND, code << 16 | std::uint32_t(control), value);
    }
    // A left click as the mouse gives it, at a point of the widget.
    static void click(QWidget& target, QPoint at)
    {
        // The press reports LeftButton as held and the release reports no button held, as a real
        // click does.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)), Qt::LeftButton,
                              held, Qt::NoModifier);
            QApplication::sendEvent(&target, &event);
        }
    }
    // Clicks the control, then calls `whileOpen` from inside the pop-up it opens.
    static void openAndChoose(QWidget& control, const std::function<void()>& whileOpen)
    {
        // The zero-time timer fires at the next pass of an event loop. If the click opens a pop-up
        // with its own loop, whileOpen runs while that pop-up is open.
        QTimer::singleShot(0, whileOpen);
        click(control, QPoint(5, 5));
    }
    // shown reads the hidden flag and enabled reads the window's enable flag; a control can be
    // shown but disabled.
    [[nodiscard]] bool shown(int control) { return !page().button(control)->isHidden(); }
    [[nodiscard]] bool enabled(int control) { return page().button(control)->isWindowEnabled(); }

    ScriptedPrompts prompts;
    ScopedPrompts scoped{prompts};
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(SettingsPanelTest, NothingSelectedNamesTheCanvasAndDisablesEveryControl)
{
    canvas().publish();
    const StringTable& strings = StringTable::instance();
    EXPECT_EQ(panel().kind(), 8);
    EXPECT_EQ(panel().sideBar().pageTitle(0), strings.text(1607));
    // With no selection, every object control is off; ResetOther is the reset that is shown, and
    // ResetCircular stays hidden.
    for (const int slider : {ObjectPage::Rotation, ObjectPage::Transparency})
        EXPECT_FALSE(page().slider(slider)->isEnabled()) << slider;
    for (const int button :
         {ObjectPage::FlipHorizontal, ObjectPage::FlipVertical, ObjectPage::ResetOther}) {
        EXPECT_FALSE(enabled(button)) << button;
    }
    EXPECT_TRUE(shown(ObjectPage::ResetOther));
    EXPECT_FALSE(shown(ObjectPage::ResetCircular));
}

TEST_F(SettingsPanelTest, ATransparencyDragIsOneUndoStep)
{
    LogoObject& object = picture();
    // A new picture starts fully opaque, at 255.
    EXPECT_EQ(page().slider(ObjectPage::Transparency)->value(), 255);
    EXPECT_EQ(panel().sideBar().pageTitle(0), StringTable::instance().text(1600));
    const int records = canvas().history().size();
    // Three values in one drag must make a single undo record.
    drag(ObjectPage::Transparency, {200, 90, 10});
    EXPECT_EQ(canvas().history().size(), records + 1);
    // The transparency lives in the top byte of tint, so >> 24 reads back the dragged 10.
    EXPECT_EQ(object.properties().colour.tint >> 24, 10u);
    EXPECT_EQ(page().slider(ObjectPage::Transparency)->value(), 10);
    EXPECT_TRUE(enabled(ObjectPage::ResetOther));
    // Undo restores 255, and the slider follows it; the object is read again from the document
    // after the undo.
    ASSERT_TRUE(canvas().editCommand(editor::command::kUndo));
    EXPECT_EQ(canvas().document().objects.at(0)->properties().colour.tint >> 24, 255u);
    EXPECT_EQ(page().slider(ObjectPage::Transparency)->value(), 255);
}

TEST_F(SettingsPanelTest, AFlipIsOneShotWithOneUndoStep)
{
    LogoObject& object = picture();
    const int records = canvas().history().size();
    // Code 0 with value 1 is the button's click; the flip is applied at once, with no drag.
    notify(ObjectPage::FlipHorizontal, 0, 1);
    EXPECT_EQ(canvas().history().size(), records + 1);
    // Unary + turns the field into a plain promoted value, so gtest can take it even if it is a
    // char or a bit-field.
    EXPECT_NE(+object.properties().flipHorizontal, 0);
    EXPECT_TRUE(page().button(ObjectPage::FlipHorizontal)->checked());
}

TEST_F(SettingsPanelTest, ACircularTextShowsTheRadiusAndItsResetOnlyOffDefault)
{
    circularText();
    EXPECT_TRUE(shown(ObjectPage::ResetCircular));
    EXPECT_FALSE(shown(ObjectPage::ResetOther));
    EXPECT_FALSE(page().slider(ObjectPage::Radius)->isHidden());
    EXPECT_EQ(page().label(ObjectPage::Radius)->controlId(), 1872);
    EXPECT_FALSE(page().label(ObjectPage::Radius)->isHidden());
    EXPECT_TRUE(page().slider(ObjectPage::Concavity)->isHidden());
    EXPECT_TRUE(page().slider(ObjectPage::Frequency)->isHidden());
    // Reset starts disabled because the new text is at its defaults.
    EXPECT_FALSE(enabled(ObjectPage::ResetCircular));
    // The radius follows the canvas size when made, so it is no part of the defaults.
    drag(ObjectPage::Radius, {900});
    EXPECT_FALSE(enabled(ObjectPage::ResetCircular));
    // Rotation is one of the defaults, so moving it to 45 enables reset.
    drag(ObjectPage::Rotation, {20, 45});
    EXPECT_TRUE(enabled(ObjectPage::ResetCircular));
    notify(ObjectPage::ResetCircular, 0, 0);
    EXPECT_FALSE(enabled(ObjectPage::ResetCircular));
    EXPECT_EQ(page().slider(ObjectPage::Rotation)->value(), 0);
    // Reset puts rotation back to 0 but leaves the radius at the dragged 900.
    EXPECT_EQ(page().slider(ObjectPage::Radius)->value(), 900);
}

TEST_F(SettingsPanelTest, SelectionMessagesStoreTheKindAndOpenTheObjectPage)
{
    const StringTable& strings = StringTable::instance();
    // Starting on page 2 shows where each message leaves the side bar.
    panel().sideBar().activatePage(2);
    EXPECT_EQ(panel().sideBar().pageTitle(0), strings.text(1700));
    struct Case {
        int operation;
        int kind;
        int expectedKind;
        int expectedPage;
    };
    for (const Case& c :
         {Case{15, 3, 3, 2}, Case{15, 10, 3, 2}, Case{15, -1, 3, 2}, Case{16, 5, 5, 0}}) {
        panel().send(ui::WM_COMMAND, editor::canvasOperation(c.operation), c.kind);
        EXPECT_EQ(panel().kind(), c.expectedKind) << c.operation << " " << c.kind;
        EXPECT_EQ(panel().sideBar().activeIndex(), c.expectedPage) << c.operation << " " << c.kind;
    }
    // The title of page 0 then follows the stored kind 5.
    EXPECT_EQ(panel().sideBar().pageTitle(0), strings.text(1605));
}

TEST_F(SettingsPanelTest, ANewSolidColourPutsTheHueBackToZero)
{
    simpleText();
    ColourPage& colours = panel().colourPage();
    EXPECT_EQ(colours.section(), ColourPage::SolidColour);
    ui::UIWindowScaleBar& hue = colours.slider(ColourPage::Hue)->bar();
    // A hue drag to 90, made of one start and one change.
    hue.setValue(90);
    notifyColourPage(ColourPage::Hue, ui::kScaleChangeStarts, 0);
    notifyColourPage(ColourPage::Hue, ui::kScaleValueChanged, 90);
    ASSERT_EQ(+app->shared().panel.adjust.hue, 90);
    const int records = canvas().history().size();
    // A colour button passes its RGB as an int in the value.
    notifyColourPage(ColourPage::SolidColourButton, 0, int(ui::rgb(0, 128, 255)));
    EXPECT_EQ(canvas().history().size(), records + 1);
    // The new solid colour sets the hue back to 0, inside the same undo record.
    EXPECT_EQ(+app->shared().panel.adjust.hue, 0);
    // The mask compares only the low 24 bits, which hold the RGB.
    EXPECT_EQ(app->shared().panel.solid.colour & 0xFFFFFFu, ui::rgb(0, 128, 255));
    EXPECT_EQ(colours.slider(ColourPage::Hue)->value(), 0);
}

TEST_F(SettingsPanelTest, AColourModePopUpSendsEveryChoice)
{
    simpleText();
    const int records = canvas().history().size();
    // current is the index of the mode in use. Sending it still adds a record, and sending the
    // other index adds a second.
    const int current = app->shared().panel.solid.mode == editor::kModeColourise ? 0 : 1;
    notifyColourPage(ColourPage::SolidMode, 0, current);
    EXPECT_EQ(canvas().history().size(), records + 1);
    notifyColourPage(ColourPage::SolidMode, 0, 1 - current);
    EXPECT_EQ(canvas().history().size(), records + 2);
}

TEST_F(SettingsPanelTest, AGradientResetOpensTheGradientSection)
{
    simpleText();
    ColourPage& colours = panel().colourPage();
    // A gradient start colour moves the gradient off its defaults, which enables its reset.
    notifyColourPage(ColourPage::GradientStart, 0, int(ui::rgb(255, 0, 0)));
    // Switching to Adjustments makes the reset bring the gradient section back.
    colours.chooseSection(ColourPage::Adjustments);
    ASSERT_TRUE(colours.button(ColourPage::ResetGradient)->isWindowEnabled());
    notifyColourPage(ColourPage::ResetGradient, 0, 0);
    EXPECT_EQ(colours.section(), ColourPage::Gradient);
    EXPECT_FALSE(colours.button(ColourPage::ResetGradient)->isHidden());
    // Contrast belongs to the Adjustments section, so it is hidden once Gradient shows.
    EXPECT_TRUE(colours.slider(ColourPage::Contrast)->isHidden());
    EXPECT_FALSE(colours.button(ColourPage::ResetGradient)->isWindowEnabled());
}

TEST_F(SettingsPanelTest, APictureHasNoOutlineAndABlurDragIsOneStep)
{
    picture();
    EffectsPage& effects = panel().effectsPage();
    effects.chooseSection(EffectsPage::Outline);
    // For a picture the outline controls are disabled.
    EXPECT_FALSE(effects.slider(EffectsPage::OutlineWidth)->isEnabled());
    EXPECT_FALSE(effects.button(EffectsPage::ResetOutline)->isWindowEnabled());
    effects.chooseSection(EffectsPage::Blur);
    EXPECT_FALSE(effects.button(EffectsPage::ResetBlur)->isWindowEnabled());
    const int records = canvas().history().size();
    ui::UIWindowScaleBar& bar = effects.slider(EffectsPage::BlurAmount)->bar();
    const auto send = [&effects](std::uint32_t code, int value) {
        effects.send(ui::WM_COMMAND, code << 16 | std::uint32_t(EffectsPage::BlurAmount), value);
    };
    // 8 then 20: only the first sends the start, with the value before, so the two values make one
    // record.
    for (const int value : {8, 20}) {
        const int before = bar.value();
        bar.setValue(value);
        if (value == 8)
            send(ui::kScaleChangeStarts, before);
        send(ui::kScaleValueChanged, value);
    }
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(+app->shared().panel.blur.amount, 20);
    EXPECT_TRUE(effects.button(EffectsPage::ResetBlur)->isWindowEnabled());
}

TEST_F(SettingsPanelTest, ApplyGivesTheTextOneUndoStepAndAnEmptyFieldOnlyBeeps)
{
    simpleText();
    EXPECT_EQ(page().textField().text(), QStringLiteral("Logo"));
    const int records = canvas().history().size();
    page().textField().setText(QString());
    // An empty field only beeps and adds no undo record.
    notify(ObjectPage::ApplyText, 0, 0);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(canvas().history().size(), records);
    page().textField().setText(QStringLiteral("Brand"));
    notify(ObjectPage::ApplyText, 0, 0);
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(app->shared().panel.object.text.text(), QStringLiteral("Brand"));
    // After a publish the field shows the text stored on the object.
    canvas().publish();
    EXPECT_EQ(page().textField().text(), QStringLiteral("Brand"));
}

TEST_F(SettingsPanelTest, TheEdgePopUpSendsOnlyAChangedMode)
{
    auto text = std::make_unique<VectorObject>();
    ASSERT_TRUE(text->setText(QStringLiteral("Logo")));
    text->setTextMode(TextMode::Concave);
    WarpParams warp{};
    warp.setP(0, 300.0f);
    warp.setP(1, 100.0f);
    warp.setP(2, -0.5f);
    text->setWarp(warp);
    text->setCentre(200, 150);
    // Concave text with three warp parameters; its edge mode starts at kEdgeBoth.
    select(std::move(text));
    EXPECT_FALSE(page().button(ObjectPage::EdgeMode)->isHidden());
    ASSERT_EQ(+app->shared().panel.text.edgeMode, editor::kEdgeBoth);
    const int records = canvas().history().size();
    notify(ObjectPage::EdgeMode, 0, 2); // top and bottom: the current mode
    EXPECT_EQ(canvas().history().size(), records);
    notify(ObjectPage::EdgeMode, 0, 0); // top
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(+app->shared().panel.text.edgeMode, editor::kEdgeTop);
}
TEST_F(SettingsPanelTest, InFullScreenAColourPopUpDisablesThePanelAndTheCanvas)
{
    simpleText();
    ColourPage& colours = panel().colourPage();
    // Outside full screen, opening the pop-up leaves the panel enabled.
    command(colours, ColourPage::SolidColourButton, ui::kColourPopupOpening, 0);
    EXPECT_TRUE(panel().isWindowEnabled()); // only in full screen
    command(colours, ColourPage::SolidColourButton, ui::kColourPopupClosed, 0);
    platform::writeSettingInt(platform::kSettingsSection, "FullScreen", 1); // no note
    // Full screen is entered through the key command, as the user would.
    app->mainWindow().keyCommand(cmd::kFullScreen);
    ASSERT_TRUE(app->mainWindow().fullScreen());
    command(colours, ColourPage::SolidColourButton, ui::kColourPopupOpening, 0);
    EXPECT_FALSE(panel().isWindowEnabled());
    EXPECT_FALSE(canvas().isWindowEnabled());
    command(colours, ColourPage::SolidColourButton, ui::kColourPopupClosed, 0);
    EXPECT_TRUE(panel().isWindowEnabled());
    EXPECT_TRUE(canvas().isWindowEnabled());
    // Full screen is left again before the test ends.
    app->mainWindow().keyCommand(cmd::kLeaveFullScreen);
}

TEST_F(SettingsPanelTest, BrowsingForAFillPictureIsOneStepAndACancelSendsNothing)
{
    LogoObject& text = simpleText();
    ColourPage& colours = panel().colourPage();
    colours.chooseSection(ColourPage::PictureFill);
    EXPECT_FALSE(colours.button(ColourPage::Browse)->isHidden());
    const int records = canvas().history().size();
    // With prompts.path unset the picker returns nothing, so no record is added.
    command(colours, ColourPage::Browse, 0, 0);
    ASSERT_EQ(prompts.asked.size(), 1u);
    // The filter offered by the open picker includes PNG files.
    EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("*.png")));
    EXPECT_EQ(canvas().history().size(), records);

    const QString path = testRoot() + QStringLiteral("/settings/fill.png");
    writeTestFile(path, {});
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path, "PNG"));
    // Now the picker answers with the PNG just written.
    prompts.path = path;
    command(colours, ColourPage::Browse, 0, 0);
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(+text.properties().fill.type, 4);
    EXPECT_EQ(text.properties().fill.picturePath.text(), path);
}

TEST_F(SettingsPanelTest, ChoosingAViewAngleSwitches3DOnInOneStep)
{
    // simpleText builds a VectorObject, which is what the cast assumes.
    auto& text = static_cast<VectorObject&>(simpleText());
    ASSERT_EQ(+text.settings3D().enabled, 0);
    ThreeDPage& threeD = panel().threeDPage();
    EXPECT_TRUE(threeD.button(ThreeDPage::ViewAngle)->isWindowEnabled());
    EXPECT_FALSE(threeD.button(ThreeDPage::Reset)->isWindowEnabled());
    const int records = canvas().history().size();
    command(threeD, ThreeDPage::ViewAngle, 0, 1); // 90 degrees
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(+text.settings3D().enabled, 1);
    EXPECT_EQ(+text.settings3D().viewAngle, 90.0f);
    EXPECT_TRUE(threeD.button(ThreeDPage::Reset)->isWindowEnabled());
    // Undo must switch 3D off again, read from the document's object.
    ASSERT_TRUE(canvas().editCommand(editor::command::kUndo));
    EXPECT_EQ(+static_cast<VectorObject&>(*canvas().document().objects.at(0)).settings3D().enabled,
              0);
}

TEST_F(SettingsPanelTest, A3DSliderStoresItsPositionAsAFloatInOneStep)
{
    auto& text = static_cast<VectorObject&>(simpleText());
    ThreeDPage& threeD = panel().threeDPage();
    ui::UIWindowScaleBar& bar = threeD.slider(ThreeDPage::Depth)->bar();
    const int before = bar.value();
    const int records = canvas().history().size();
    // Two values, 20 then 37, under one start make one record. The last value is stored as the
    // float 37.0 and 3D is switched on.
    bar.setValue(20);
    command(threeD, ThreeDPage::Depth, ui::kScaleChangeStarts, before);
    command(threeD, ThreeDPage::Depth, ui::kScaleValueChanged, 20);
    bar.setValue(37);
    command(threeD, ThreeDPage::Depth, ui::kScaleValueChanged, 37);
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(+app->shared().panel.threeD.depth, 37.0f);
    EXPECT_EQ(+text.settings3D().depth, 37.0f);
    EXPECT_EQ(+text.settings3D().enabled, 1);
}

TEST_F(SettingsPanelTest, TheTextureBoxAsksForAPictureAndACancelTurnsTheTextureOff)
{
    auto& text = static_cast<VectorObject&>(simpleText());
    ThreeDPage& threeD = panel().threeDPage();
    ui::UIWindowButton& box = *threeD.button(ThreeDPage::SideTexture);
    const int records = canvas().history().size();
    box.setChecked(true); // the box ticks itself before it reports the click
    // With no path set, the picker cancels, which unticks the box and leaves the texture off; the
    // cancel still adds one record.
    command(threeD, ThreeDPage::SideTexture, 0, 1);
    EXPECT_EQ(prompts.asked.back().kind, QStringLiteral("open"));
    EXPECT_FALSE(box.checked());
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(+text.settings3D().sideTextureOn, 0);
    EXPECT_FALSE(threeD.button(ThreeDPage::TextureOrientation)->isWindowEnabled());

    prompts.path = testRoot() + QStringLiteral("/settings/wood.png");
    box.setChecked(true);
    command(threeD, ThreeDPage::SideTexture, 0, 1);
    EXPECT_TRUE(box.checked());
    EXPECT_EQ(+text.settings3D().sideTextureOn, 1);
    EXPECT_EQ(text.settings3D().texturePath.text(), *prompts.path);
    EXPECT_TRUE(threeD.button(ThreeDPage::TextureOrientation)->isWindowEnabled());
    const size_t asked = prompts.asked.size();
    box.setChecked(false);
    command(threeD, ThreeDPage::SideTexture, 0, 0); // ticked: clearing asks nothing
    EXPECT_EQ(prompts.asked.size(), asked);
    EXPECT_EQ(+text.settings3D().sideTextureOn, 0);
    EXPECT_EQ(text.settings3D().texturePath.text(), QString());
    // Three records: the cancel, the chosen picture and the clear.
    EXPECT_EQ(canvas().history().size(), records + 3);
}

TEST_F(SettingsPanelTest, APictureDisablesThe3DPageAndTheEffectsFor3DShapes)
{
    picture();
    ThreeDPage& threeD = panel().threeDPage();
    for (const int control : {ThreeDPage::ViewAngle, ThreeDPage::SideTexture,
                              ThreeDPage::LightColour, ThreeDPage::Reset})
        EXPECT_FALSE(threeD.button(control)->isWindowEnabled()) << control;
    EXPECT_FALSE(threeD.slider(ThreeDPage::Depth)->isEnabled());
    AutoEffectsPage& effects = panel().autoEffectsPage();
    // For a picture, only auto effect types 0 to 3 stay enabled.
    for (int type = 0; type < AutoEffectsPage::kCount; ++type)
        EXPECT_EQ(effects.button(AutoEffectsPage::kFirstButton + type)->isWindowEnabled(),
                  type <= 3)
            << type;
}

TEST_F(SettingsPanelTest, AnAutoEffectIsOneUndoStepAndLeavesNothingSelected)
{
    simpleText();
    AutoEffectsPage& effects = panel().autoEffectsPage();
    const int records = canvas().history().size();
    command(effects, AutoEffectsPage::kFirstButton + 6, 0, 0); // glow
    EXPECT_EQ(canvas().history().size(), records + 1);
    // After an auto effect nothing is selected, so the panel shows the same kind as with an empty
    // selection.
    EXPECT_EQ(panel().kind(), 8);
    EXPECT_FALSE(effects.button(AutoEffectsPage::kFirstButton)->isWindowEnabled());
}

TEST_F(SettingsPanelTest, TheVisibilityCellOfAHiddenLockedObjectShowsUnlocksAndSelectsIt)
{
    LogoObject& hidden = picture();
    simpleText();
    // The picture is hidden and locked after the text is added, then republished so the layer rows
    // show it.
    hidden.setSelected(false);
    hidden.setHidden(true);
    hidden.setLocked(true);
    canvas().publish();
    panel().sideBar().activatePage(6);
    LayersPage& layers = panel().layersPage();
    ASSERT_EQ(layers.rows().count(), 2);
    EXPECT_TRUE(layers.rows().rows()[0].hidden);
    const int records = canvas().history().size();
    layers.rows().send(ui::WM_LBUTTONDOWN, 0, ui::makeLParam(33, 10)); // row 0, visibility
    EXPECT_EQ(+hidden.properties().hidden, 0);
    EXPECT_EQ(+hidden.properties().locked, 0);
    EXPECT_TRUE(hidden.isSelected());
    // Showing, unlocking and selecting all go into a single undo record.
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_FALSE(layers.rows().rows()[0].hidden);
    EXPECT_TRUE(layers.rows().rows()[0].selected);
}

TEST_F(SettingsPanelTest, HideAllDisablesLockAllUntilCleared)
{
    picture();
    simpleText();
    panel().sideBar().activatePage(6);
    LayersPage& layers = panel().layersPage();
    ui::UIWindowButton& hideAll = *layers.button(LayersPage::HideAll);
    hideAll.setChecked(true);
    command(layers, LayersPage::HideAll, 0, 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(canvas().document().objects.at(i)->properties().hidden, 0) << i;
    EXPECT_TRUE(hideAll.checked());
    // Lock all stays disabled while every object is hidden.
    EXPECT_FALSE(layers.button(LayersPage::LockAll)->isWindowEnabled());
    hideAll.setChecked(false);
    command(layers, LayersPage::HideAll, 0, 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(canvas().document().objects.at(i)->properties().hidden, 0) << i;
    EXPECT_TRUE(layers.button(LayersPage::LockAll)->isWindowEnabled());
}

TEST_F(SettingsPanelTest, AnEmptyDocumentDisablesAndClearsTheLayerBoxes)
{
    picture();
    LayersPage& layers = panel().layersPage();
    // A single selected picture ticks select-all.
    EXPECT_TRUE(layers.button(LayersPage::SelectAll)->checked());
    ASSERT_TRUE(canvas().editCommand(editor::command::kDelete));
    EXPECT_EQ(layers.rows().count(), 0);
    for (const int box : {LayersPage::SelectAll, LayersPage::HideAll, LayersPage::LockAll}) {
        EXPECT_FALSE(layers.button(box)->isWindowEnabled()) << box;
        EXPECT_FALSE(layers.button(box)->checked()) << box;
    }
    // With no rows, Delete is disabled as well.
    EXPECT_FALSE(layers.button(LayersPage::Delete)->isWindowEnabled());
}

TEST(FontRecordTest, EveryFieldSurvivesTheWayThereAndBack)
{
    LogFont record{};
    record.height = -27;
    record.width = 3;
    record.escapement = 450;
    record.orientation = 900;
    record.weight = 700;
    record.italic = 1;
    record.underline = 1;
    record.strikeOut = 1;
    record.charSet = 238;
    record.outPrecision = 4;
    record.clipPrecision = 2;
    record.quality = 5;
    record.pitchAndFamily = 34;
    // This face name fits in the record's name field.
    ASSERT_TRUE(record.faceName.setText(QStringLiteral("Liberation Sans Narrow")));
    const ui::UIFontDescription description = settings::fontDescription(record);
    EXPECT_EQ(description.height, -27);
    EXPECT_EQ(description.weight, 700);
    EXPECT_EQ(description.charSet, 238);
    EXPECT_EQ(description.faceName, QStringLiteral("Liberation Sans Narrow"));
    const std::optional<LogFont> back = settings::logFont(description);
    ASSERT_TRUE(back);
    // memcmp compares every byte of LogFont, so every field must survive the trip, including those
    // the test does not read directly.
    EXPECT_EQ(std::memcmp(&*back, &record, sizeof(LogFont)), 0);
}

TEST(FontRecordTest, AFaceNameTheRecordCannotHoldIsRefused)
{
    ui::UIFontDescription description;
    description.faceName = QString(31, u'x');
    // The record takes a 31-character face name but refuses 32 characters and this CJK name.
    EXPECT_TRUE(settings::logFont(description));
    description.faceName = QString(32, u'x');
    EXPECT_FALSE(settings::logFont(description));
    description.faceName = QStringLiteral("Noto Sans CJK \u65e5\u672c");
    EXPECT_FALSE(settings::logFont(description));
}

TEST_F(SettingsPanelTest, AChosenFontIsOneStepAndACancelledOneSendsNothing)
{
    auto& text = static_cast<VectorObject&>(simpleText());
    ui::UIWindowButton& button = *page().button(ObjectPage::Font);
    EXPECT_FALSE(button.isHidden());
    EXPECT_EQ(button.text(), QStringLiteral("Arial"));
    std::optional<ui::UIFontDescription> answer;
    QString sample;
    // The chooser is replaced with a lambda that checks its inputs and returns answer; an empty
    // optional stands for a cancel.
    page().setFontChooser(
        [&](const QRect& rect, const ui::UIFontDescription& current, const QString& text) {
            EXPECT_GE(rect.width(), 500);
            EXPECT_EQ(current.faceName, QStringLiteral("Arial"));
            sample = text;
            return answer;
        });
    const int records = canvas().history().size();
    notify(ObjectPage::Font, 0, 0);
    EXPECT_EQ(sample, QStringLiteral("Logo"));
    EXPECT_EQ(canvas().history().size(), records);

    // Starting from the current font means only the face and weight change.
    answer = settings::fontDescription(app->shared().panel.object.font);
    answer->faceName = QStringLiteral("Liberation Serif");
    answer->weight = 700;
    notify(ObjectPage::Font, 0, 0);
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(text.data().font.faceName.text(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(+text.data().font.weight, 700);
    EXPECT_EQ(button.text(), QStringLiteral("Liberation Serif"));
}

TEST_F(SettingsPanelTest, APageTallerThanItsWindowScrolls)
{
    simpleText();
    ThreeDPage& threeD = panel().threeDPage();
    // A window 120 high is shorter than the page, so Reset lies below it.
    threeD.moveWindow(0, 0, 200, 120);
    ui::UIWindowButton* reset = threeD.button(ThreeDPage::Reset);
    ASSERT_NE(reset, nullptr);
    EXPECT_GT(reset->geometry().top(), 120); // out of sight below
    // A far-off target scrolls the page to its end, which brings Reset into view.
    threeD.scrollTo(100000);
    EXPECT_GT(threeD.scrollPosition(), 0);
    EXPECT_LE(reset->geometry().bottom(), 120);
    // Rows scrolled up out of the window are not drawn over the page's top.
    EXPECT_TRUE(threeD.slider(ThreeDPage::Turn)->isHidden());
    threeD.scrollTo(0);
    EXPECT_FALSE(threeD.slider(ThreeDPage::Turn)->isHidden());
    // A window taller than the page needs no scrolling, so the position goes back to 0.
    threeD.moveWindow(0, 0, 200, 2000);
    EXPECT_EQ(threeD.scrollPosition(), 0);
}

TEST_F(SettingsPanelTest, AfterAColourChoiceTheSectionStaysAndTheKeysAreTheCanvasAgain)
{
    picture(); // a new picture opens the adjustments
    panel().sideBar().activatePage(1);
    ColourPage& colours = panel().colourPage();
    ASSERT_EQ(colours.section(), ColourPage::Adjustments);
    // colourPick is what the scripted colour chooser returns.
    prompts.colourPick = int(ui::rgb(0, 128, 255));
    auto& colourButton =
        static_cast<ui::UIColorButton&>(*colours.button(ColourPage::SolidColourButton));
    auto& mode = static_cast<ui::UIComboBox&>(*colours.button(ColourPage::SolidMode));
    const std::pair<const char*, std::function<void()>> choices[] = {
        {"system colour dialog",
         [&] {
             openAndChoose(colourButton,
                           [&] { click(colourButton.popup().standardButton(), QPoint(5, 5)); });
         }},
        {"mode",
         [&] {
             openAndChoose(mode, [&] {
                 ui::UIWindowListBoxClient& rows = mode.items();
                 click(rows, rows.itemRect(1).center());
             });
         }},
    };
    for (const auto& [name, choose] : choices) {
        SCOPED_TRACE(name);
        // Row 1 of the section list opens the solid colour section before each choice.
        notifyColourPage(settings::SectionList::kId, 0, 1); // the solid colour row
        ASSERT_EQ(colours.section(), ColourPage::SolidColour);
        // The canvas holds the focus before each choice, so the test can check that the choice
        // gives it back.
        QApplication::setActiveWindow(&app->mainWindow());
        canvas().setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &canvas());
        const int records = canvas().history().size();
        choose();
        QCoreApplication::processEvents();
        EXPECT_EQ(canvas().history().size(), records + 1);
        EXPECT_EQ(colours.section(), ColourPage::SolidColour);
        EXPECT_FALSE(colourButton.isHidden());
        EXPECT_EQ(QApplication::focusWidget(), &canvas());
    }
    // Delete reaches the logo, not a field of the panel.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    // The Delete key reached the canvas, so the single picture is gone.
    EXPECT_EQ(canvas().document().objects.count(), 0);
}

TEST_F(SettingsPanelTest, AfterApplyTheTextFieldShowsTheCanvasTextAndEnterApplies)
{
    auto& text = static_cast<VectorObject&>(simpleText());
    QLineEdit& line = page().textField().field().lineEdit();
    QApplication::setActiveWindow(&app->mainWindow());
    line.setFocus();
    // Each call selects all first, so it replaces the text; each key event carries only its text,
    // as typing does.
    const auto type = [&line](const QString& words) {
        line.selectAll();
        for (const QChar c : words) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&line, &press);
        }
    };
    const int records = canvas().history().size();
    type(QStringLiteral("Brand"));
    ui::UIWindowButton& apply = *page().button(ObjectPage::ApplyText);
    // Apply is clicked twice, and both the object and the field keep "Brand" each time.
    for (int twice = 0; twice < 2; ++twice) {
        click(apply, QPoint(5, 5));
        EXPECT_EQ(text.data().text.text(), QStringLiteral("Brand"));
        EXPECT_EQ(line.text(), QStringLiteral("Brand"));
    }
    // At least one record is added; the test does not fix what the second click adds.
    EXPECT_GT(canvas().history().size(), records);
    const int applied = canvas().history().size();
    type(QStringLiteral("Cake"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the field applies the text like the button does, adding one more record.
    QApplication::sendEvent(&line, &enter);
    EXPECT_EQ(text.data().text.text(), QStringLiteral("Cake"));
    EXPECT_EQ(line.text(), QStringLiteral("Cake"));
    EXPECT_EQ(canvas().history().size(), applied + 1);
}
