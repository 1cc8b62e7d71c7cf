/*
 * Tests PrivateFonts against real DejaVu faces copied into scratch folders. addFolder and
 * addProgramFonts register each loadable file at once. addFolderOnDemand reads a folder's index,
 * written by writeIndex, and registers files only when requirePrivateFamily or
 * requireAllPrivateFonts asks for them. families() reports indexed families before they are
 * registered, while count() gives only the files actually registered, and clear() drops both.
 * Files the index does not describe, or a folder with no index, are registered straight away.
 */
#include "render/PrivateFonts.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

// A face from fonts-dejavu-core, which the build needs anyway.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kMonoFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

} // namespace

TEST(PrivateFonts, RegistersEveryFontFileOfTheProgramFontFolder)
{
    const QString folder = testProgramFolder() + QStringLiteral("Data/Graphics/Fonts/");
    // Removing the folder first leaves only the files this test puts there, whatever an earlier
    // run left behind.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QLatin1String(kFontFile), folder + QStringLiteral("Face.ttf")));
    // Of the four entries only Face.ttf is a loadable font: a bad .ttf, a file with another
    // extension and a directory whose name ends in .ttf must all be skipped.
    writeTestFile(folder + QStringLiteral("Broken.ttf"), "not a font");
    writeTestFile(folder + QStringLiteral("Face.copyright.txt"), "licence");
    QDir().mkpath(folder + QStringLiteral("Nested.ttf"));

    PrivateFonts fonts;
    EXPECT_EQ(fonts.addProgramFonts(), 1);
    EXPECT_EQ(fonts.count(), 1);
    EXPECT_EQ(fonts.families(), QStringList{QStringLiteral("DejaVu Sans")});
    // QFontInfo reports the family actually matched, so this shows the registered face is
    // reachable through ordinary QFont lookups.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family(),
              QStringLiteral("DejaVu Sans"));

    fonts.clear();
    EXPECT_EQ(fonts.count(), 0);
    EXPECT_TRUE(fonts.families().isEmpty());
}

TEST(PrivateFonts, AMissingFolderRegistersNothing)
{
    PrivateFonts fonts;
    // A folder that does not exist counts as zero fonts, not as an error.
    EXPECT_EQ(fonts.addFolder(testRoot() + QStringLiteral("/no-such-folder")), 0);
    EXPECT_TRUE(fonts.families().isEmpty());
}

namespace {

// A font folder of its own for each test: the face twice under two names, a file that is not a
// font, and the index of it.
QString indexedFolder(const QString& name)
{
    const QString folder = testRoot() + QStringLiteral("/fonts-") + name + u'/';
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    EXPECT_TRUE(QFile::copy(QLatin1String(kFontFile), folder + QStringLiteral("Face.ttf")));
    EXPECT_TRUE(QFile::copy(QLatin1String(kBoldFontFile), folder + QStringLiteral("Bold.ttf")));
    writeTestFile(folder + QStringLiteral("Broken.ttf"), "not a font");
    // The index is written after all three files are in place, so it covers the broken file too.
    EXPECT_TRUE(PrivateFonts::writeIndex(folder));
    return folder;
}

} // namespace

TEST(PrivateFonts, TheIndexListsTheFamiliesTheParseFinds)
{
    const QString folder = indexedFolder(QStringLiteral("same"));
    PrivateFonts parsed;
    // Two of the three files parse; Broken.ttf adds nothing.
    EXPECT_EQ(parsed.addFolder(folder), 2);
    PrivateFonts indexed;
    indexed.addFolderOnDemand(folder);
    EXPECT_EQ(indexed.count(), 0); // nothing parsed at start
    EXPECT_EQ(indexed.families(), parsed.families());
}

TEST(PrivateFonts, AFamilyIsRegisteredWhenFirstAskedFor)
{
    const QString folder = indexedFolder(QStringLiteral("demand"));
    PrivateFonts fonts;
    fonts.addFolderOnDemand(folder);
    requirePrivateFamily(QStringLiteral("No Such Family"));
    EXPECT_EQ(fonts.count(), 0);
    // The lower-case name still matches. Face.ttf and Bold.ttf both belong to the DejaVu Sans
    // family, so one request registers both.
    requirePrivateFamily(QStringLiteral("dejavu sans"));
    EXPECT_EQ(fonts.count(), 2); // both files answer to it
    EXPECT_EQ(fonts.families(), QStringList{QStringLiteral("DejaVu Sans")});
    // Nothing is left to register, so false here means no file was added; in the stale-index test
    // the same call returns true after adding one.
    EXPECT_FALSE(requireAllPrivateFonts());
    fonts.clear();
    requirePrivateFamily(QStringLiteral("DejaVu Sans")); // no fonts on demand any more
    EXPECT_EQ(fonts.count(), 0);
}

TEST(PrivateFonts, FilesTheIndexDoesNotDescribeAreRegisteredAtOnce)
{
    const QString folder = indexedFolder(QStringLiteral("stale"));
    // Changed since the index was written: another file under the indexed name.
    QFile::remove(folder + QStringLiteral("Bold.ttf"));
    // Same file name, different face, so the index entry for Bold.ttf no longer fits. That file is
    // registered as soon as the folder is added, while Face.ttf still waits.
    ASSERT_TRUE(QFile::copy(QLatin1String(kMonoFontFile), folder + QStringLiteral("Bold.ttf")));
    PrivateFonts fonts;
    fonts.addFolderOnDemand(folder);
    EXPECT_EQ(fonts.count(), 1);
    EXPECT_TRUE(fonts.families().contains(QStringLiteral("DejaVu Sans Mono")));
    EXPECT_TRUE(requireAllPrivateFonts());
    EXPECT_EQ(fonts.count(), 2);
}

TEST(PrivateFonts, WithoutAnIndexEveryFileIsRegisteredAtOnce)
{
    const QString folder = indexedFolder(QStringLiteral("none"));
    // With the index file gone, every loadable file is registered immediately, as addFolder would
    // do.
    QFile::remove(folder + PrivateFonts::indexFileName());
    PrivateFonts fonts;
    fonts.addFolderOnDemand(folder);
    EXPECT_EQ(fonts.count(), 2);
}
