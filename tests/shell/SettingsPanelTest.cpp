#include "ScriptedPrompts.h"

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/panels/settings/WPSettings.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "editor/CanvasMessages.h"
#include "editor/EditCommands.h"
#include "platform/StringTable.h"
#include "support/TestFolders.h"
#include "uikit/UIMessage.h"
#include "uikit/UIWindowScaleBar.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace shell;
using settings::ColourPage;
using settings::EffectsPage;
using settings::ObjectPage;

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
        app->mainWindow().setQuitOnDestroy(false);
        QCoreApplication::processEvents();
    }
    void TearDown() override { app.reset(); }

    editor::CanvasView& canvas() { return app->mainWindow().canvas(); }
    WPSettings& panel() { return app->mainWindow().logoEditor().settingsPanel(); }
    ObjectPage& page() { return panel().objectPage(); }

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
        page().send(ui::WM_COMMAND, code << 16 | std::uint32_t(control), value);
    }
    void notifyColourPage(int control, std::uint32_t code, int value)
    {
        panel().colourPage().send(ui::WM_COMMAND, code << 16 | std::uint32_t(control), value);
    }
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
    EXPECT_EQ(page().slider(ObjectPage::Transparency)->value(), 255);
    EXPECT_EQ(panel().sideBar().pageTitle(0), StringTable::instance().text(1600));
    const int records = canvas().history().size();
    drag(ObjectPage::Transparency, {200, 90, 10});
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(object.properties().colour.tint >> 24, 10u);
    EXPECT_EQ(page().slider(ObjectPage::Transparency)->value(), 10);
    EXPECT_TRUE(enabled(ObjectPage::ResetOther));
    ASSERT_TRUE(canvas().editCommand(editor::command::kUndo));
    EXPECT_EQ(canvas().document().objects.at(0)->properties().colour.tint >> 24, 255u);
    EXPECT_EQ(page().slider(ObjectPage::Transparency)->value(), 255);
}

TEST_F(SettingsPanelTest, AFlipIsOneShotWithOneUndoStep)
{
    LogoObject& object = picture();
    const int records = canvas().history().size();
    notify(ObjectPage::FlipHorizontal, 0, 1);
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_NE(object.properties().flipHorizontal, 0);
    EXPECT_TRUE(page().button(ObjectPage::FlipHorizontal)->checked());
}

TEST_F(SettingsPanelTest, ACircularTextShowsTheRadiusAndItsResetOnlyOffDefault)
{
    circularText();
    EXPECT_TRUE(shown(ObjectPage::ResetCircular));
    EXPECT_FALSE(shown(ObjectPage::ResetOther));
    EXPECT_FALSE(page().slider(ObjectPage::Radius)->isHidden());
    EXPECT_TRUE(page().slider(ObjectPage::Concavity)->isHidden());
    EXPECT_TRUE(page().slider(ObjectPage::Frequency)->isHidden());
    EXPECT_FALSE(enabled(ObjectPage::ResetCircular));
    // The radius follows the canvas size when made, so it is no part of the defaults.
    drag(ObjectPage::Radius, {900});
    EXPECT_FALSE(enabled(ObjectPage::ResetCircular));
    drag(ObjectPage::Rotation, {20, 45});
    EXPECT_TRUE(enabled(ObjectPage::ResetCircular));
    notify(ObjectPage::ResetCircular, 0, 0);
    EXPECT_FALSE(enabled(ObjectPage::ResetCircular));
    EXPECT_EQ(page().slider(ObjectPage::Rotation)->value(), 0);
    EXPECT_EQ(page().slider(ObjectPage::Radius)->value(), 900);
}

TEST_F(SettingsPanelTest, SelectionMessagesStoreTheKindAndOpenTheObjectPage)
{
    const StringTable& strings = StringTable::instance();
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
    EXPECT_EQ(panel().sideBar().pageTitle(0), strings.text(1605));
}

TEST_F(SettingsPanelTest, ANewSolidColourPutsTheHueBackToZero)
{
    simpleText();
    ColourPage& colours = panel().colourPage();
    EXPECT_EQ(colours.section(), ColourPage::SolidColour);
    ui::UIWindowScaleBar& hue = colours.slider(ColourPage::Hue)->bar();
    hue.setValue(90);
    notifyColourPage(ColourPage::Hue, ui::kScaleChangeStarts, 0);
    notifyColourPage(ColourPage::Hue, ui::kScaleValueChanged, 90);
    ASSERT_EQ(app->shared().panel.adjust.hue, 90);
    const int records = canvas().history().size();
    notifyColourPage(ColourPage::SolidColourButton, 0, int(ui::rgb(0, 128, 255)));
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(app->shared().panel.adjust.hue, 0);
    EXPECT_EQ(app->shared().panel.solid.colour & 0xFFFFFFu, ui::rgb(0, 128, 255));
    EXPECT_EQ(colours.slider(ColourPage::Hue)->value(), 0);
}

TEST_F(SettingsPanelTest, AGradientResetOpensTheGradientSection)
{
    simpleText();
    ColourPage& colours = panel().colourPage();
    notifyColourPage(ColourPage::GradientStart, 0, int(ui::rgb(255, 0, 0)));
    colours.chooseSection(ColourPage::Adjustments);
    ASSERT_TRUE(colours.button(ColourPage::ResetGradient)->isWindowEnabled());
    notifyColourPage(ColourPage::ResetGradient, 0, 0);
    EXPECT_EQ(colours.section(), ColourPage::Gradient);
    EXPECT_FALSE(colours.button(ColourPage::ResetGradient)->isHidden());
    EXPECT_TRUE(colours.slider(ColourPage::Contrast)->isHidden());
    EXPECT_FALSE(colours.button(ColourPage::ResetGradient)->isWindowEnabled());
}

TEST_F(SettingsPanelTest, APictureHasNoOutlineAndABlurDragIsOneStep)
{
    picture();
    EffectsPage& effects = panel().effectsPage();
    effects.chooseSection(EffectsPage::Outline);
    EXPECT_FALSE(effects.slider(EffectsPage::OutlineWidth)->isEnabled());
    EXPECT_FALSE(effects.button(EffectsPage::ResetOutline)->isWindowEnabled());
    effects.chooseSection(EffectsPage::Blur);
    EXPECT_FALSE(effects.button(EffectsPage::ResetBlur)->isWindowEnabled());
    const int records = canvas().history().size();
    ui::UIWindowScaleBar& bar = effects.slider(EffectsPage::BlurAmount)->bar();
    const auto send = [&effects](std::uint32_t code, int value) {
        effects.send(ui::WM_COMMAND, code << 16 | std::uint32_t(EffectsPage::BlurAmount), value);
    };
    for (const int value : {8, 20}) {
        const int before = bar.value();
        bar.setValue(value);
        if (value == 8)
            send(ui::kScaleChangeStarts, before);
        send(ui::kScaleValueChanged, value);
    }
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(app->shared().panel.blur.amount, 20);
    EXPECT_TRUE(effects.button(EffectsPage::ResetBlur)->isWindowEnabled());
}

TEST_F(SettingsPanelTest, ApplyGivesTheTextOneUndoStepAndAnEmptyFieldOnlyBeeps)
{
    simpleText();
    EXPECT_EQ(page().textField().text(), QStringLiteral("Logo"));
    const int records = canvas().history().size();
    page().textField().setText(QString());
    notify(ObjectPage::ApplyText, 0, 0);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(canvas().history().size(), records);
    page().textField().setText(QStringLiteral("Brand"));
    notify(ObjectPage::ApplyText, 0, 0);
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(app->shared().panel.object.text.text(), QStringLiteral("Brand"));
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
    select(std::move(text));
    EXPECT_FALSE(page().button(ObjectPage::EdgeMode)->isHidden());
    ASSERT_EQ(app->shared().panel.text.edgeMode, editor::kEdgeBoth);
    const int records = canvas().history().size();
    notify(ObjectPage::EdgeMode, 0, 2); // top and bottom: the current mode
    EXPECT_EQ(canvas().history().size(), records);
    notify(ObjectPage::EdgeMode, 0, 0); // top
    EXPECT_EQ(canvas().history().size(), records + 1);
    EXPECT_EQ(app->shared().panel.text.edgeMode, editor::kEdgeTop);
}
