/*
 * Drives the whole designer through Application and its main window. It covers command-line
 * start-up, title text, failed opens and saves, closing with unsaved changes, temporary folders,
 * key routing between workspaces and edit fields, full screen, help, splitter and tool bar layout,
 * and the shape editor with its user shape lists. DesignerTest starts the application with given
 * arguments. ScriptedPrompts answers each prompt from its queued answers and path and records what
 * was asked, so tests read messages, beeps and asked afterwards. writeLogo saves the two-picture
 * project most tests open, and ShapeDesignerTest adds a clean My Shapes folder and drawing
 * helpers.
 */
#include "ScriptedPrompts.h"

#include "shapeeditor/ShapeCanvas.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/RecentFiles.h"
#include "shell/commands/CommandIds.h"
#include "shell/workspaces/CanvasArea.h"
#include "shell/workspaces/LogoEditorWorkspace.h"

#include "document/ImageObject.h"
#include "document/ProjectFile.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/TempFiles.h"
#include "render/ShapeFile.h"
#include "support/TestFolders.h"
#include "uikit/UIAccelerators.h"
#include "uikit/UIMessage.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>

using namespace shell;

namespace {

// The designer as it starts, without the splash, its questions answered by the test.
class DesignerTest : public ::testing::Test {
protected:
    // Starts the application with arguments as its command line and no splash, then flushes queued
    // and posted events so any file load and the layout finish before the test reads the window.
    void start(QStringList arguments = {})
    {
        StartOptions options;
        options.arguments = std::move(arguments);
        options.splashMilliseconds = 0;
        app = std::make_unique<Application>(std::move(options));
        ASSERT_TRUE(app->start());
        window().setQuitOnDestroy(false);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void TearDown() override { app.reset(); }
    MainWindow& window() { return app->mainWindow(); }
    editor::CanvasView& canvas() { return window().canvas(); }
    // A saved two-picture logo at `path`.
    void writeLogo(const QString& path)
    {
        // Both objects load the same picture; their centres are (100,100) and (150,100), the
        // values later tests compare against.
        const QString picture = testRoot() + QStringLiteral("/designer/red.png");
        writeTestFile(picture, pngBytes(40, 30, Qt::red));
        Document document;
        for (int i = 0; i < 2; ++i) {
            auto object = std::make_unique<ImageObject>();
            ASSERT_TRUE(object->loadPicture(picture));
            object->setCentre(100.0f + 50 * i, 100);
            document.objects.append(std::move(object));
        }
        // The parent folder is made first because test paths name new folders such as "my logos".
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(saveProject(document, path, Embedding::Project));
    }
    // Press and release go straight to target, without any focus lookup; posted events are then
    // flushed so a command the key posted has run.
    void key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
        QCoreApplication::sendPostedEvents();
    }

    // Declared before app, so the application is destroyed while the scripted prompts are still
    // installed.
    ScriptedPrompts prompts;
    ScopedPrompts scoped{prompts};
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(DesignerTest, AQuotedCommandLinePathWithBlanksOpensAndNamesTheTitle)
{
    // The path has blanks and is passed wrapped in quotes as one argument. The quotes are
    // stripped, the logo opens unmodified, and the title ends with the file's base name without
    // .qzl.
    const QString path = testRoot() + QStringLiteral("/my logos/shop sign.qzl");
    writeLogo(path);
    start({QStringLiteral("\"") + path + QStringLiteral("\"")});
    EXPECT_EQ(canvas().document().objects.count(), 2);
    EXPECT_EQ(window().windowText(), QStringLiteral("Emblemist : shop sign"));
    EXPECT_FALSE(canvas().isModified());
}

TEST_F(DesignerTest, TheTitleStarsAChangedLogoUntilItIsSaved)
{
    const QString path = testRoot() + QStringLiteral("/star/star.qzl");
    writeLogo(path);
    start({path});
    EXPECT_EQ(window().windowText(), QStringLiteral("Emblemist : star"));
    // Selecting object 0 and nudging it marks the logo changed, which stars the title; saving to
    // the same path removes the star.
    canvas().document().objects.at(0)->setSelected(true);
    canvas().nudge(1601, false);
    EXPECT_EQ(window().windowText(), QStringLiteral("Emblemist : star*"));
    window().keyCommand(cmd::kSave);
    EXPECT_EQ(window().windowText(), QStringLiteral("Emblemist : star"));
}

TEST(KeyTablesTest, ConventionalKeysGiveTheSameCommandsAsTheDesignersOwn)
{
    // Pairs a conventional key with the designer's own key, whose command it must share.
    struct Alias {
        QKeyCombination alias;
        QKeyCombination own;
    };
    const Alias aliases[] = {
        {Qt::ControlModifier | Qt::Key_Plus, Qt::ControlModifier | Qt::Key_4},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Plus, Qt::ControlModifier | Qt::Key_4},
        {Qt::ControlModifier | Qt::Key_Equal, Qt::ControlModifier | Qt::Key_4},
        {Qt::ControlModifier | Qt::Key_Minus, Qt::ControlModifier | Qt::Key_3},
        {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus, Qt::ControlModifier | Qt::Key_3},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_G, Qt::ControlModifier | Qt::Key_F},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z, Qt::ControlModifier | Qt::Key_Y},
    };
    // Tables 1000 and 1003 get the same checks; the own key must map to a command before the alias
    // is compared with it.
    for (const int number : {1000, 1003}) {
        const std::optional<ui::UIAcceleratorTable> table = ui::UIAcceleratorTable::load(number);
        ASSERT_TRUE(table.has_value()) << number;
        for (const Alias& a : aliases) {
            const std::optional<int> own = table->command(a.own);
            ASSERT_TRUE(own.has_value()) << number;
            EXPECT_EQ(table->command(a.alias), own)
                << number << " " << QKeySequence(a.alias).toString().toStdString();
        }
        // The designer's own keys stay the ones its menus show.
        EXPECT_EQ(table->keysFor(cmd::kZoomIn), QStringLiteral("Ctrl+4"));
    }
}

TEST_F(DesignerTest, OpenedLogosAreListedAsRecentFiles)
{
    // The settings file is removed so the recent list starts empty; the stored entry is the
    // cleaned form of path.
    QFile::remove(platform::settingsFilePath());
    const QString path = testRoot() + QStringLiteral("/recent-open/first.qzl");
    writeLogo(path);
    start({path});
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(RecentFiles::load().paths().isEmpty());
    EXPECT_EQ(RecentFiles::load().paths().first(), QDir::cleanPath(path));
}

TEST_F(DesignerTest, AMissingCommandLineFileOpensNothingWithAOneLineNotice)
{
    // No file exists at this path. Nothing opens, the title falls back to Untitled, and exactly
    // one message names the path on a single line.
    const QString path = testRoot() + QStringLiteral("/nowhere.qzl");
    start({path});
    EXPECT_EQ(canvas().document().objects.count(), 0);
    EXPECT_EQ(window().windowText(), QStringLiteral("Emblemist : Untitled"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(path));
    EXPECT_FALSE(prompts.messages()[0].contains(QLatin1Char('\n')));
}

TEST_F(DesignerTest, ADamagedCommandLineFileIsToldWithTheLoadersReason)
{
    const QString path = testRoot() + QStringLiteral("/cut/cut.qzl");
    writeLogo(path);
    QFile file(path);
    // Halving the file damages the project. The notice is string 1745, a newline, then the
    // loader's reason, so it must be longer than the heading alone.
    ASSERT_TRUE(file.resize(file.size() / 2));
    start({path});
    EXPECT_EQ(canvas().document().objects.count(), 0);
    EXPECT_EQ(window().windowText(), QStringLiteral("Emblemist : Untitled"));
    // A failed load leaves no project path behind.
    EXPECT_TRUE(window().projectPath().isEmpty());
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString heading = StringTable::instance().text(1745) + QLatin1Char('\n');
    EXPECT_TRUE(prompts.messages()[0].startsWith(heading)) << prompts.messages()[0].toStdString();
    EXPECT_GT(prompts.messages()[0].size(), heading.size());
}

// Ctrl+O of a damaged file and a template that fails to open both leave the changed logo, its
// name and its undo history as they were; Ctrl+S then saves that logo, not an emptied one.
TEST_F(DesignerTest, AFailedOpenLeavesTheOpenLogoAndItsFileAsTheyWere)
{
    const QString damaged = testRoot() + QStringLiteral("/failed-open/damaged.qzl");
    const QString brokenTemplate = testRoot() + QStringLiteral("/failed-open/broken.qzt");
    writeLogo(damaged);
    // Cutting seven bytes damages the project, and the same bytes serve as the broken template.
    QByteArray bytes = readTestFile(damaged);
    bytes.truncate(bytes.size() - 7);
    writeTestFile(damaged, bytes);
    writeTestFile(brokenTemplate, bytes);
    const QString logo = testRoot() + QStringLiteral("/failed-open/a.qzl");
    writeLogo(logo);
    start({logo});
    // Each pass nudges again so the logo is changed before the failed open, and movedX is read
    // after that pass's nudge; the same checks run for Ctrl+O and for the template.
    for (const bool viaTemplate : {false, true}) {
        canvas().document().objects.at(0)->setSelected(true);
        canvas().nudge(1601, false);
        const float movedX = canvas().document().objects.at(0)->properties().centreX;
        ASSERT_TRUE(canvas().isModified());
        prompts.asked.clear();
        prompts.answers = {MessageAnswer::No}; // the save prompt: go on without saving
        // The open picker returns the damaged file.
        prompts.path = damaged;
        if (viaTemplate)
            EXPECT_FALSE(window().openTemplate(brokenTemplate));
        else
            window().keyCommand(cmd::kOpen);
        // After the failure the document, its undo history, its path and its starred title are as
        // before, and the last message starts with heading 1745.
        EXPECT_EQ(canvas().document().objects.count(), 2) << viaTemplate;
        EXPECT_EQ(canvas().document().objects.at(0)->properties().centreX, movedX);
        EXPECT_TRUE(canvas().isModified());
        EXPECT_TRUE(canvas().history().canUndo());
        EXPECT_EQ(window().projectPath(), logo);
        EXPECT_EQ(window().windowText(), QStringLiteral("Emblemist : a*"));
        ASSERT_FALSE(prompts.messages().isEmpty());
        EXPECT_TRUE(prompts.messages().last().startsWith(StringTable::instance().text(1745) +
                                                         QLatin1Char('\n')));
        // Save then writes the changed logo to its own path; reloading shows both objects and the
        // moved centre.
        window().keyCommand(cmd::kSave);
        Document reloaded;
        ASSERT_TRUE(loadProject(reloaded, logo));
        ASSERT_EQ(reloaded.objects.count(), 2);
        EXPECT_EQ(reloaded.objects.at(0)->properties().centreX, movedX);
    }
}

// A read-only file: the reason is told with an offer of Save as; refusing it keeps the work, and
// a close whose save failed keeps the program until Save as succeeds.
TEST_F(DesignerTest, AFailedSaveSaysWhyOffersSaveAsAndKeepsTheProgramOpen)
{
    const QString path = testRoot() + QStringLiteral("/read-only/locked.qzl");
    writeLogo(path);
    start({path});
    // Write permission is removed only after start, so the load succeeds and only the save fails.
    // The guard gives the owner write permission back when the test ends, even after a failed
    // assert.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    const auto restore =
        qScopeGuard([&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); });
    canvas().document().objects.at(0)->setSelected(true);
    canvas().nudge(1601, false);
    // The expected notice is string 1746, a line with the write error, a blank line, then string
    // 1748.
    const QString told = StringTable::instance().text(1746) +
                         QStringLiteral("\ncannot write the file: the file is read-only\n\n") +
                         StringTable::instance().text(1748);

    // No declines Save as, so the logo stays changed under its own path.
    prompts.answers = {MessageAnswer::No};
    window().keyCommand(cmd::kSave);
    EXPECT_EQ(prompts.messages(), QStringList{told});
    EXPECT_TRUE(canvas().isModified());
    EXPECT_EQ(window().projectPath(), path);

    prompts.asked.clear();
    prompts.answers = {MessageAnswer::Yes, MessageAnswer::No}; // save the changes; no Save as
    // The close asks about saving (string 1723), the save fails with the same notice, and the
    // window stays.
    window().send(ui::WM_CLOSE);
    EXPECT_TRUE(window().exists());
    EXPECT_EQ(prompts.messages(), (QStringList{StringTable::instance().text(1723), told}));
    EXPECT_TRUE(canvas().isModified());

    const QString elsewhere = testRoot() + QStringLiteral("/read-only/elsewhere.qzl");
    prompts.path = elsewhere;
    prompts.answers = {MessageAnswer::Yes, MessageAnswer::Yes}; // save; then Save as
    // This time Save as writes elsewhere and the close goes through; the new file holds both
    // objects.
    window().send(ui::WM_CLOSE);
    EXPECT_FALSE(window().exists());
    Document reloaded;
    ASSERT_TRUE(loadProject(reloaded, elsewhere));
    EXPECT_EQ(reloaded.objects.count(), 2);
}

TEST_F(DesignerTest, AnotherRunEndingLeavesThisRunsPicturesInPlace)
{
    const QString path = testRoot() + QStringLiteral("/two-runs/shared.qzl");
    writeLogo(path);
    start({path});
    const QString ownFolder = platform::tempFolder();
    // This run's pictures live in its own temp folder, not in the shared one.
    EXPECT_NE(ownFolder, platform::sharedTempFolder());
    const QStringList pictures = QDir(ownFolder).entryList(QDir::Files);
    ASSERT_FALSE(pictures.isEmpty()); // the embedded pictures the load took out
    {
        platform::TempSession otherRun; // starts and ends as a second designer would
    }
    // The other session's end left this run's files exactly as listed before.
    EXPECT_EQ(QDir(ownFolder).entryList(QDir::Files), pictures);
    canvas().document().objects.at(0)->setSelected(true);
    canvas().nudge(1601, false);
    // The save succeeds without any message after the other session has ended.
    EXPECT_TRUE(window().save());
    EXPECT_TRUE(prompts.messages().isEmpty());
    // Destroying the application removes the run's own temp folder.
    app.reset();
    EXPECT_FALSE(QFileInfo::exists(ownFolder)); // the run's own folder went with it
}

TEST_F(DesignerTest, FileKeysInAnotherWorkspaceSwitchToTheLogoEditorFirst)
{
    start();
    window().showWorkspace(cmd::kTemplates);
    ASSERT_EQ(window().activeWorkspace(), cmd::kTemplates);
    window().keyCommand(cmd::kSave); // nothing changed: a beep, in the logo editor
    // The file command first switches to the logo editor; Save with nothing changed only beeps,
    // once.
    EXPECT_EQ(window().activeWorkspace(), cmd::kLogoEditor);
    EXPECT_EQ(prompts.beeps, 1);
}

TEST_F(DesignerTest, ShapeEditorKeysReachTheDrawingArea)
{
    start();
    window().showWorkspace(cmd::kShapeEditor);
    shapeeditor::ShapeCanvas& shapes = window().shapeCanvas();
    // Operation 24 is the one drawRectangle uses; one drag from (100,100) to (160,130) makes one
    // figure.
    shapes.operation(24, 0);
    shapes.send(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::makeLParam(100, 100));
    shapes.send(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, ui::makeLParam(160, 130));
    shapes.send(ui::WM_LBUTTONUP, 0, ui::makeLParam(160, 130));
    ASSERT_EQ(shapes.document().figures().size(), 1u);
    // Another tool is chosen before Esc, so the change back to the select tool can be seen.
    shapes.operation(22, 0);
    window().keyCommand(cmd::kLeaveFullScreen); // Esc: the select tool, nothing selected
    EXPECT_EQ(shapes.mode(), shapeeditor::ToolMode::Select);
    EXPECT_EQ(shapes.document().selectedCount(), 0);
    window().keyCommand(1013); // select all
    window().keyCommand(1020); // one figure: align does nothing
    // Flipping the only figure vertically within its box maps y = 100 to 100 + 130 − 100 = 130.
    // The first undo restores it and the second removes the figure, all without leaving the shape
    // editor.
    window().keyCommand(cmd::kFlipVertical);
    EXPECT_EQ(shapes.document().figures()[0].points[0], QPointF(100, 130));
    window().keyCommand(1007);
    EXPECT_EQ(shapes.document().figures()[0].points[0], QPointF(100, 100));
    window().keyCommand(1007);
    EXPECT_TRUE(shapes.document().figures().empty());
    EXPECT_EQ(window().activeWorkspace(), cmd::kShapeEditor);
}

TEST_F(DesignerTest, FullScreenAndEditEntriesFollowTheWorkspace)
{
    start();
    // commandEnabled yields an optional. Full screen is enabled in the logo editor but disabled in
    // the online workspace, where command 1007 is off too and the full-screen key changes nothing.
    EXPECT_EQ(window().commandEnabled(cmd::kFullScreen), std::optional(true));
    window().showWorkspace(cmd::kOnline);
    EXPECT_EQ(window().commandEnabled(cmd::kFullScreen), std::optional(false));
    EXPECT_EQ(window().commandEnabled(1007), std::optional(false));
    window().keyCommand(cmd::kFullScreen);
    EXPECT_FALSE(window().fullScreen());
    EXPECT_EQ(window().activeWorkspace(), cmd::kOnline);
}

TEST_F(DesignerTest, KeysInAnEditFieldEditTheFieldNotTheLogo)
{
    const QString path = testRoot() + QStringLiteral("/keys.qzl");
    writeLogo(path);
    start({path});
    canvas().document().objects.selectAll(true);
    // A line edit made a child of the settings panel stands for a field of the designer; the main
    // window is made active so focus routing sees the field.
    QLineEdit field(&window().logoEditor().settingsPanel());
    field.setText(QStringLiteral("abc"));
    field.show();
    field.setFocus();
    QApplication::setActiveWindow(&window());
    field.setCursorPosition(0);
    // Delete at position 0 removes 'a', and Ctrl+C copies nothing to the canvas clipboard, so both
    // selected objects stay.
    key(&field, Qt::Key_Delete);
    key(&field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("bc"));
    EXPECT_EQ(canvas().document().objects.count(), 2);
    EXPECT_EQ(canvas().clipboard().count(), 0);
    // Outside the field the same key deletes.
    canvas().setFocus();
    // selectAll selected both objects, so the key on the canvas deletes both.
    key(&canvas(), Qt::Key_Delete);
    EXPECT_EQ(canvas().document().objects.count(), 0);
}

TEST_F(DesignerTest, CommandsAFieldHasNoUseForWorkFromIt)
{
    const QString path = testRoot() + QStringLiteral("/field keys.qzl");
    writeLogo(path);
    start({path});
    canvas().document().objects.at(0)->setSelected(true);
    // The nudge moves object 0 from 100 to 110; the field's Ctrl+Z must not undo that.
    canvas().nudge(1601, false);
    ASSERT_TRUE(canvas().isModified());
    QLineEdit field(&window().logoEditor().settingsPanel());
    field.setText(QStringLiteral("abc"));
    field.show();
    field.setFocus();
    QApplication::setActiveWindow(&window());
    ASSERT_EQ(QApplication::focusWidget(), &field);
    // Undo and select-all are the field's.
    key(&field, Qt::Key_Z, Qt::ControlModifier);
    key(&field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(canvas().document().objects.at(0)->properties().centreX, 110.0f);
    EXPECT_EQ(field.selectedText(), QStringLiteral("abc"));
    // Ctrl+S has no use in a field and saves the logo, so the file now holds 110.
    key(&field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(canvas().isModified());
    Document saved;
    ASSERT_TRUE(loadProject(saved, path));
    EXPECT_EQ(saved.objects.at(0)->properties().centreX, 110.0f);
    prompts.path.reset(); // the picker is cancelled
    // Ctrl+Shift+S reaches Save as, whose picker is the last thing asked.
    key(&field, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().kind, QStringLiteral("save"));
    // Ctrl+F3 switches to the templates workspace and leaves the field's text as it was.
    key(&field, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(window().activeWorkspace(), cmd::kTemplates);
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
}

TEST_F(DesignerTest, CancelAtTheClosePromptKeepsTheDesignerRunning)
{
    const QString path = testRoot() + QStringLiteral("/close.qzl");
    writeLogo(path);
    start({path});
    canvas().document().objects.at(0)->setSelected(true);
    canvas().nudge(1601, false);
    ASSERT_TRUE(canvas().isModified());
    // Cancel keeps the window and the change after one prompt. No then closes without saving, so
    // the file still holds 100.
    prompts.answers = {MessageAnswer::Cancel};
    window().send(ui::WM_CLOSE);
    EXPECT_TRUE(window().exists());
    ASSERT_EQ(prompts.messages().size(), 1);
    prompts.answers = {MessageAnswer::No};
    window().send(ui::WM_CLOSE);
    EXPECT_FALSE(window().exists());
    // The change was not saved.
    Document reloaded;
    ASSERT_TRUE(loadProject(reloaded, path));
    EXPECT_EQ(reloaded.objects.at(0)->properties().centreX, 100.0f);
}

TEST_F(DesignerTest, YesOnAnUntitledLogoThenACancelledPickerStillCloses)
{
    start();
    const QString picture = testRoot() + QStringLiteral("/designer/drop.png");
    writeTestFile(picture, pngBytes(20, 20, Qt::blue));
    ASSERT_TRUE(canvas().createObject(editor::NewObject::Picture, picture, {}, {}));
    // Yes on an untitled logo asks for a path; the picker is cancelled, yet the window still
    // closes.
    prompts.answers = {MessageAnswer::Yes};
    prompts.path.reset();
    window().send(ui::WM_CLOSE);
    EXPECT_FALSE(window().exists());
}

TEST_F(DesignerTest, SaveAsWritesTheFileAndNamesTheTitle)
{
    start();
    const QString picture = testRoot() + QStringLiteral("/designer/drop.png");
    writeTestFile(picture, pngBytes(20, 20, Qt::blue));
    ASSERT_TRUE(canvas().createObject(editor::NewObject::Picture, picture, {}, {}));
    prompts.path = testRoot() + QStringLiteral("/saved/Bakery.qzl");
    // The folder is made first so the scripted path has somewhere to be written.
    QDir().mkpath(testRoot() + QStringLiteral("/saved"));
    ASSERT_TRUE(window().dispatch(cmd::kSaveAs));
    EXPECT_TRUE(QFileInfo::exists(*prompts.path));
    // After Save as the title shows Bakery, the logo is unmodified, and Save is disabled.
    EXPECT_EQ(window().windowText(), QStringLiteral("Emblemist : Bakery"));
    EXPECT_FALSE(canvas().isModified());
    EXPECT_EQ(window().commandEnabled(cmd::kSave), std::optional(false));
}

TEST_F(DesignerTest, StartUpWritesTheViewFlagsAndTheProgramPath)
{
    start();
    // The -1 starting values show a failed read. Start-up must write both flags as 1 and create
    // Registry.ini one folder above the settings folder.
    int rulers = -1, info = -1;
    EXPECT_TRUE(platform::readSettingInt(platform::kSettingsSection, "CanvasRulers", rulers));
    EXPECT_TRUE(platform::readSettingInt(platform::kSettingsSection, "CanvasInfoText", info));
    EXPECT_EQ(rulers, 1);
    EXPECT_EQ(info, 1);
    const QString registry =
        QDir::cleanPath(QDir(platform::settingsFolder()).absoluteFilePath("../Registry.ini"));
    EXPECT_TRUE(QFileInfo::exists(registry));
    EXPECT_TRUE(window().infoBar().isWindowVisible());
}

TEST(StartOptions, NoSplashFromTheCommandLineOrTheSetting)
{
    // Each case overwrites ShowSplash, so the guard puts it back to 1 for later tests.
    const auto guard =
        qScopeGuard([] { platform::writeSettingInt(platform::kSettingsSection, "ShowSplash", 1); });
    struct Case {
        QStringList arguments;
        int setting;
        bool splash;
        QStringList rest;
    };
    const QString logo = QStringLiteral("/logos/a b.qzl");
    // The splash shows only when the setting is 1 and --no-splash is absent. The flag is removed
    // from the remaining arguments, the path with its blank stays whole, and the delay is 4000 ms
    // in each case.
    const Case cases[] = {
        {{logo}, 1, true, {logo}},
        {{QStringLiteral("--no-splash"), logo}, 1, false, {logo}},
        {{logo}, 0, false, {logo}},
        {{}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " setting " +
                     std::to_string(c.setting));
        platform::writeSettingInt(platform::kSettingsSection, "ShowSplash", c.setting);
        const StartOptions options = startOptionsFrom(c.arguments);
        EXPECT_EQ(options.showSplash, c.splash);
        EXPECT_EQ(options.arguments, c.rest);
        EXPECT_EQ(options.splashMilliseconds, 4000);
    }
    // --grab takes the next argument as the file and sets the delay to 0; with --no-splash also
    // removed, no arguments remain.
    const StartOptions grab = startOptionsFrom(
        {QStringLiteral("--grab"), QStringLiteral("/tmp/w.png"), QStringLiteral("--no-splash")});
    EXPECT_EQ(grab.grabFile, QStringLiteral("/tmp/w.png"));
    EXPECT_EQ(grab.splashMilliseconds, 0);
    EXPECT_TRUE(grab.arguments.isEmpty());
}

TEST_F(DesignerTest, HelpOpensInTheProgramsOwnWindowWithoutADesktopBrowser)
{
    // The help page is written before start.
    const QString page = platform::helpFile(QStringLiteral("index.htm"));
    writeTestFile(page, "<html><body><h1>Help</h1></body></html>");
    start();
    // With a desktop browser, help opens the page externally and no help window is made.
    EXPECT_TRUE(window().dispatch(cmd::kHelp));
    EXPECT_EQ(prompts.opened, QStringList{page});
    EXPECT_EQ(window().helpWindow(), nullptr);

    // Without a browser, F1 shows the program's own help window at the page, and nothing more is
    // opened externally.
    prompts.webBrowser = false;
    window().keyCommand(cmd::kHelp); // F1
    HelpWindow* help = window().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isWindowVisible());
    ASSERT_NE(help->browser(), nullptr);
    EXPECT_EQ(help->browser()->view()->currentAddress(), QUrl::fromLocalFile(page));
    EXPECT_EQ(prompts.opened.size(), 1);
    // Closing only hides it; the next F1 shows the same window again.
    help->close();
    EXPECT_FALSE(help->isWindowVisible());
    prompts.openSucceeds = false; // a browser that is there but fails counts as none
    prompts.webBrowser = true;
    // The failed external open falls back to the same window, which is shown again.
    EXPECT_TRUE(window().dispatch(cmd::kHelp));
    EXPECT_EQ(window().helpWindow(), help);
    EXPECT_TRUE(help->isWindowVisible());
}

TEST(LogoEditorSplitters, SnapToTheMinimumAndStopAtAThirdOrAQuarter)
{
    struct Case {
        int x;
        int settings;
    };
    // For a 1200-wide area, 150 and -20 snap up to a settings width of 200, 250 stays, and 700
    // stops at 1200/3 = 400.
    for (const Case c : {Case{150, 200}, Case{-20, 200}, Case{250, 250}, Case{700, 400}})
        EXPECT_EQ(LogoEditorWorkspace::settingsWidthFor(c.x, 1200), c.settings) << c.x;
    // Library width is measured from the right. 1200 − 1150 = 50 snaps to 130, and 1200 − 1000 =
    // 200 stays. 1200 − 500 = 700 stops at 1200/4 = 300, and 1300, beyond the edge, also gives
    // 130.
    EXPECT_EQ(LogoEditorWorkspace::libraryWidthFor(1150, 1200), 130);
    EXPECT_EQ(LogoEditorWorkspace::libraryWidthFor(1000, 1200), 200);
    EXPECT_EQ(LogoEditorWorkspace::libraryWidthFor(500, 1200), 300);
    EXPECT_EQ(LogoEditorWorkspace::libraryWidthFor(1300, 1200), 130);
}

TEST_F(DesignerTest, TheDesignerEndsCleanlyInFullScreen)
{
    // The panels and the tool bar are in the full-screen holders when the windows go.
    platform::writeSettingInt(platform::kSettingsSection, "FullScreen", 1); // no note
    start();
    window().keyCommand(cmd::kFullScreen);
    ASSERT_TRUE(window().fullScreen());
    // Destroying the application while in full screen must not crash; SUCCEED marks reaching this
    // point.
    app.reset();
    SUCCEED();
}

TEST_F(DesignerTest, FullScreenRefusesFileKeysAndEscapeComesBackFitted)
{
    platform::writeSettingInt(platform::kSettingsSection, "FullScreen", 1); // no note
    start();
    window().keyCommand(cmd::kFullScreen);
    ASSERT_TRUE(window().fullScreen());
    CanvasArea& area = window().logoEditor().canvasArea();
    // Full screen detaches the canvas area into its own window, hides the main window and sets the
    // zoom to 1.
    EXPECT_TRUE(area.isWindow());
    EXPECT_FALSE(window().isWindowVisible());
    EXPECT_EQ(canvas().view().zoom(), 1.0f);

    // Open is refused with one beep and no prompt.
    window().keyCommand(cmd::kOpen);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(prompts.asked.empty());

    // The left edge shows the settings panel's zone, the top centre the tool bar's.
    const int h = area.clientRect().height(), w = area.clientRect().width();
    EXPECT_EQ(area.hotZoneAt(QPoint(5, h / 2)), 3);
    EXPECT_EQ(area.hotZoneAt(QPoint(w / 2, 5)), 1);
    // The right edge gives zone 2, and the centre gives no zone.
    EXPECT_EQ(area.hotZoneAt(QPoint(w - 5, h / 2)), 2);
    EXPECT_EQ(area.hotZoneAt(QPoint(w / 2, h / 2)), 0);

    // Leaving puts the area back in the main window, shows the settings panel again and fits the
    // zoom.
    window().keyCommand(cmd::kLeaveFullScreen);
    EXPECT_FALSE(window().fullScreen());
    EXPECT_FALSE(area.isWindow());
    EXPECT_TRUE(window().isWindowVisible());
    EXPECT_TRUE(window().logoEditor().settingsPanel().isVisible());
    EXPECT_NE(canvas().view().zoom(), 1.0f); // fitted
}

TEST(CanvasToolBarDrag, TheNearestEdgeOfTheAreaTakesTheBar)
{
    const QSize area(800, 600);
    // In an 800×600 area, a point near a side is nearest that side: left gives 1, right 2, top 3
    // and bottom 4.
    EXPECT_EQ(editor::CanvasToolBar::nearestEdge(QPoint(10, 300), area), 1);
    EXPECT_EQ(editor::CanvasToolBar::nearestEdge(QPoint(790, 300), area), 2);
    EXPECT_EQ(editor::CanvasToolBar::nearestEdge(QPoint(400, 20), area), 3);
    EXPECT_EQ(editor::CanvasToolBar::nearestEdge(QPoint(400, 590), area), 4);
}

TEST_F(DesignerTest, TheCanvasToolBarDocksWhereItWasDroppedAndRemembersIt)
{
    start();
    CanvasArea& area = window().logoEditor().canvasArea();
    // The moved notification carries the dock side as its last argument; Left docks the bar
    // vertically, so it is taller than wide.
    area.send(ui::WM_COMMAND,
              ui::makeWParam(cmd::kCanvasToolBar, editor::CanvasToolBar::kMovedNotification),
              int(Dock::Left));
    EXPECT_EQ(area.dock(), Dock::Left);
    EXPECT_TRUE(area.toolBar().isVertical());
    EXPECT_LT(area.toolBar().geometry().width(), area.toolBar().geometry().height());
    // Destroying the window stores the dock as toolbarPos, and Left is stored as 1.
    window().destroyWindow();
    int saved = 0;
    EXPECT_TRUE(platform::readSettingInt(platform::kSettingsSection, "toolbarPos", saved));
    EXPECT_EQ(saved, 1);
}

namespace {

// The shape editor in the designer: a rectangle drawn on its drawing area.
class ShapeDesignerTest : public DesignerTest {
protected:
    void startInShapeEditor()
    {
        // The save note would wait for a click.
        ASSERT_TRUE(platform::writeSettingInt(platform::kSettingsSection,
                                              QStringLiteral("SaveShapeExplanation"), 1));
        // The My Shapes folder is emptied before start, so both user shape lists begin empty.
        QDir(platform::myShapesFolder()).removeRecursively();
        start();
        window().showWorkspace(cmd::kShapeEditor);
    }
    void TearDown() override
    {
        // The application is destroyed before the folder is removed.
        DesignerTest::TearDown();
        // Other suites expect no shapes of their own.
        QDir(platform::myShapesFolder()).removeRecursively();
    }
    shapeeditor::ShapeCanvas& shapes() { return window().shapeCanvas(); }
    void drawRectangle(int x)
    {
        shapes().operation(24, 0);
        shapes().send(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::makeLParam(x, 100));
        shapes().send(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, ui::makeLParam(x + 60, 130));
        shapes().send(ui::WM_LBUTTONUP, 0, ui::makeLParam(x + 60, 130));
    }
    // Sends a shape tool bar command through the main window, then flushes posted events so any
    // list refresh it triggers is done before the checks.
    void toolBar(int command)
    {
        window().send(ui::WM_COMMAND, ui::makeWParam(cmd::kShapeToolBar, command), 0);
        QCoreApplication::sendPostedEvents();
    }
    // Only .shp files in the My Shapes folder are counted.
    static QStringList myShapes()
    {
        return QDir(platform::myShapesFolder()).entryList({QStringLiteral("*.shp")}, QDir::Files);
    }
    QStringList libraryNames() { return window().shapeLibrary().userShapes().thumbnails().names(); }
    QStringList logoPageNames()
    {
        return window().logoEditor().libraryPanel().shapes().userShapes().thumbnails().names();
    }
};

} // namespace

TEST_F(ShapeDesignerTest, ASaveFromTheToolBarFillsBothListsOfUserShapes)
{
    startInShapeEditor();
    ASSERT_TRUE(libraryNames().isEmpty());
    drawRectangle(100);
    // Tool bar command 1706 writes one file. It appears in both the shape library's list and the
    // logo editor's shapes page, and it becomes the tool settings' shape path.
    toolBar(1706);
    ASSERT_EQ(myShapes().size(), 1);
    EXPECT_EQ(libraryNames(), myShapes());
    EXPECT_EQ(logoPageNames(), myShapes());
    EXPECT_EQ(shapes().operation(14, 0), 0);
    EXPECT_EQ(shapes().toolSettings().shapePath.text(),
              platform::myShapesFolder() + myShapes().front());
}

TEST_F(ShapeDesignerTest, NewShapeOffersToSaveAChangedShapeFirst)
{
    struct Case {
        shell::MessageAnswer answer;
        int filesAfter;
    };
    // Each case starts a fresh application with an empty folder and ends by resetting it, so files
    // and prompts do not carry over.
    for (const Case c : {Case{MessageAnswer::No, 0}, Case{MessageAnswer::Yes, 1}}) {
        SCOPED_TRACE(int(c.answer));
        startInShapeEditor();
        prompts.asked.clear();
        drawRectangle(100);
        prompts.answers = {c.answer};
        // Command 1705 asks once, with string 5165, about the changed shape. No saves nothing and
        // Yes saves one file; either way the editor is left empty with a new empty source.
        toolBar(1705);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().front(), StringTable::instance().text(5165));
        EXPECT_EQ(myShapes().size(), c.filesAfter);
        EXPECT_TRUE(shapes().document().figures().empty());
        EXPECT_EQ(shapes().session().sourceKind(), shapeeditor::SourceKind::NewEmpty);
        // Nothing changed since: no question.
        toolBar(1705);
        EXPECT_EQ(prompts.messages().size(), 1);
        app.reset();
    }
}

TEST_F(ShapeDesignerTest, TheLibraryEditsAndDeletesUserShapes)
{
    startInShapeEditor();
    drawRectangle(100);
    toolBar(1706);
    toolBar(1705);
    ASSERT_TRUE(shapes().document().figures().empty());
    WPShapeLibrary& library = window().shapeLibrary();
    // Edit needs a selected user shape; once one is selected, it loads as one figure in Edit mode.
    EXPECT_FALSE(library.editUserShape()); // nothing selected
    library.userShapes().thumbnails().setSelected(0);
    ASSERT_TRUE(library.editUserShape());
    EXPECT_EQ(shapes().document().figures().size(), 1u);
    EXPECT_EQ(shapes().session().sourceKind(), shapeeditor::SourceKind::Edit);

    prompts.asked.clear();
    // Delete asks first. No keeps the file; Yes removes it, reports string 5164 and empties both
    // lists.
    prompts.answers = {MessageAnswer::No};
    EXPECT_FALSE(library.deleteUserShape());
    EXPECT_EQ(myShapes().size(), 1);
    prompts.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(library.deleteUserShape());
    EXPECT_EQ(prompts.messages().back(), StringTable::instance().text(5164));
    EXPECT_TRUE(myShapes().isEmpty());
    EXPECT_TRUE(libraryNames().isEmpty());
    EXPECT_TRUE(logoPageNames().isEmpty());
}

TEST_F(ShapeDesignerTest, AShapeDrawnWithEveryToolIsSavedAndDroppedOnTheLogo)
{
    startInShapeEditor();
    shapeeditor::WPShapeCommand& tools = window().shapeEditor().commands();
    // These lambdas send raw mouse messages to the shape canvas; click is a press and release at
    // one point, and drag adds one move between them.
    auto press = [this](int x, int y) {
        shapes().send(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::makeLParam(x, y));
    };
    auto move = [this](int x, int y) {
        shapes().send(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, ui::makeLParam(x, y));
    };
    auto release = [this](int x, int y) {
        shapes().send(ui::WM_LBUTTONUP, 0, ui::makeLParam(x, y));
    };
    auto click = [&](int x, int y) {
        press(x, y);
        release(x, y);
    };
    auto drag = [&](QPoint from, QPoint to) {
        press(from.x(), from.y());
        move(to.x(), to.y());
        release(to.x(), to.y());
    };
    // Each box-drawing operation gets its own area so the figures do not overlap, and their order
    // fixes the figure indices used below.
    const std::pair<int, std::pair<QPoint, QPoint>> boxes[] = {
        {24, {{60, 60}, {160, 120}}},  {25, {{200, 60}, {280, 140}}},
        {26, {{320, 60}, {440, 130}}}, {27, {{480, 60}, {560, 140}}},
        {28, {{60, 200}, {160, 300}}}, {29, {{200, 200}, {300, 300}}},
    };
    for (const auto& [operation, box] : boxes) {
        tools.chooseTool(operation);
        if (operation == 28) // five sides: two steps up from three
            for (int step = 0; step < 2; ++step)
                tools.sides().send(ui::WM_COMMAND,
                                   ui::makeWParam(shapeeditor::CountField::kUpId, 0));
        drag(box.first, box.second);
    }
    tools.chooseTool(22); // a closed triangle of lines
    // The last click returns to the first point, and the checks below expect the figure closed.
    for (QPoint p : {QPoint(340, 200), QPoint(420, 200), QPoint(420, 280), QPoint(340, 200)})
        click(p.x(), p.y());
    tools.chooseTool(23); // a closed curve
    for (QPoint p : {QPoint(460, 200), QPoint(540, 220), QPoint(500, 300), QPoint(460, 200)})
        click(p.x(), p.y());
    tools.chooseTool(21); // a freehand loop ending where it began
    press(60, 400);
    // The freehand path runs round a circle of radius 50 about (110,400) in 10-degree steps from
    // 10 to 350. The release at (61,401), next to the press at (60,400), ends the loop where it
    // began.
    for (int degrees = 10; degrees < 360; degrees += 10) {
        const double r = degrees * M_PI / 180.0;
        move(int(110 - 50 * std::cos(r)), int(400 - 50 * std::sin(r)));
    }
    release(61, 401);
    const auto& figures = shapes().document().figures();
    // Six boxes, the line figure, the curve and the freehand loop make nine, all closed. figures
    // is a reference, so later size checks see the live document.
    ASSERT_EQ(figures.size(), 9u);
    // The first two figures' point counts are kept to check the add-point and remove-point tools.
    const std::vector<std::size_t> pointsBefore{figures[0].points.size(), figures[1].points.size()};
    for (const shapeeditor::Figure& figure : figures)
        EXPECT_TRUE(figure.closed);
    EXPECT_EQ(figures[4].points.size(), 5u); // the polygon took the count field's value

    tools.chooseTool(30);
    click(110, 60); // on the rectangle's top edge
    tools.chooseTool(31);
    click(200, 60); // the square's corner
    EXPECT_EQ(figures[0].points.size(), pointsBefore[0] + 1);
    EXPECT_EQ(figures[1].points.size(), pointsBefore[1] - 1);

    tools.chooseTool(20); // drag a point of the selected star outwards
    // A click at (250,250), the centre of the sixth box, selects figure 5.
    click(250, 250);
    // The point is copied because the drag below changes it.
    const QPointF tip = figures[5].points[0];
    press(int(tip.x()), int(tip.y()));
    move(int(tip.x()) + 20, int(tip.y()));
    release(int(tip.x()) + 20, int(tip.y()));
    EXPECT_EQ(figures[5].points[0], tip + QPointF(20, 0));

    toolBar(1706);
    ASSERT_EQ(myShapes().size(), 1);
    EXPECT_EQ(libraryNames(), myShapes());
    ASSERT_EQ(logoPageNames(), myShapes());

    window().showWorkspace(cmd::kLogoEditor);
    // The saved shape, dropped on the logo, becomes a vector object.
    window().logoEditor().libraryPanel().shapes().dropUserShape(0, canvas().rect().center());
    ASSERT_EQ(canvas().document().objects.count(), 1);
    EXPECT_EQ(canvas().document().objects.at(0)->kind(), ObjectKind::Vector);
}

TEST_F(ShapeDesignerTest, ClosingOffersToSaveAChangedShape)
{
    startInShapeEditor();
    drawRectangle(100);
    prompts.asked.clear();
    // Yes at the close prompt saves the drawn shape, and then the window closes.
    prompts.answers = {MessageAnswer::Yes};
    window().send(ui::WM_CLOSE);
    EXPECT_FALSE(window().exists());
    EXPECT_EQ(prompts.messages(), QStringList{StringTable::instance().text(5165)});
    EXPECT_EQ(myShapes().size(), 1);
}

TEST_F(ShapeDesignerTest, ANewShapeFromADefaultSavesToMyShapesAndLeavesTheDefault)
{
    // A default shape is written into the program's shapes folder, and its bytes are kept to prove
    // that the new shape is saved elsewhere.
    const QString folder = testProgramFolder() + QStringLiteral("Data/Graphics/Shapes/");
    const QString box = folder + QStringLiteral("box.shp");
    gfx::Path square;
    square.addPoint({0, 0}, gfx::Start);
    square.addPoint({100, 0}, gfx::Line);
    square.addPoint({100, 80}, gfx::Line | gfx::CloseFlag);
    QDir().mkpath(folder);
    ASSERT_TRUE(writeShapeFile(box, square));
    const auto removeBox = qScopeGuard([&box] { QFile::remove(box); }); // other suites list it
    const QByteArray original = readTestFile(box);
    startInShapeEditor();

    WPShapeLibrary& library = window().shapeLibrary();
    ui::UIWindow& button = library.button(WPShapeLibrary::kNewFromDefault);
    // The button stays disabled until a default thumbnail is selected.
    EXPECT_FALSE(button.isWindowEnabled());
    // A press on the first thumbnail selects it, as a user's click does.
    auto& rows = library.defaultShapes().thumbnails();
    const QPoint first = rows.itemRect(0).center();
    rows.send(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::makeLParam(first.x(), first.y()));
    rows.send(ui::WM_LBUTTONUP, 0, ui::makeLParam(first.x(), first.y()));
    ASSERT_TRUE(button.isWindowEnabled());
    // The command loads the default as one figure, marks the session FromDefault and sets the
    // shared shape path to box.
    library.send(ui::WM_COMMAND, ui::makeWParam(WPShapeLibrary::kNewFromDefault, 0), 0);
    ASSERT_EQ(shapes().document().figures().size(), 1u);
    EXPECT_EQ(shapes().session().sourceKind(), shapeeditor::SourceKind::FromDefault);
    EXPECT_EQ(app->shared().shapeTools.shapePath.text(), box);

    shapes().command(1013);
    shapes().command(1800); // a change to save
    // The save goes to My Shapes as a new file and leaves box.shp byte for byte as it was.
    toolBar(1706);
    ASSERT_EQ(myShapes().size(), 1);
    EXPECT_EQ(readTestFile(box), original);
}
