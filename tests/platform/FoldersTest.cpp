/*
 * Checks where the platform layer puts its files: program data folders chosen by a numeric kind,
 * per-user folders under the home given by EMBLEMIST_HOME, and unique temporary and shape files
 * created inside them. Expected paths are built from testProgramFolder and testRoot in the test
 * support header. The last test stages run folders under the shared temp folder as earlier runs
 * would leave them. It then opens a TempSession and checks three things: tempFolder moves to the
 * session's own run folder, only ended runs are swept, and the shared folder comes back when the
 * session ends.
 */
#include "platform/Folders.h"
#include "platform/TempFiles.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

// Each listed kind maps to a fixed path below the program folder, with a trailing slash; a kind
// not in the table gives a result that tests false.
TEST(Folders, DataFoldersByKind)
{
    const QString program = testProgramFolder();
    EXPECT_EQ(programFolder(), program);
    const struct {
        int kind;
        const char* relative;
    } kinds[] = {{1, "Data/Graphics/Templates/"},
                 {3, "Data/HTML/English/"},
                 {5, "Data/Graphics/Objects/"},
                 {6, "Data/Graphics/Text/"},
                 {7, "Data/Graphics/Shapes/"},
                 {9, "Data/Graphics/Fonts/"},
                 {10, "UI/Language/"},
                 {11, "UI/Plugins/"}};
    for (const auto& k : kinds)
        EXPECT_EQ(dataFolder(k.kind), program + QLatin1String(k.relative)) << k.kind;
    // The gaps between listed kinds, both ends of the range and a negative kind are all rejected.
    for (int unknown : {0, 2, 4, 8, 12, -1})
        EXPECT_FALSE(dataFolder(unknown)) << unknown;

    // dataFile joins kind folder, subfolder and file name. For kind 7 the subfolder is dropped,
    // and backslashes in a subfolder become slashes, so "A\B" gives ".../Objects/A/B/c.png".
    EXPECT_EQ(dataFile(5, QStringLiteral("Animals"), QStringLiteral("cat.png")),
              program + QStringLiteral("Data/Graphics/Objects/Animals/cat.png"));
    EXPECT_EQ(dataFile(7, QStringLiteral("ignored"), QStringLiteral("star.shp")),
              program + QStringLiteral("Data/Graphics/Shapes/star.shp"));
    EXPECT_EQ(dataFile(5, QStringLiteral("A\\B"), QStringLiteral("c.png")),
              program + QStringLiteral("Data/Graphics/Objects/A/B/c.png"));
    // An unknown kind yields an empty path rather than a partial one.
    EXPECT_EQ(dataFile(2, {}, QStringLiteral("x")), QString());
    // Theme files resolve under UI/Theme/T1/ below the program folder.
    EXPECT_EQ(themeFile(QStringLiteral("theme.ini")),
              program + QStringLiteral("UI/Theme/T1/theme.ini"));
}

// Each getter returns its path with a trailing slash and creates the folder as a side effect, so
// isDir holds right after the call.
TEST(Folders, UserFoldersAreCreatedUnderTheHome)
{
    const QString home = qEnvironmentVariable("EMBLEMIST_HOME") + u'/';
    const struct {
        QString (*folder)();
        const char* relative;
    } folders[] = {
        {logosFolder, "Documents/Emblemist/Logos/"},
        {exportsFolder, "Documents/Emblemist/Exports/"},
        {myShapesFolder, "Documents/Emblemist/MyShapes/"},
        {picturesFolder, "Pictures/Emblemist/"},
        {userTemplatesFolder, "data/Emblemist/Templates/"},
        {settingsFolder, "config/Emblemist/Settings/"},
        {patchetFolder, "config/Emblemist/Patchet/"},
    };
    for (const auto& f : folders) {
        const QString path = f.folder();
        EXPECT_EQ(path, home + QLatin1String(f.relative));
        EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
    }
    // The out-parameter reports whether the folder exists; with no TempSession open, the temp
    // folder is the cache folder under the home.
    bool exists = false;
    EXPECT_EQ(tempFolder(&exists), home + QStringLiteral("cache/Emblemist/Temp/"));
    EXPECT_TRUE(exists);
}

// Two calls must give different, existing, empty files named with the tmp prefix inside the
// current temp folder.
TEST(TempFiles, AreCreatedExclusivelyWithTheirPrefix)
{
    const auto first = createTempFile();
    const auto second = createTempFile();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const auto& path : {*first, *second}) {
        const QFileInfo info(path);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("tmp")));
        EXPECT_TRUE(path.startsWith(tempFolder()));
    }
    // Shape files go to the user's shape folder with an shp prefix and the .shp extension.
    const auto shape = createShapeFile();
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->startsWith(myShapesFolder() + QStringLiteral("shp")));
    EXPECT_TRUE(shape->endsWith(QStringLiteral(".shp")));
    // A folder that does not exist makes createUniqueFile fail instead of being created.
    EXPECT_FALSE(createUniqueFile(QStringLiteral("/nonexistent/folder"), QStringLiteral("x"),
                                  QStringLiteral("tmp")));
}

// Builds the leftovers of earlier runs under the shared temp folder before any session starts, so
// the session's start-up sweep can be observed.
TEST(TempSession, KeepsTheRunsFilesApartAndRemovesOnlyItsOwnAndEndedRuns)
{
    const QString shared = sharedTempFolder();
    // What other runs left: one killed (its lock free), one alive (its lock held), one whose
    // lock is a FIFO, and a link named like a run folder pointing at a folder of the user's.
    const QString killed = shared + QStringLiteral("run-killed");
    const QString alive = shared + QStringLiteral("run-alive");
    const QString fifoRun = shared + QStringLiteral("run-fifo");
    const QString outside = testRoot() + QStringLiteral("/temp-outside");
    for (const QString& folder : {killed, alive, fifoRun, outside})
        ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& file : {killed + "/.lock", killed + "/tmp1.tmp", alive + "/.lock",
                                alive + "/tmp2.tmp", outside + "/mine.png"})
        writeTestFile(file, QByteArray("x"));
    // The session must not wait on a lock that is not a regular file, and must leave that run
    // folder in place.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoRun + "/.lock").constData(), 0600), 0);
    const QString link = shared + QStringLiteral("run-link");
    QFile::remove(link);
    // The link has a run folder's name but points outside; the sweep must not follow it and delete
    // the user's file.
    ASSERT_TRUE(QFile::link(outside, link));
    // An exclusive non-blocking flock on the alive run's .lock makes that run look live to the
    // session for as long as the descriptor stays open.
    const int held = ::open(QFile::encodeName(alive + "/.lock").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    QString own;
    {
        // Opening the session creates its own run- folder and points tempFolder at it. It also
        // sweeps the shared folder: the killed run, whose lock is free, is removed, while the
        // locked, FIFO and linked folders stay.
        TempSession session;
        own = session.folder();
        ASSERT_FALSE(own.isEmpty());
        EXPECT_TRUE(own.startsWith(shared + QStringLiteral("run-")));
        EXPECT_EQ(tempFolder(), own);
        const auto file = createTempFile();
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->startsWith(own));
        EXPECT_FALSE(QFileInfo::exists(killed));
        EXPECT_TRUE(QFileInfo::exists(alive + "/tmp2.tmp"));
        EXPECT_TRUE(QFileInfo::exists(fifoRun)); // a lock that is no file is never waited on
        EXPECT_TRUE(QFileInfo::exists(outside + "/mine.png"));
        {
            // A nested session ending must neither remove the outer session's folder nor reset
            // tempFolder.
            TempSession nested; // a second run ending leaves the first one's files
        }
        EXPECT_EQ(tempFolder(), own);
        EXPECT_TRUE(QFileInfo::exists(*file));
    }
    // Ending the outer session removes its folder with its files and points tempFolder back at the
    // shared folder.
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_EQ(tempFolder(), shared);
    EXPECT_TRUE(QFileInfo::exists(alive + "/tmp2.tmp"));
    ::close(held);
    // Closing the descriptor released the flock, so the sweep now counts the alive run as ended
    // and removes exactly that one folder. The FIFO run and the link are still not counted.
    EXPECT_EQ(removeEndedRunFolders(), 1); // the alive run has ended now
    EXPECT_FALSE(QFileInfo::exists(alive));
    EXPECT_TRUE(QFileInfo::exists(outside + "/mine.png"));
    // Removes what the session leaves in place, so the next test run stages the same starting
    // state.
    QFile::remove(link);
    QDir(fifoRun).removeRecursively();
}
