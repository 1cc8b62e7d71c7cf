/*
 * Checks the list of recently opened logos. Adding a path puts it first, and a path already
 * listed, even one spelt with "..", moves up instead of appearing twice. The list holds ten at
 * most, drops paths that a caller's existence test rejects, and reads back the same after save and
 * load.
 */
#include "shell/RecentFiles.h"

#include "platform/Folders.h"
#include "support/TestFolders.h"

#include <QFile>

#include <gtest/gtest.h>

using shell::RecentFiles;

namespace {

QString file(int n)
{
    return testRoot() + QStringLiteral("/recent/logo%1.qzl").arg(n);
}

} // namespace

TEST(RecentFilesTest, NewestFirstOnceEachAndNoMoreThanTen)
{
    RecentFiles recent;
    for (int i = 1; i <= 12; ++i)
        recent.add(file(i));
    recent.add(file(5));
    // The same file spelt another way is still the same entry.
    recent.add(testRoot() + QStringLiteral("/recent/../recent/logo7.qzl"));
    // Trace: files 1 to 12 fill the list and the cap of ten drops 1 and 2; re-adding 5 moves it to
    // the front, then the ".." spelling of 7 moves 7 ahead of it.
    const QStringList expected = {file(7), file(5), file(12), file(11), file(10),
                                  file(9), file(8), file(6),  file(4),  file(3)};
    EXPECT_EQ(recent.paths(), expected);
}

TEST(RecentFilesTest, MissingFilesAreDroppedAndTheListOutlastsTheRun)
{
    QFile::remove(platform::settingsFilePath());
    for (int i : {1, 3})
        writeTestFile(file(i), "x");
    QFile::remove(file(2));
    RecentFiles recent;
    for (int i = 1; i <= 3; ++i)
        recent.add(file(i));
    EXPECT_TRUE(recent.dropMissing([](const QString& path) { return QFile::exists(path); }));
    EXPECT_EQ(recent.paths(), (QStringList{file(3), file(1)}));
    // Only file 2 was missing, so the first call drops it and returns true; the second finds
    // nothing to drop and returns false.
    EXPECT_FALSE(recent.dropMissing([](const QString& path) { return QFile::exists(path); }));

    recent.save();
    EXPECT_EQ(RecentFiles::load().paths(), recent.paths());
    // A shorter list saved over a longer one leaves nothing of it behind.
    RecentFiles({file(1)}).save();
    EXPECT_EQ(RecentFiles::load().paths(), QStringList{file(1)});
}
