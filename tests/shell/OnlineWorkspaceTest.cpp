/*
 * Starts the whole application with no splash delay for each test and drives the online workspace
 * through its main window. The workspace's browser is created on the first showing only, loads the
 * local index page, and the online toolbar enables its buttons from the state reports the browser
 * sends as WM_COMMAND. The fixture keeps the window from quitting the process on destroy and
 * resets the application in TearDown. ScriptedPrompts is installed through ScopedPrompts for the
 * fixture's lifetime.
 */
#include "ScriptedPrompts.h"

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/commands/CommandIds.h"

#include "support/TestFolders.h"
#include "uikit/UIBrowserView.h"
#include "uikit/UIIExplorer.h"
#include "uikit/UIMessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QUrl>

#include <gtest/gtest.h>

using namespace shell;

namespace {

class OnlineWorkspaceTest : public ::testing::Test {
protected:
    void start()
    {
        StartOptions options;
        options.splashMilliseconds = 0;
        app = std::make_unique<Application>(std::move(options));
        ASSERT_TRUE(app->start());
        // Destroying the main window in TearDown must not quit the process that runs the remaining
        // tests.
        window().setQuitOnDestroy(false);
        // Delivers the events posted during start, so the window is settled before a test looks at
        // it.
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override { app.reset(); }
    MainWindow& window() { return app->mainWindow(); }
    ui::UIWindowToolBar& bar() { return window().toolBar(cmd::kOnlineToolBar); }
    void browserReports(int event, int state)
    {
        // Puts the state in the high 16 bits of the parameter and the event in the low ones. For
        // example, event 844 with state 1 gives 844 + 65536 = 66380.
        window().online().send(ui::WM_COMMAND, OnlineWorkspace::kBrowser, event + state * 65536);
    }

    // The members are built in declaration order, so prompts exists before scoped refers to it,
    // and both exist before the application starts.
    ScriptedPrompts prompts;
    ScopedPrompts scoped{prompts};
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(OnlineWorkspaceTest, TheFirstShowingOpensTheLocalIndexAndTheToolBarFollowsTheBrowser)
{
    // The start page is written before start, so the browser has a local file to load on its first
    // showing.
    writeTestFile(testProgramFolder() + QStringLiteral("Data/HTML/English/index.htm"),
                  "<html><body>Resources</body></html>");
    start();
    EXPECT_EQ(window().online().browser(), nullptr);
    // Without a browser there is nothing to forward this command to, and it must not crash.
    window().online().send(ui::WM_COMMAND, 5004); // ignored while there is no browser

    window().showWorkspace(cmd::kOnline);
    ui::UIIExplorer* browser = window().online().browser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->ready());
    EXPECT_EQ(browser->view()->currentAddress(), QUrl::fromLocalFile(OnlineWorkspace::startPage()));
    EXPECT_FALSE(bar().itemEnabled(5000));
    EXPECT_FALSE(bar().itemEnabled(5001));

    // After these two reports, button 5000 is enabled and 5001 stays off. The later report of 844
    // with state 0 turns 5000 off again, so each report sets the toolbar anew rather than only
    // switching buttons on.
    browserReports(844, 1);
    browserReports(843, 0);
    EXPECT_TRUE(bar().itemEnabled(5000));
    EXPECT_FALSE(bar().itemEnabled(5001));
    browserReports(844, 0);
    EXPECT_FALSE(bar().itemEnabled(5000));

    // A second showing keeps the same browser.
    window().showWorkspace(cmd::kLogoEditor);
    window().showWorkspace(cmd::kOnline);
    EXPECT_EQ(window().online().browser(), browser);
}

TEST_F(OnlineWorkspaceTest, WorkspaceKeysWorkWhileThePageHasTheFocus)
{
    const QString pages = testProgramFolder() + QStringLiteral("Data/HTML/English/");
    writeTestFile(pages + QStringLiteral("index.htm"), "<html><body>Resources</body></html>");
    writeTestFile(pages + QStringLiteral("more.htm"), "<html><body>More</body></html>");
    start();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int workspace;
        const char* page; // where the browser is afterwards
    };
    // Alt+Left steps back to index.htm and stays in the online workspace. Ctrl+F2 switches to the
    // logo editor and leaves the page where it was.
    const Case cases[] = {
        {Qt::Key_Left, Qt::AltModifier, cmd::kOnline, "index.htm"}, // back
        {Qt::Key_F2, Qt::ControlModifier, cmd::kLogoEditor, "more.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        window().showWorkspace(cmd::kOnline);
        ui::UIIExplorer* browser = window().online().browser();
        ASSERT_NE(browser, nullptr);
        // Each case first moves to more.htm, so that a back step has a page to return to.
        browser->navigate(pages + QStringLiteral("more.htm"));
        ui::UIBrowserView& view = *browser->view();
        // The view takes the focus only in the active window, and the assertion checks this,
        // because the key press is sent to the view itself.
        QApplication::setActiveWindow(&window());
        view.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &view);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&view, &press);
        // The workspace switch may be posted rather than done at once, so posted events are
        // flushed before the check.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(window().activeWorkspace(), c.workspace);
        // Back in the logo editor the keys go to the canvas, not to the panel's first field.
        if (c.workspace == cmd::kLogoEditor) {
            EXPECT_EQ(QApplication::focusWidget(), &window().canvas());
        }
        EXPECT_EQ(view.currentAddress(), QUrl::fromLocalFile(pages + QLatin1String(c.page)));
    }
}
