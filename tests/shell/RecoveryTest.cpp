// Opening templates from the command line, the autosave and the recovery of a crashed run.

#include "ScriptedPrompts.h"

#include "shell/Application.h"
#include "shell/Autosave.h"
#include "shell/MainWindow.h"
#include "shell/Recovery.h"
#include "shell/commands/CommandIds.h"

#include "document/ImageObject.h"
#include "document/ProjectFile.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace shell;

namespace {

// Builds the Application only when a test calls start(), so a test can first plant recovery copies
// or set how the recovery question is answered; the scripted prompts stand in for message boxes
// for the fixture's whole life.
class RecoveryTest : public ::testing::Test {
protected:
    // A splash time of zero means start does not wait for the splash. Quit-on-destroy is turned
    // off so that destroying the window does not quit the application. Posted and pending events
    // are then flushed so that work queued during start has run before the test looks.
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
    // Each test starts with no copies: the tests of a process share one home.
    void SetUp() override { QDir(platform::recoveryFolder()).removeRecursively(); }
    // The app goes first so that its own clean-up runs, and then any files the test planted are
    // cleared as well.
    void TearDown() override
    {
        app.reset();
        QDir(platform::recoveryFolder()).removeRecursively();
    }
    MainWindow& window() { return app->mainWindow(); }
    editor::CanvasView& canvas() { return window().canvas(); }
    Autosave& autosave() { return *app->autosave(); }

    // A two-picture logo saved at `path`, its pictures embedded.
    static void writeLogo(const QString& path)
    {
        const QString picture = testRoot() + QStringLiteral("/pictures/red.png");
        writeTestFile(picture, pngBytes(40, 30, Qt::red));
        Document document;
        // Both objects use the same picture, centred at (100,100) and (150,100).
        for (int i = 0; i < 2; ++i) {
            auto object = std::make_unique<ImageObject>();
            ASSERT_TRUE(object->loadPicture(picture));
            object->setCentre(100.0f + 50 * i, 100);
            document.objects.append(std::move(object));
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(saveProject(document, path, Embedding::Project));
    }
    // `count` undoable moves, alternating between the two objects.
    void move(int count)
    {
        ObjectList& objects = canvas().document().objects;
        // Each step records the positions in the history before moving, so each step counts as one
        // undoable change. i % 2 alternates the two objects, and adding i to the centre makes
        // every move land somewhere new.
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(canvas().history().pushPositions(objects, 0));
            objects.at(i % 2)->setCentre(200.0f + i, 150.0f + i);
        }
    }
    // A copy of the logo as a crashed run leaves it: no one holds its lock.
    static RecoveryEntry leftBehind(const char* name, const QByteArray& bytes,
                                    const QString& original)
    {
        // recoveryFolder() is joined with no separator, so it must end in one. The .info file next
        // to the copy holds the original path and a time, and readRecoveryEntry reads the pair. No
        // .lock file is written, so no run holds the copy.
        const QString file = platform::recoveryFolder() + QLatin1String(name) + ".qzl";
        writeTestFile(file, bytes);
        writeTestFile(platform::recoveryFolder() + QLatin1String(name) + ".info",
                      recoveryInfo(original, QDateTime::currentDateTime()));
        return readRecoveryEntry(file);
    }
    static QStringList recoveryFiles()
    {
        return QDir(platform::recoveryFolder()).entryList(QDir::Files, QDir::Name);
    }

    ScriptedPrompts prompts;
    ScopedPrompts scoped{prompts};
    std::unique_ptr<Application> app;
};

// Object for object: kind, name and the whole stored property block.
void expectSameObjects(const ObjectList& actual, const ObjectList& expected)
{
    // The counts must match first, because the loop indexes both lists by the same i.
    ASSERT_EQ(actual.count(), expected.count());
    for (int i = 0; i < actual.count(); ++i) {
        EXPECT_EQ(actual.at(i)->kind(), expected.at(i)->kind()) << i;
        EXPECT_EQ(actual.at(i)->name(), expected.at(i)->name()) << i;
        ObjectProperties a = actual.at(i)->properties(), b = expected.at(i)->properties();
        a.selected = b.selected = 0; // the canvas clears the selection it opens with
        // memcmp compares every byte of the block, padding included, so any stray difference fails
        // the test.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "object " << i;
    }
}

} // namespace

TEST_F(RecoveryTest, ATemplateOnTheCommandLineOpensAsAnUntitledLogo)
{
    const QString path = testRoot() + QStringLiteral("/templates/Shop.QZT");
    writeLogo(path); // the format is one; the pictures embedded need no library
    start({path});
    EXPECT_EQ(canvas().document().objects.count(), 2);
    // An empty project path and a title without "Shop" show that the template opened as an
    // untitled logo rather than as itself.
    EXPECT_TRUE(window().projectPath().isEmpty());
    EXPECT_FALSE(window().windowTitleText().contains(QStringLiteral("Shop")));
}

TEST_F(RecoveryTest, TheSettingGivesTheMinutesWithTwoByDefaultAndZeroForOff)
{
    const struct {
        const char* text;
        int minutes;
    } cases[] = {{"", 2}, {"5", 5}, {"0", 0}, {"-3", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::writeSettingString(
            platform::kSettingsSection, QStringLiteral("AutosaveMinutes"), QLatin1String(c.text)));
        EXPECT_EQ(Autosave::minutesSetting(), c.minutes) << c.text;
    }
}

TEST_F(RecoveryTest, FiftyChangesWriteACopyThatASaveRemoves)
{
    const QString path = testRoot() + QStringLiteral("/logos/fifty.qzl");
    writeLogo(path);
    start({path});
    // This is one move short of kChangesPerSave, so check() must not write a copy yet.
    move(Autosave::kChangesPerSave - 1);
    autosave().check();
    // waitForWrite makes sure any write has finished before the test looks for the file.
    autosave().waitForWrite();
    EXPECT_FALSE(QFileInfo::exists(autosave().file()));

    move(1);
    autosave().check();
    autosave().waitForWrite();
    ASSERT_TRUE(QFileInfo::exists(autosave().file()));
    EXPECT_FALSE(autosave().lastWriteFailed());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp"))); // never over the user's file
    Document copy;
    ASSERT_TRUE(loadProject(copy, autosave().file()));
    expectSameObjects(copy.objects, canvas().document().objects);
    // The .info file records the logo's own path, which is the name a recovery will reopen it
    // under.
    EXPECT_EQ(readRecoveryEntry(autosave().file()).originalPath, path);
    // This run holds the copy: nothing for another start to offer.
    EXPECT_TRUE(orphanedRecoveries().empty());

    // A real save leaves no unsaved changes, so the next check removes both the copy and its
    // .info.
    ASSERT_TRUE(window().save());
    autosave().check();
    EXPECT_FALSE(QFileInfo::exists(autosave().file()));
    // The .info file shares the copy's stem: chopped(4) strips ".qzl" from the path before ".info"
    // is added.
    EXPECT_FALSE(QFileInfo::exists(readRecoveryEntry(autosave().file()).file.chopped(4) + ".info"));
}

TEST_F(RecoveryTest, ACleanEndRemovesTheCopyAndItsLock)
{
    start();
    writeLogo(testRoot() + QStringLiteral("/logos/clean.qzl"));
    ASSERT_TRUE(window().openProject(testRoot() + QStringLiteral("/logos/clean.qzl")));
    move(1);
    ASSERT_TRUE(autosave().saveNow());
    autosave().waitForWrite();
    // While the run is alive there are three files: the copy, its .info and the run's lock.
    EXPECT_EQ(recoveryFiles().size(), 3) << recoveryFiles().join(u' ').toStdString();
    // Destroying the Application is the clean end that must remove all three.
    app.reset();
    EXPECT_TRUE(recoveryFiles().isEmpty()) << recoveryFiles().join(u' ').toStdString();
}

TEST_F(RecoveryTest, RecoverOpensTheCopyModifiedUnderItsNameAndLetsTheOldCopyGo)
{
    const QString original = testRoot() + QStringLiteral("/logos/sign.qzl");
    writeLogo(original);
    QByteArray bytes;
    ASSERT_TRUE(platform::readWholeFile(original, bytes));
    const RecoveryEntry entry = leftBehind("crashed", bytes, original);
    // The question put to the user names the original path the copy belongs to.
    EXPECT_TRUE(recoveryQuestion(entry).contains(original));

    std::vector<RecoveryEntry> offered;
    ScopedRecoveryChoices choices([&](const RecoveryEntry& e) {
        offered.push_back(e);
        return RecoveryChoice::Recover;
    });
    const QString other = testRoot() + QStringLiteral("/logos/other.qzl");
    writeLogo(other);
    start({other}); // the recovered work wins over the command line
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].originalPath, original);
    EXPECT_EQ(canvas().document().objects.count(), 2);
    // The recovered logo counts as unsaved, which must enable Save in both the menu and the tool
    // bar.
    EXPECT_TRUE(canvas().isModified());
    // The tool bar's Save follows the menu's.
    EXPECT_EQ(window().commandEnabled(cmd::kSave), std::optional(true));
    EXPECT_TRUE(window().toolBar(cmd::kLogoToolBar).itemEnabled(cmd::kSave));
    EXPECT_EQ(window().projectPath(), original);
    // Recover deletes the crashed run's copy; this run keeps its own copy under autosave().file().
    EXPECT_FALSE(QFileInfo::exists(entry.file));
    EXPECT_TRUE(QFileInfo::exists(autosave().file())); // this run's copy replaced it
}

TEST_F(RecoveryTest, DiscardRemovesTheCopyAndLaterKeepsIt)
{
    const QString original = testRoot() + QStringLiteral("/logos/kept.qzl");
    writeLogo(original);
    QByteArray bytes;
    ASSERT_TRUE(platform::readWholeFile(original, bytes));
    // An empty original path makes this the copy of an untitled logo.
    const RecoveryEntry entry = leftBehind("later", bytes, QString());
    {
        // Later leaves the copy alone, and the logo given on the command line opens unmodified.
        ScopedRecoveryChoices choices([](const RecoveryEntry&) { return RecoveryChoice::Later; });
        start({original});
        EXPECT_EQ(window().projectPath(), original);
        EXPECT_FALSE(canvas().isModified());
        // The app is reset inside the scope so that the Later answer applies to this run only.
        app.reset();
    }
    EXPECT_TRUE(QFileInfo::exists(entry.file));
    ASSERT_EQ(orphanedRecoveries().size(), 1u);
    EXPECT_TRUE(orphanedRecoveries()[0].originalPath.isEmpty()); // it was untitled
    {
        ScopedRecoveryChoices choices([](const RecoveryEntry&) { return RecoveryChoice::Discard; });
        // Discard at the next start deletes the copy for good.
        start();
    }
    EXPECT_FALSE(QFileInfo::exists(entry.file));
    EXPECT_TRUE(orphanedRecoveries().empty());
}

TEST_F(RecoveryTest, ACopyThatFailsToLoadIsSetAsideAndReported)
{
    // These bytes are not a logo that loads, so the recovery fails.
    const RecoveryEntry entry = leftBehind("broken", QByteArray("\x02\0\0\0garbage", 11), {});
    ScopedRecoveryChoices choices([](const RecoveryEntry&) { return RecoveryChoice::Recover; });
    start();
    EXPECT_FALSE(QFileInfo::exists(entry.file));
    // The failed copy is renamed with ".failed-1" before its extension; it stays on disk but is
    // not offered again.
    const QString aside = platform::recoveryFolder() + QStringLiteral("broken.failed-1.qzl");
    EXPECT_TRUE(QFileInfo::exists(aside));
    // Exactly one message is shown, and it gives the place where the failed copy was put.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(aside)) << prompts.messages()[0].toStdString();
    EXPECT_TRUE(orphanedRecoveries().empty()); // not offered again
    // After the failed recovery the canvas is left empty.
    EXPECT_EQ(canvas().document().objects.count(), 0);
}

TEST_F(RecoveryTest, ACopyWhoseRunIsAliveIsNotOffered)
{
    const RecoveryEntry entry = leftBehind("alive", QByteArray("x"), {});
    // Qt treats a stale time of 0 as "never stale". Together with a single try that does not wait,
    // this makes the lock look like one held by a live run.
    QLockFile lock(platform::recoveryFolder() + QStringLiteral("alive.lock"));
    lock.setStaleLockTime(0);
    ASSERT_TRUE(lock.tryLock(0));
    EXPECT_TRUE(orphanedRecoveries().empty());
    lock.unlock();
    // Once the lock is released, the same copy is offered.
    EXPECT_EQ(orphanedRecoveries().size(), 1u);
}

// The folder is untrusted: locks no run could have written are stale, never waited on or read
// whole, and a fresh lock that cannot be parsed may be a run starting now.
TEST_F(RecoveryTest, LocksThatNoLiveRunHoldsAreStaleAndNeverBlock)
{
    const QDateTime lastYear = QDateTime::currentDateTime().addYears(-1);
    struct Case {
        const char* name;
        std::function<void(const QString& lock)> make;
        bool offered;
    };
    // Each case plants one kind of lock next to a copy and states whether the copy is still
    // offered.
    const Case cases[] = {
        {"fifo",
         [](const QString& lock) {
             // A FIFO: opening it for reading would block until a writer appears.
             ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
         },
         true},
        {"sparse",
         [](const QString& lock) {
             QFile file(lock);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // 1 << 30 makes a 1 GiB lock file, far larger than any real lock, so reading it whole
             // would be costly.
             ASSERT_TRUE(file.resize(qint64(1) << 30));
         },
         true},
        {"emptyold",
         [&](const QString& lock) {
             writeTestFile(lock, {});
             QFile file(lock);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // The modification time is set back a year, so the empty lock looks long abandoned.
             ASSERT_TRUE(file.setFileTime(lastYear, QFileDevice::FileModificationTime));
         },
         true},
        {"garbageold",
         [&](const QString& lock) {
             writeTestFile(lock, QByteArray("\xff\xfe\n"));
             QFile file(lock);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(lastYear, QFileDevice::FileModificationTime));
         },
         true},
        {"emptynew", [](const QString& lock) { writeTestFile(lock, {}); }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, so only its own copy and lock are counted.
        QDir(platform::recoveryFolder()).removeRecursively();
        (void)leftBehind(c.name, QByteArray("x"), {});
        c.make(platform::recoveryFolder() + QLatin1String(c.name) + ".lock");
        EXPECT_EQ(orphanedRecoveries().size(), c.offered ? 1u : 0u) << c.name;
    }
}

TEST_F(RecoveryTest, AnInfoPathIsKeptOnlyWhereASaveCouldHaveWritten)
{
    const QString folder = testRoot() + QStringLiteral("/recovery-paths");
    // A folder named like a logo, a text file and a link to that text file give paths that a save
    // could not have written.
    QDir().mkpath(folder + QStringLiteral("/folder.qzl"));
    writeTestFile(folder + QStringLiteral("/victim.txt"), QByteArray("keep"));
    QFile::remove(folder + QStringLiteral("/link.qzl"));
    ASSERT_TRUE(
        QFile::link(folder + QStringLiteral("/victim.txt"), folder + QStringLiteral("/link.qzl")));
    // Kept: a plain .qzl path, in either case. Cleared: a non-.qzl file, a link, a folder, a
    // missing parent folder, a ".." segment, a relative path and a tab in the name.
    const struct {
        QString path;
        bool kept;
    } cases[] = {
        {folder + QStringLiteral("/logo.qzl"), true},
        {folder + QStringLiteral("/LOGO.QZL"), true},
        {folder + QStringLiteral("/victim.txt"), false},
        {folder + QStringLiteral("/link.qzl"), false},
        {folder + QStringLiteral("/folder.qzl"), false},
        {folder + QStringLiteral("/missing/logo.qzl"), false},
        {folder + QStringLiteral("/../recovery-paths/logo.qzl"), false},
        {QStringLiteral("relative/logo.qzl"), false},
        {folder + QStringLiteral("/tab\tname.qzl"), false},
    };
    for (const auto& c : cases) {
        const RecoveryEntry entry = leftBehind("paths", QByteArray("x"), c.path);
        // A rejected path reads back as empty, the same as the path of an untitled copy.
        EXPECT_EQ(entry.originalPath, c.kept ? c.path : QString()) << c.path.toStdString();
    }
}

TEST_F(RecoveryTest, ARunThatOnlyTakesAPictureOffersNothingAndKeepsTheCopies)
{
    const RecoveryEntry entry = leftBehind("grabbed", QByteArray("x"), {});
    int offers = 0;
    ScopedRecoveryChoices choices([&](const RecoveryEntry&) {
        ++offers;
        return RecoveryChoice::Discard;
    });
    StartOptions options;
    options.splashMilliseconds = 0;
    // Setting grabFile makes this a run that only takes a picture; it must neither ask about nor
    // touch the planted copy.
    options.grabFile = testRoot() + QStringLiteral("/grab.png");
    app = std::make_unique<Application>(std::move(options));
    ASSERT_TRUE(app->start());
    window().setQuitOnDestroy(false);
    EXPECT_EQ(offers, 0);
    EXPECT_TRUE(QFileInfo::exists(entry.file));
}

// The run the next test kills: it works on a logo until a copy is autosaved, writes what it
// had to expected.qzl, says so and waits. Run only by that test.
TEST_F(RecoveryTest, DISABLED_ChildWorksUntilKilled)
{
    // The child uses the parent's home, so the copy it autosaves lands in the folder the parent
    // searches.
    const QByteArray home = qgetenv("EMBLEMIST_TEST_CHILD_HOME");
    ASSERT_FALSE(home.isEmpty());
    qputenv("EMBLEMIST_HOME", home);
    // Later leaves any copy already in that home untouched during the child's start.
    ScopedRecoveryChoices choices([](const RecoveryEntry&) { return RecoveryChoice::Later; });
    const QString logo = QString::fromLocal8Bit(home) + QStringLiteral("/Logos/killed.qzl");
    writeLogo(logo);
    start({logo});
    // Exactly kChangesPerSave moves, which is enough for check() to write a copy.
    move(Autosave::kChangesPerSave);
    autosave().check();
    autosave().waitForWrite();
    ASSERT_TRUE(QFileInfo::exists(autosave().file()));
    // expected.qzl holds the document as it stood at the autosave, for the parent to compare with
    // what it recovers.
    ASSERT_TRUE(saveProject(canvas().document(),
                            QString::fromLocal8Bit(home) + QStringLiteral("/expected.qzl"),
                            Embedding::Project));
    // The parent waits for this word on stdout; fflush sends it at once, because stdout going to a
    // pipe is buffered.
    std::puts("autosaved");
    std::fflush(stdout);
    // Handles events forever, until the parent kills the process.
    for (;;) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
}

TEST_F(RecoveryTest, ADesignerKilledAfterAnAutosaveIsRecoveredObjectForObject)
{
    const QString home = qEnvironmentVariable("EMBLEMIST_HOME");
    QProcess child;
    // The guard kills and reaps the child on every way out of the test, failed asserts included.
    const auto stop = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished(10000);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("EMBLEMIST_TEST_CHILD_HOME"), home);
    child.setProcessEnvironment(environment);
    // Runs this same test binary with only the disabled child test. gtest skips disabled tests
    // unless it is given the also-run-disabled flag.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=RecoveryTest.DISABLED_ChildWorksUntilKilled")});
    QByteArray said;
    // Collects output until the word appears, the child ends, or a minute passes with no new
    // output.
    while (!said.contains("autosaved") && child.state() != QProcess::NotRunning &&
           child.waitForReadyRead(60000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("autosaved")) << said.toStdString();
    child.kill(); // SIGKILL: nothing of the run's own clean-up happens
    ASSERT_TRUE(child.waitForFinished(10000));

    // The copy needs nothing from the killed run's temporary pictures.
    QDir(platform::tempFolder()).removeRecursively();
    // The killed run left its lock unheld, so its copy is the one orphan.
    ASSERT_EQ(orphanedRecoveries().size(), 1u);
    int offers = 0;
    ScopedRecoveryChoices choices([&](const RecoveryEntry&) {
        ++offers;
        return RecoveryChoice::Recover;
    });
    start();
    EXPECT_EQ(offers, 1);
    Document expected;
    ASSERT_TRUE(loadProject(expected, home + QStringLiteral("/expected.qzl")));
    // The recovered objects must match, one for one, what the child saved at the time of the
    // autosave.
    expectSameObjects(canvas().document().objects, expected.objects);
    EXPECT_TRUE(canvas().isModified());
    EXPECT_EQ(window().projectPath(), home + QStringLiteral("/Logos/killed.qzl"));
}
