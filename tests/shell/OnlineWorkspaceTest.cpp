#include "ScriptedPrompts.h"

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/commands/CommandIds.h"

#include "support/TestFolders.h"
#include "uikit/UIMessage.h"

#include <QApplication>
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
        window().setQuitOnDestroy(false);
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override { app.reset(); }
    MainWindow& window() { return app->mainWindow(); }
    ui::UIWindowToolBar& bar() { return window().toolBar(cmd::kOnlineToolBar); }
    void browserReports(int event, int state)
    {
        window().online().send(ui::WM_COMMAND, OnlineWorkspace::kBrowser, event + state * 65536);
    }

    ScriptedPrompts prompts;
    ScopedPrompts scoped{prompts};
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(OnlineWorkspaceTest, TheFirstShowingOpensTheLocalIndexAndTheToolBarFollowsTheBrowser)
{
    writeTestFile(testProgramFolder() + QStringLiteral("Data/HTML/English/index.htm"),
                  "<html><body>Resources</body></html>");
    start();
    EXPECT_EQ(window().online().browser(), nullptr);
    window().online().send(ui::WM_COMMAND, 5004); // ignored while there is no browser

    window().showWorkspace(cmd::kOnline);
    ui::UIIExplorer* browser = window().online().browser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->ready());
    EXPECT_EQ(browser->view()->currentAddress(), QUrl::fromLocalFile(OnlineWorkspace::startPage()));
    EXPECT_FALSE(bar().itemEnabled(5000));
    EXPECT_FALSE(bar().itemEnabled(5001));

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
