#include "platform/Folders.h"
#include "platform/TempFiles.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace platform;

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
    for (int unknown : {0, 2, 4, 8, 12, -1})
        EXPECT_FALSE(dataFolder(unknown)) << unknown;

    EXPECT_EQ(dataFile(5, QStringLiteral("Animals"), QStringLiteral("cat.png")),
              program + QStringLiteral("Data/Graphics/Objects/Animals/cat.png"));
    EXPECT_EQ(dataFile(7, QStringLiteral("ignored"), QStringLiteral("star.shp")),
              program + QStringLiteral("Data/Graphics/Shapes/star.shp"));
    EXPECT_EQ(dataFile(5, QStringLiteral("A\\B"), QStringLiteral("c.png")),
              program + QStringLiteral("Data/Graphics/Objects/A/B/c.png"));
    EXPECT_EQ(dataFile(2, {}, QStringLiteral("x")), QString());
    EXPECT_EQ(themeFile(QStringLiteral("theme.ini")),
              program + QStringLiteral("UI/Theme/T1/theme.ini"));
}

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
        {settingsFolder, "config/Emblemist/Settings/"},
        {patchetFolder, "config/Emblemist/Patchet/"},
    };
    for (const auto& f : folders) {
        const QString path = f.folder();
        EXPECT_EQ(path, home + QLatin1String(f.relative));
        EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
    }
    bool exists = false;
    EXPECT_EQ(tempFolder(&exists), home + QStringLiteral("cache/Emblemist/Temp/"));
    EXPECT_TRUE(exists);
}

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
    const auto shape = createShapeFile();
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->startsWith(myShapesFolder() + QStringLiteral("shp")));
    EXPECT_TRUE(shape->endsWith(QStringLiteral(".shp")));
    EXPECT_FALSE(createUniqueFile(QStringLiteral("/nonexistent/folder"), QStringLiteral("x"),
                                  QStringLiteral("tmp")));
}
