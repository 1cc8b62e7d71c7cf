/*
 * Drives the template browser of a fully started Application through files written under the test
 * folders. Helpers write JPG previews and one-picture logo projects into category folders before
 * start() runs, so the browser finds them when it scans. The fixture installs its ScriptedPrompts
 * for the whole test, which lets each test queue Yes/No/Cancel answers and check which messages
 * were shown. Stand-alone tests cover CategoryHistory, templateFor and loadPreviews without an
 * application.
 */
#include "ScriptedPrompts.h"

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/commands/CommandIds.h"
#include "shell/templates/CategoryHistory.h"
#include "shell/templates/TemplatePreviews.h"
#include "shell/templates/UserTemplates.h"

#include "document/ImageObject.h"
#include "document/ProjectFile.h"
#include "editor/CanvasView.h"
#include "editor/EditCommands.h"
#include "platform/Folders.h"
#include "platform/StringTable.h"
#include "support/TestFolders.h"
#include "uikit/UIMessage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace shell;

namespace {

QString templatesFolder()
{
    // This is the shipped templates folder under the test program folder. Each subfolder becomes
    // one category.
    return testProgramFolder() + QStringLiteral("Data/Graphics/Templates/");
}

void writePreview(const QString& path)
{
    // The parent folders are created first so that a path into a new category folder can be saved.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(path, "JPG"));
}

// A one-picture logo.
void writeLogo(const QString& path)
{
    // The logo embeds a 40 by 30 red PNG as its single image object, so a document opened from it
    // has exactly one object.
    const QString picture = testRoot() + QStringLiteral("/templates-red.png");
    writeTestFile(picture, pngBytes(40, 30, Qt::red));
    Document document;
    auto object = std::make_unique<ImageObject>();
    ASSERT_TRUE(object->loadPicture(picture));
    object->setCentre(100, 100);
    document.objects.append(std::move(object));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(saveProject(document, path, Embedding::Project));
}

// Members are destroyed in reverse order, so the prompts stay installed for as long as the
// application exists.
class TemplatesTest : public ::testing::Test {
protected:
    void start()
    {
        StartOptions options;
        options.splashMilliseconds = 0;
        app = std::make_unique<Application>(std::move(options));
        ASSERT_TRUE(app->start());
        // The startup work that was posted to the event queue is flushed here so the browser's
        // categories are ready before the test checks them.
        window().setQuitOnDestroy(false);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void TearDown() override { app.reset(); }
    MainWindow& window() { return app->mainWindow(); }
    TemplatesClient& browser() { return window().templates().client(); }
    void choose(const QString& category)
    {
        // The lookup goes by folder name. An ASSERT here only returns from this helper, not from
        // the calling test.
        const int index = int(browser().categories().indexOf(category));
        ASSERT_GE(index, 0) << category.toStdString();
        browser().chooseCategory(index);
    }
    // A click on a button of the templates tool bar, as the tool bar reports it.
    void toolBarCommand(int command)
    {
        // The tool bar id and the button command are packed into wParam in the same way as a real
        // click. The posted events are then flushed so the command has finished before the test
        // checks the result.
        window().send(ui::WM_COMMAND,
                      ui::makeWParam(cmd::kTemplatesToolBar, std::uint32_t(command)));
        QCoreApplication::sendPostedEvents();
    }
    int objectCount() { return window().canvas().document().objects.count(); }

    ScriptedPrompts prompts;
    ScopedPrompts scoped{prompts};
    std::unique_ptr<Application> app;
};

} // namespace

TEST(CategoryHistoryTest, AChoiceAfterGoingBackDropsTheEntriesAhead)
{
    CategoryHistory history;
    EXPECT_FALSE(history.back());
    EXPECT_TRUE(history.current().isEmpty());
    // After A, B and C, two backs reach A and a third back fails because nothing lies behind it.
    for (const char* name : {"A", "B", "C"})
        history.choose(QLatin1String(name));
    EXPECT_TRUE(history.back());
    EXPECT_TRUE(history.back());
    EXPECT_FALSE(history.back());
    EXPECT_TRUE(history.canGoForward());
    // Choosing while B and C are ahead discards them, so the entries become A then D and forward
    // is no longer possible.
    history.choose(QStringLiteral("D"));
    EXPECT_EQ(history.entries(), (QStringList{QStringLiteral("A"), QStringLiteral("D")}));
    EXPECT_EQ(history.current(), QStringLiteral("D"));
    EXPECT_FALSE(history.canGoForward());
    EXPECT_FALSE(history.forward());
    EXPECT_TRUE(history.canGoBack());
}

TEST(TemplatePreviewsTest, ATemplateFallsBackToItsProjectAndNamesWhatIsMissing)
{
    const QString folder = testRoot() + QStringLiteral("/targets/");
    writeTestFile(folder + QStringLiteral("Cat/both.qzt"), "t");
    writeTestFile(folder + QStringLiteral("Cat/both.qzl"), "p");
    writeTestFile(folder + QStringLiteral("Cat/project.qzl"), "p");
    // When both files exist, the .qzt wins over the .qzl. The project alone is used when it has no
    // .qzt. With neither, the problem is MissingFiles, and an empty category or preview name gives
    // NoTemplate.
    EXPECT_EQ(templateFor(folder, QStringLiteral("Cat"), QStringLiteral("both.jpg")).path,
              folder + QStringLiteral("Cat/both.qzt"));
    EXPECT_EQ(templateFor(folder, QStringLiteral("Cat"), QStringLiteral("project.jpg")).path,
              folder + QStringLiteral("Cat/project.qzl"));
    EXPECT_EQ(templateFor(folder, QStringLiteral("Cat"), QStringLiteral("none.jpg")).problem,
              TemplateProblem::MissingFiles);
    EXPECT_EQ(templateFor(folder, QString(), QStringLiteral("both.jpg")).problem,
              TemplateProblem::NoTemplate);
    EXPECT_EQ(templateFor(folder, QStringLiteral("Cat"), QString()).problem,
              TemplateProblem::NoTemplate);
}

TEST(TemplatePreviewsTest, APreviewIsShownAtMostItsPointsLargeWhateverItsPixels)
{
    const QString folder = testRoot() + QStringLiteral("/preview-sizes/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The 280-pixel picture must show at 140 by 70, while the 140 and 60 wide ones show at their
    // pixel size. The a/b/c prefixes make the index comparison depend on previews coming back in
    // name order.
    const struct {
        const char* name;
        QSize pixels;
        QSizeF shown;
    } cases[] = {{"a-sharp.jpg", {280, 140}, {140, 70}},
                 {"b-older.jpg", {140, 100}, {140, 100}},
                 {"c-small.jpg", {60, 40}, {60, 40}}};
    for (const auto& c : cases) {
        QImage image(c.pixels, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder + QString::fromLatin1(c.name), "JPEG"));
    }
    const std::vector<TemplatePreview> previews = loadPreviews(folder);
    ASSERT_EQ(previews.size(), std::size(cases));
    for (std::size_t i = 0; i < previews.size(); ++i) {
        EXPECT_EQ(previews[i].picture.size(), cases[i].pixels) << cases[i].name;
        EXPECT_EQ(previews[i].picture.deviceIndependentSize(), cases[i].shown) << cases[i].name;
    }
}

TEST_F(TemplatesTest, FortyPreviewsShowInTheFooterAndABrokenOneIsNotCounted)
{
    // The zero-padded names t00 to t39 give 40 readable previews. The broken file must add none.
    for (int i = 0; i < 40; ++i)
        writePreview(templatesFolder() +
                     QStringLiteral("Forty/t%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    writeTestFile(templatesFolder() + QStringLiteral("Forty/broken.jpg"), "not a picture");
    // This folder exists on disk but must not be listed as a category.
    QDir().mkpath(templatesFolder() + QStringLiteral("( _Test_ )"));
    start();
    EXPECT_FALSE(browser().categories().contains(QStringLiteral("( _Test_ )")));
    choose(QStringLiteral("Forty"));
    EXPECT_EQ(browser().previews().size(), 40u);
    EXPECT_EQ(browser().footerText(), QStringLiteral("Folder Forty, 40 templates."));
    EXPECT_EQ(browser().previewGrid().client().count(), 40);
}

TEST_F(TemplatesTest, HistoryCommandsMoveBetweenCategoriesAndDriveTheToolBar)
{
    for (const char* name : {"Hist A", "Hist B", "Hist C"})
        writePreview(templatesFolder() + QLatin1String(name) + QStringLiteral("/p.jpg"));
    start();
    ui::UIWindowToolBar& bar = window().toolBar(cmd::kTemplatesToolBar);
    // Command 5000 moves back through the history and 5001 moves forward. Neither is enabled
    // before any category has been chosen.
    EXPECT_FALSE(bar.itemEnabled(5000));
    choose(QStringLiteral("Hist A"));
    choose(QStringLiteral("Hist B"));
    EXPECT_TRUE(bar.itemEnabled(5000));
    EXPECT_FALSE(bar.itemEnabled(5001));

    // The templates workspace is shown before the tool bar commands are sent.
    window().showWorkspace(cmd::kTemplates);
    toolBarCommand(5000);
    EXPECT_EQ(browser().currentCategory(), QStringLiteral("Hist A"));
    EXPECT_FALSE(bar.itemEnabled(5000));
    EXPECT_TRUE(bar.itemEnabled(5001));
    toolBarCommand(5001);
    EXPECT_EQ(browser().currentCategory(), QStringLiteral("Hist B"));

    toolBarCommand(5004); // home: the first category
    EXPECT_EQ(browser().currentCategory(), browser().categories().first());
}

TEST_F(TemplatesTest, APreviewWithOnlyAProjectOpensItAsAnUntitledLogo)
{
    const QString folder = templatesFolder() + QStringLiteral("Only project/");
    writePreview(folder + QStringLiteral("shop.jpg"));
    writeLogo(folder + QStringLiteral("shop.qzl"));
    // "zz-lost" sorts after "shop", so it is index 1, and it has neither a .qzt nor a .qzl beside
    // it.
    writePreview(folder + QStringLiteral("zz-lost.jpg"));
    start();
    choose(QStringLiteral("Only project"));
    ASSERT_EQ(browser().previews().size(), 2u);

    EXPECT_FALSE(browser().activate(1));
    EXPECT_EQ(prompts.messages(), QStringList{StringTable::instance().text(1747)});

    window().showWorkspace(cmd::kTemplates);
    // The project opens in the logo editor with no project path, so it is treated as untitled.
    EXPECT_TRUE(browser().activate(0));
    EXPECT_EQ(window().activeWorkspace(), cmd::kLogoEditor);
    EXPECT_EQ(objectCount(), 1);
    EXPECT_TRUE(window().projectPath().isEmpty());

    // Saving asks for a name: the template is never written over.
    prompts.asked.clear();
    (void)window().save();
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.front().kind, QStringLiteral("save"));
}

TEST_F(TemplatesTest, OpeningOverUnsavedChangesAsksFirstAndCancelKeepsTheLogo)
{
    const QString folder = templatesFolder() + QStringLiteral("Prompted/");
    writePreview(folder + QStringLiteral("card.jpg"));
    writeLogo(folder + QStringLiteral("card.qzt"));
    writeLogo(testRoot() + QStringLiteral("/mine.qzl"));
    start();
    ASSERT_TRUE(window().openProject(testRoot() + QStringLiteral("/mine.qzl")));
    window().canvas().editCommand(editor::command::kSelectAll);
    window().canvas().editCommand(editor::command::kDelete);
    ASSERT_TRUE(window().canvas().isModified());
    choose(QStringLiteral("Prompted"));

    // Deleting every object leaves the open logo modified with zero objects. Cancel on the
    // unsaved-changes question must leave both that state and the path unchanged.
    prompts.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(browser().activate(0));
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(window().projectPath(), testRoot() + QStringLiteral("/mine.qzl"));

    // No discards the changes and opens the one-object template as an untitled logo.
    prompts.answers = {MessageAnswer::No};
    EXPECT_TRUE(browser().activate(0));
    EXPECT_EQ(objectCount(), 1);
    EXPECT_TRUE(window().projectPath().isEmpty());
}

TEST_F(TemplatesTest, TheFirstShowingLoadsTheFirstCategoryAfterTheDelayOnlyOnce)
{
    writePreview(templatesFolder() + QStringLiteral("AAA first/p.jpg"));
    start();
    EXPECT_FALSE(browser().loaded());
    window().showWorkspace(cmd::kTemplates);
    QCoreApplication::sendPostedEvents();
    // Showing the workspace only arms the first-load timer with kFirstLoadDelay; no category is
    // chosen until that timer fires.
    EXPECT_EQ(browser().timerPeriod(TemplatesClient::kFirstLoadTimer),
              TemplatesClient::kFirstLoadDelay);
    EXPECT_TRUE(browser().currentCategory().isEmpty());

    // Delivering the timer message by hand stands in for waiting out the delay. It loads the first
    // category and kills the timer.
    browser().send(ui::WM_TIMER, TemplatesClient::kFirstLoadTimer);
    EXPECT_TRUE(browser().loaded());
    EXPECT_FALSE(browser().hasTimer(TemplatesClient::kFirstLoadTimer));
    EXPECT_EQ(browser().currentCategory(), browser().categories().first());

    // Showing the workspace again after the load must not arm the timer a second time.
    window().showWorkspace(cmd::kLogoEditor);
    window().showWorkspace(cmd::kTemplates);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(browser().hasTimer(TemplatesClient::kFirstLoadTimer));
}

TEST_F(TemplatesTest, ALogoSavedAsTemplateIsListedUnderMyTemplatesOpensAndIsDeletedOnYes)
{
    const QString source = testRoot() + QStringLiteral("/for-template.qzl");
    writeLogo(source);
    start();
    ASSERT_TRUE(window().openProject(source));
    window().canvas().setModified(true);
    const QString mine = TemplatesClient::userCategory();
    // The user's own category is listed after every shipped one.
    EXPECT_EQ(browser().categories().last(), mine);
    choose(mine);
    const size_t before = browser().previews().size();

    const QString path = platform::userTemplatesFolder() + QStringLiteral("Stamp.qzt");
    prompts.path = path;
    // The scripted path answers the save dialog, which must open in the user templates folder.
    window().menuCommand(cmd::kSaveAsTemplate);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().folder, platform::userTemplatesFolder());
    // The logo stays the project it was, its changes still unsaved.
    EXPECT_EQ(window().projectPath(), source);
    EXPECT_TRUE(window().canvas().isModified());

    Document loaded;
    ASSERT_TRUE(loadProject(loaded, path));
    ASSERT_EQ(loaded.objects.count(), 1);
    EXPECT_NE(dynamic_cast<ImageObject*>(loaded.objects.at(0)), nullptr);
    const QImage preview(previewPathFor(path));
    // The preview written beside the template has kUserPreviewSide as its longer side.
    EXPECT_EQ(std::max(preview.width(), preview.height()), kUserPreviewSide);

    // Listed at once, and opened as the shipped ones are: as an untitled logo.
    ASSERT_EQ(browser().previews().size(), before + 1);
    int index = -1;
    for (size_t i = 0; i < browser().previews().size(); ++i)
        if (browser().previews()[i].fileName == QStringLiteral("Stamp.jpg"))
            index = int(i);
    ASSERT_GE(index, 0);
    // The open logo was marked modified, so activating the template first asks about its changes.
    prompts.answers = {MessageAnswer::No}; // the unsaved changes of the open logo
    EXPECT_TRUE(browser().activate(index));
    EXPECT_EQ(objectCount(), 1);
    EXPECT_TRUE(window().projectPath().isEmpty());

    prompts.asked.clear();
    prompts.answers = {MessageAnswer::No};
    EXPECT_FALSE(browser().deleteTemplate(index));
    ASSERT_EQ(prompts.messages().size(), 1);
    // The confirmation names the template without its extension, and No leaves the file in place.
    EXPECT_EQ(prompts.messages().front(), formatString(6102, QStringLiteral("Stamp")));
    EXPECT_TRUE(QFileInfo::exists(path));
    prompts.answers = {MessageAnswer::Yes};
    // Yes removes both the template and its preview and drops the entry from the list.
    EXPECT_TRUE(browser().deleteTemplate(index));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(previewPathFor(path)));
    EXPECT_EQ(browser().previews().size(), before);
}

TEST_F(TemplatesTest, OnlyTheUsersOwnTemplatesAreDeleted)
{
    const QString folder = templatesFolder() + QStringLiteral("Shipped/");
    writePreview(folder + QStringLiteral("kept.jpg"));
    writeLogo(folder + QStringLiteral("kept.qzt"));
    start();
    choose(QStringLiteral("Shipped"));
    // A shipped template is refused before any confirmation is asked.
    EXPECT_FALSE(browser().deleteTemplate(0));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("kept.qzt")));
    // Nor anything that is not a preview of the folder.
    EXPECT_FALSE(deleteUserTemplate(folder, QStringLiteral("absent.jpg")));
    // A preview name that climbs out of the folder with ".." is refused, just as an absent name
    // is.
    EXPECT_FALSE(deleteUserTemplate(folder, QStringLiteral("../Shipped/kept.jpg")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("kept.jpg")));
}
