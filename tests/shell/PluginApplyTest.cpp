/*
 * Tests applying a plug-in filter to a logo object, both directly through applyPlugin and through
 * the designer's plug-ins page. The plug-in's dialog and render functions are scripted through the
 * global g_script. The dialog records what it was shown and given, edits or hands out settings,
 * and returns the scripted answer. The render inverts the colours, or writes zeros and reports the
 * scripted failure. Every fixture resets g_script in SetUp. The checks read an object's filters
 * through records() and count the steps in the undo history, and a failure must name the plug-in
 * and change neither.
 */
#include "ScriptedPrompts.h"

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/commands/CommandIds.h"
#include "shell/panels/settings/WPSettings.h"
#include "shell/plugins/PluginApply.h"

#include "document/ImageObject.h"
#include "editor/undo/UndoHistory.h"
#include "platform/Settings.h"
#include "render/EngineContext.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

using namespace shell;

namespace {

// What the scripted plug-in answers and what it was shown.
struct Script {
    // The dialog's return value: QZ_APPLY, QZ_CANCEL, QZ_REMOVE, or another number such as 7 to
    // test an answer the applier does not know.
    int32_t answer = QZ_APPLY;
    QByteArray newSettings = "first"; // handed out for a new record
    QByteArray edit;                  // written over an existing record's settings
    bool handOutNothing = false;      // a new record without settings
    // Returned by scriptedRender. Any nonzero value also makes it write zeros instead of
    // inverting.
    int32_t renderResult = 0;
    // Runs first in every dialog call, so a test can inspect the application while the plug-in
    // holds it.
    std::function<void()> during; // run inside the dialog
    // Seen by the dialog.
    int dialogs = 0;
    QByteArray given;
    QImage shown;
};
Script g_script;

// For an existing record it overwrites the given settings in place with g_script.edit, cut to the
// given length; "later" over "first", both five bytes, gives "later". For a new record it hands
// out newSettings, unless handOutNothing is set.
int32_t scriptedDialog(QZ_Window, const QZ_Picture* picture, void** settings, int32_t* length)
{
    ++g_script.dialogs;
    if (g_script.during)
        g_script.during();
    // The QImage constructor only wraps the plug-in's pixel buffer, so copy() makes the image hold
    // its own pixels after the call returns.
    g_script.shown = picture->pixels ? QImage(picture->pixels, picture->width, picture->height,
                                              picture->stride, QImage::Format_ARGB32)
                                           .copy()
                                     : QImage();
    g_script.given =
        *settings ? QByteArray(static_cast<const char*>(*settings), *length) : QByteArray();
    if (*settings) {
        // Taking the smaller size keeps the write inside the buffer the dialog was handed.
        std::memcpy(*settings, g_script.edit.constData(),
                    std::size_t(std::min<qsizetype>(g_script.edit.size(), *length)));
    } else if (!g_script.handOutNothing) {
        *settings = g_script.newSettings.data();
        *length = int32_t(g_script.newSettings.size());
    }
    return g_script.answer;
}

// Inverts the colours, but may scribble and report a failure instead.
int32_t scriptedRender(QZ_Window, const QZ_Picture* picture, const void*, int32_t)
{
    // Changes only the first three bytes of each 4-byte pixel and leaves alpha alone. Red inverted
    // becomes cyan (0, 255, 255), and inverting twice gives red again.
    for (int32_t y = 0; y < picture->height; ++y)
        for (int32_t x = 0; x < picture->width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                uint8_t& value = picture->pixels[y * picture->stride + 4 * x + channel];
                // On failure every colour byte becomes 0, so the picture is scribbled on as well
                // as the call failing.
                value = g_script.renderResult ? 0 : uint8_t(255 - value);
            }
    return g_script.renderResult;
}

constexpr const char* kName = "Scripted.so";

// Registers the two scripted functions under kName and leaves the first member of the entry
// default.
void addScripted(PluginHost& host)
{
    host.add({{}, QString::fromLatin1(kName), scriptedDialog, scriptedRender});
}

// Saves a 6 by 4 red PNG under the test root and loads it into an image object centred at 50, 50.
// The EXPECTs flag a save or load that fails.
std::unique_ptr<ImageObject> redPicture()
{
    const QString path = testRoot() + QStringLiteral("/plugins/red.png");
    writeTestFile(path, {});
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(path, "PNG"));
    auto object = std::make_unique<ImageObject>();
    EXPECT_TRUE(object->loadPicture(path));
    object->setCentre(50, 50);
    return object;
}

// Each record of the list as "name:settings", or the type number of a built-in one.
QStringList records(const LogoObject& object)
{
    QStringList list;
    const FilterList& filters = object.filters();
    for (int i = 0; i < filters.count(); ++i)
        list << (filters.at(i).type() == kPluginFilterType
                     ? filters.at(i).pluginName() + u':' +
                           QString::fromLatin1(filters.at(i).pluginData())
                     : QString::number(filters.at(i).type()));
    return list;
}

// Each test gets a fresh engine with the scripted plug-in, one red picture in the list and an
// empty undo history.
class PluginApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the shared script, so no answer, edit or count carries over from one test to the
        // next.
        g_script = {};
        addScripted(engine.plugins());
        objects.append(redPicture());
    }

    // The scripted plug-in's dialog on the object, with the given record first in its list.
    PluginApplyResult apply(const char* name = kName)
    {
        return applyPlugin(engine.plugins(), QString::fromLatin1(name), objects, 0, history,
                           engine.pipeline(), 0);
    }
    LogoObject& object() { return *objects.at(0); }
    // Leaves the plug-in record first and the built-in Invert after it, which is the order the
    // reapply tests start from.
    void giveRecords(const QByteArray& settings)
    {
        ASSERT_TRUE(object().changeFilters().setPlugin(QString::fromLatin1(kName), settings));
        object().changeFilters().findOrAdd(FilterType::Invert);
    }
    bool undo()
    {
        // The undo takes the object list and an angle, and the angle here is a local that no test
        // reads.
        float angle = 0;
        return history.undo({objects, angle});
    }

    EngineContext engine;
    ObjectList objects;
    editor::UndoHistory history;
};

} // namespace

TEST_F(PluginApplyTest, ANewRecordGoesAtTheEndWithOneUndoStep)
{
    // A record of a plug-in that is not installed stays as it is and draws nothing.
    ASSERT_TRUE(object().changeFilters().setPlugin(QStringLiteral("Gone.so"), "kept"));
    object().changeFilters().findOrAdd(FilterType::Invert);
    // The name is given in capitals, yet the new record reads Scripted.so, so the lookup ignores
    // case and the record takes the installed name.
    const PluginApplyResult result = apply("SCRIPTED.SO");
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.problem.isEmpty());
    EXPECT_TRUE(g_script.given.isEmpty());
    // 14 is the type number of the built-in Invert record, as records() lists it.
    EXPECT_EQ(records(object()), QStringList({"Gone.so:kept", "14", "Scripted.so:first"}));
    // Inverted twice: the built-in then the plug-in.
    EXPECT_EQ(object().cache().display.pixelColor(0, 0), QColor(Qt::red));
    // Adding the record is a single undo step, and undoing it removes only the new record.
    EXPECT_EQ(history.size(), 1);
    ASSERT_TRUE(undo());
    EXPECT_EQ(records(object()), QStringList({"Gone.so:kept", "14"}));
}

TEST_F(PluginApplyTest, ReapplyingEditsTheSettingsAndMovesTheRecordToTheEnd)
{
    giveRecords("first");
    g_script.edit = "later";
    ASSERT_TRUE(apply().problem.isEmpty());
    EXPECT_EQ(g_script.given, "first");
    // The dialog sees the object without the plug-in's own effect: the built-in inverts.
    const QColor shown = g_script.shown.pixelColor(1, 1);
    // Red inverted by the built-in alone is near (0, 255, 255), and this is checked within 8 of
    // each end.
    EXPECT_LT(shown.red(), 8);
    EXPECT_GT(shown.green(), 247);
    // The edited record leaves its first place and goes after Invert. The undo restores both its
    // settings and its place.
    EXPECT_EQ(records(object()), QStringList({"14", "Scripted.so:later"}));
    ASSERT_TRUE(undo());
    EXPECT_EQ(records(object()), QStringList({"Scripted.so:first", "14"}));
}

TEST_F(PluginApplyTest, CancellingAReapplyKeepsTheFirstSettingsInPlace)
{
    giveRecords("first");
    g_script.edit = "scrib";
    // The dialog wrote "scrib" over the settings it was handed, but after the cancel the record
    // still reads "first", keeps its place, and no undo step exists.
    g_script.answer = QZ_CANCEL;
    const PluginApplyResult result = apply();
    EXPECT_TRUE(result.problem.isEmpty());
    EXPECT_EQ(g_script.dialogs, 1);
    EXPECT_EQ(records(object()), QStringList({"Scripted.so:first", "14"}));
    EXPECT_EQ(history.size(), 0);
}

TEST_F(PluginApplyTest, RemovingRecordsOneUndoStepWithOrWithoutARecord)
{
    // Remove with no plug-in record still makes one undo step. The later giveRecords finds Invert
    // already present, so the plug-in record sits after it, and the undo restores that order.
    g_script.answer = QZ_REMOVE;
    object().changeFilters().findOrAdd(FilterType::Invert);
    EXPECT_TRUE(apply().problem.isEmpty());
    EXPECT_EQ(records(object()), QStringList({"14"}));
    EXPECT_EQ(history.size(), 1);

    giveRecords("first");
    EXPECT_TRUE(apply().problem.isEmpty());
    EXPECT_EQ(records(object()), QStringList({"14"}));
    EXPECT_EQ(history.size(), 2);
    ASSERT_TRUE(undo());
    EXPECT_EQ(records(object()), QStringList({"14", "Scripted.so:first"}));
}

TEST_F(PluginApplyTest, AFailingPluginLeavesTheObjectAndTheHistoryAsTheyWere)
{
    struct Case {
        const char* what;
        const char* name;
        int32_t answer;
        bool handOutNothing;
        int32_t renderResult;
        bool existing;
    };
    // Each case fails at a different stage: finding the plug-in, reading its answer, getting
    // settings for a new record, or rendering a new or an existing record.
    const Case cases[] = {
        {"not installed", "Gone.so", QZ_APPLY, false, 0, false},
        {"an unknown answer", kName, 7, false, 0, true},
        {"no settings for a new record", kName, QZ_APPLY, true, 0, false},
        {"its render fails on a new record", kName, QZ_APPLY, false, 2, false},
        {"its render fails on a changed record", kName, QZ_APPLY, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh red picture and adds the plug-in record only when the case
        // needs an existing one.
        objects.clear();
        objects.append(redPicture());
        if (c.existing)
            giveRecords("first");
        const QStringList before = records(object());
        // Setting edit to "later" means a changed record would show if a failure kept the dialog's
        // edit.
        g_script = {};
        g_script.answer = c.answer;
        g_script.handOutNothing = c.handOutNothing;
        g_script.renderResult = c.renderResult;
        g_script.edit = "later";
        const PluginApplyResult result = apply(c.name);
        EXPECT_TRUE(result.problem.contains(QLatin1String(c.name))) << result.problem.toStdString();
        EXPECT_EQ(records(object()), before);
        EXPECT_EQ(history.size(), 0);
        (void)engine.plugins().takeProblems();
    }
}

namespace {

// The designer with the scripted plug-in in its table and a picture selected.
class PluginsPageTest : public ::testing::Test {
protected:
    // Starts the full application and adds the scripted plug-in to its engine. It then rebuilds
    // the plug-ins page from the host, which gives the one row the first test counts, and runs the
    // pending events.
    void SetUp() override
    {
        g_script = {};
        StartOptions options;
        options.splashMilliseconds = 0;
        app = std::make_unique<Application>(std::move(options));
        ASSERT_TRUE(app->start());
        app->mainWindow().setQuitOnDestroy(false);
        addScripted(app->engine().plugins());
        panel().setPlugins(app->engine().plugins());
        QCoreApplication::processEvents();
    }
    void TearDown() override { app.reset(); }

    editor::CanvasView& canvas() { return app->mainWindow().canvas(); }
    WPSettings& panel() { return app->mainWindow().logoEditor().settingsPanel(); }
    settings::PluginsPage& page() { return panel().pluginsPage(); }
    // Appends a selected red picture to the canvas document, marks the canvas dirty and publishes
    // it. The page's enabled state is then checked against that selection.
    LogoObject& select()
    {
        std::unique_ptr<ImageObject> object = redPicture();
        LogoObject& added = *object;
        added.setSelected(true);
        canvas().document().objects.append(std::move(object));
        canvas().markDirty();
        canvas().publish(true);
        return added;
    }
    // Sends the control id with the row as the third argument, the way the page's list or Reset
    // button reports a click.
    void click(int control, int row = 0) { page().send(ui::WM_COMMAND, control, row); }
    bool resetEnabled() { return page().button(settings::PluginsPage::Reset)->isWindowEnabled(); }

    ScriptedPrompts prompts;
    ScopedPrompts scoped{prompts};
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(PluginsPageTest, AClickAppliesThePluginAndTheResetTakesItOff)
{
    ASSERT_EQ(page().rows().count(), 1);
    // The row shows the plug-in's name without the .so suffix.
    EXPECT_EQ(page().rows().string(0), "Scripted");
    select();
    EXPECT_TRUE(page().list().isWindowEnabled());
    EXPECT_FALSE(resetEnabled());

    click(settings::PluginsPage::List);
    EXPECT_EQ(g_script.dialogs, 1);
    EXPECT_EQ(records(*canvas().document().objects.at(0)), QStringList({"Scripted.so:first"}));
    EXPECT_EQ(canvas().history().size(), 1);
    // Applying clears the list selection and enables Reset, because the object now has a plug-in
    // record.
    EXPECT_EQ(page().rows().selected(), -1);
    EXPECT_TRUE(resetEnabled());

    // Reset takes the record off as its own undo step, after which it is disabled again.
    click(settings::PluginsPage::Reset);
    EXPECT_EQ(records(*canvas().document().objects.at(0)), QStringList());
    EXPECT_EQ(canvas().history().size(), 2);
    EXPECT_FALSE(resetEnabled());
}

TEST_F(PluginsPageTest, AFailingPluginIsNamedToTheUser)
{
    select();
    // An answer the applier does not know makes the apply fail. The user gets exactly one prompt
    // naming the plug-in, and neither the object nor the history changes.
    g_script.answer = 7;
    click(settings::PluginsPage::List);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.contains(QLatin1String(kName)));
    EXPECT_EQ(records(*canvas().document().objects.at(0)), QStringList());
    EXPECT_EQ(canvas().history().size(), 0);
}

TEST_F(PluginsPageTest, InFullScreenThePanelRestsWhileThePluginRuns)
{
    // A stored 1 turns the full-screen note off, as the note dialog test shows, so switching to
    // full screen brings up no note.
    platform::writeSettingInt(platform::kSettingsSection, QStringLiteral("FullScreen"), 1);
    app->mainWindow().keyCommand(cmd::kFullScreen);
    ASSERT_TRUE(app->mainWindow().fullScreen());
    select();
    std::optional<bool> enabledDuring;
    // Records whether the panel is enabled at the moment the plug-in's dialog runs.
    g_script.during = [&] { enabledDuring = panel().isWindowEnabled(); };
    click(settings::PluginsPage::List);
    EXPECT_EQ(enabledDuring, std::optional(false));
    EXPECT_TRUE(panel().isWindowEnabled());
    app->mainWindow().keyCommand(cmd::kLeaveFullScreen);
}

TEST_F(PluginsPageTest, NothingSelectedDisablesTheListAndTheReset)
{
    // With nothing selected, the list and Reset are both disabled, and a click on the list never
    // reaches the plug-in's dialog.
    canvas().publish();
    EXPECT_EQ(panel().kind(), 8);
    EXPECT_FALSE(page().list().isWindowEnabled());
    EXPECT_FALSE(resetEnabled());
    click(settings::PluginsPage::List);
    EXPECT_EQ(g_script.dialogs, 0);
}
