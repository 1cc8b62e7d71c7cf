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

} // namespace

TEST(PrivateFonts, RegistersEveryFontFileOfTheProgramFontFolder)
{
    const QString folder = testProgramFolder() + QStringLiteral("Data/Graphics/Fonts/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QLatin1String(kFontFile), folder + QStringLiteral("Face.ttf")));
    writeTestFile(folder + QStringLiteral("Broken.ttf"), "not a font");
    writeTestFile(folder + QStringLiteral("Face.copyright.txt"), "licence");
    QDir().mkpath(folder + QStringLiteral("Nested.ttf"));

    PrivateFonts fonts;
    EXPECT_EQ(fonts.addProgramFonts(), 1);
    EXPECT_EQ(fonts.count(), 1);
    EXPECT_EQ(fonts.families(), QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family(),
              QStringLiteral("DejaVu Sans"));

    fonts.clear();
    EXPECT_EQ(fonts.count(), 0);
    EXPECT_TRUE(fonts.families().isEmpty());
}

TEST(PrivateFonts, AMissingFolderRegistersNothing)
{
    PrivateFonts fonts;
    EXPECT_EQ(fonts.addFolder(testRoot() + QStringLiteral("/no-such-folder")), 0);
    EXPECT_TRUE(fonts.families().isEmpty());
}
