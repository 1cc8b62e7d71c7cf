/*
 * Tests the path helpers: splitting names and extensions on either kind of slash, replacing or
 * adding an extension, stripping quotes, telling files from other paths, and checking that a path
 * with its .. parts resolved lies strictly inside a folder.
 */
#include "platform/PathUtil.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

using namespace platform;

// Backslashes count as separators, and only a dot in the last component starts an extension, so
// /a.dir/noext has none and cutExtension leaves it whole.
TEST(PathUtil, NamesAndExtensions)
{
    const struct {
        const char* path;
        const char* name;
        const char* base;
        const char* cut;
    } cases[] = {
        {"/a/b/logo.qzl", "logo.qzl", "logo", "/a/b/logo"},
        {"C:\\Logos\\my.logo.qzt", "my.logo.qzt", "my.logo", "C:\\Logos\\my.logo"},
        {"/a.dir/noext", "noext", "noext", "/a.dir/noext"},
        {"plain", "plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(fileName(path), QLatin1String(c.name)) << c.path;
        EXPECT_EQ(baseName(path), QLatin1String(c.base)) << c.path;
        EXPECT_EQ(cutExtension(path), QLatin1String(c.cut)) << c.path;
    }
    // A path without an extension gains one instead of losing its name.
    EXPECT_EQ(replaceExtension(QStringLiteral("/t/tmpAB12.tmp"), QStringLiteral("shp")),
              QStringLiteral("/t/tmpAB12.shp"));
    EXPECT_EQ(replaceExtension(QStringLiteral("/t/name"), QStringLiteral("shp")),
              QStringLiteral("/t/name.shp"));
    EXPECT_EQ(stripQuotes(QStringLiteral("\"/my logos/a.qzl\"")),
              QStringLiteral("/my logos/a.qzl"));
}

// Only an existing regular file counts; a directory, a missing file and an empty path all give
// false.
TEST(PathUtil, FileExistsOnlyForFiles)
{
    const QString file = testRoot() + QStringLiteral("/exists.txt");
    writeTestFile(file, "x");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(testRoot()));
    EXPECT_FALSE(fileExists(file + QStringLiteral(".missing")));
    EXPECT_FALSE(fileExists(QString()));
}

// A .. that stays within the folder is allowed. A name that merely shares the folder's prefix, a
// path that climbs out, and the folder itself are not inside.
TEST(PathUtil, InsideFolder)
{
    EXPECT_TRUE(isInsideFolder(QStringLiteral("/p/Shapes/"), QStringLiteral("/p/Shapes/star.shp")));
    EXPECT_TRUE(
        isInsideFolder(QStringLiteral("/p/Shapes/"), QStringLiteral("/p/Shapes/a/../b.shp")));
    EXPECT_FALSE(
        isInsideFolder(QStringLiteral("/p/Shapes/"), QStringLiteral("/p/Shapes/../../etc/passwd")));
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/p/Shapes/"), QStringLiteral("/p/ShapesX/a")));
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/p/Shapes/"), QStringLiteral("/p/Shapes/")));
}
