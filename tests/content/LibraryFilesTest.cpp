/*
 * Checks the content the build ships in the program folder by reading it back through the
 * program's own readers. Shape files must parse and draw a visible thumbnail. Palettes must read
 * with unique names and all load as one folder. Text-style thumbnails must sort into mode order,
 * and fonts must give the same families whether loaded file by file or from the folder's index.
 * SCOPED_TRACE names the file in each failure, and an ASSERT inside a loop ends the whole test at
 * the first bad file.
 */
#include "gfx/Bitmap.h"
#include "platform/FileHelpers.h"
#include "platform/PaletteFile.h"
#include "render/PrivateFonts.h"
#include "render/ShapeFile.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QImage>

// The library content the build generates into the program folder, checked as shipped.
namespace {

// Appends the folder to the program folder fixed at compile time; QDir does not require it to
// exist, so a missing folder surfaces as an empty listing and a failed count.
QDir shipped(const char* folder)
{
    return QDir(QStringLiteral(EMBLEMIST_BUILT_PROGRAM_DIR "/") + QLatin1String(folder));
}

// Scans row by row and stops at the first pixel whose full ARGB value differs from the background;
// an empty image has no ink. With 0 as background, any pixel that is not fully transparent black
// counts.
bool hasInk(const QImage& picture, QRgb background)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

TEST(ShippedContent, EveryLibraryShapeReadsBackAndDraws)
{
    const QDir folder = shipped("Data/Graphics/Shapes");
    const QStringList files = folder.entryList({QStringLiteral("*.shp")}, QDir::Files);
    EXPECT_GE(files.size(), 80);
    // The traced silhouettes carry the terms of the clip art they come from.
    EXPECT_TRUE(folder.exists(QStringLiteral("openclipart-svg.copyright.txt")));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto shape = readShapeFile(folder.filePath(file));
        ASSERT_TRUE(shape) << shape.reason().toStdString();
        EXPECT_EQ(shape->box, QRect(QPoint(0, 0), QPoint(kShapeBox, kShapeBox)));
        EXPECT_FALSE(shape->outline.isEmpty());
        EXPECT_FALSE(shape->outline.hasOpenFigures());
        EXPECT_NEAR(std::max(shape->bounds.width(), shape->bounds.height()),
                    kShapeBox - 2 * kShapeMargin, 0.01);
        // As the shapes page draws it: two thirds of a 55-pixel cell.
        QImage cell = gfx::createBitmap(55, 55);
        // The centre 27.5 is half of 55, and the 36-pixel size is two thirds of 55 (36.67) rounded
        // down.
        ASSERT_TRUE(drawShapeThumbnail(cell, folder.filePath(file), {27.5, 27.5}, {36, 36}));
        EXPECT_TRUE(hasInk(cell, 0));
    }
}

TEST(ShippedContent, EveryPaletteFollowsThePaletteRules)
{
    const QDir folder = shipped("UI/Palette");
    const QStringList files = folder.entryList({QStringLiteral("*.upl")}, QDir::Files);
    EXPECT_GE(files.size(), 16);
    QStringList names;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto palette = platform::readPaletteFile(folder.filePath(file));
        ASSERT_TRUE(palette) << palette.reason().toStdString();
        EXPECT_FALSE(palette->name.isEmpty());
        EXPECT_FALSE(palette->colours.empty());
        // Checked before appending, so names differing only in case count as duplicates, while a
        // name is never compared with itself.
        EXPECT_FALSE(names.contains(palette->name, Qt::CaseInsensitive));
        names.append(palette->name);
    }
    // The folder loader must keep every file, so none may be skipped or merged when they are
    // loaded together.
    EXPECT_EQ(platform::loadPaletteFolder(folder.path()).size(), std::size_t(files.size()));
}

TEST(ShippedContent, TextStyleThumbnailsSortInModeOrder)
{
    const QDir folder = shipped("Data/Graphics/Text");
    // The text page's order: its folder listing sorted without regard to case.
    QStringList files =
        platform::listFolder(folder.path(), QStringLiteral("*.bmp"), platform::ListKind::Files);
    files.sort(Qt::CaseInsensitive);
    const QStringList modes{QStringLiteral("simple"), QStringLiteral("circular"),
                            QStringLiteral("concave"), QStringLiteral("projective"),
                            QStringLiteral("wavy")};
    // Exactly one thumbnail per mode; the ASSERT also keeps modes[i] in range below.
    ASSERT_EQ(files.size(), modes.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        // contains is case-sensitive, so the mode word must appear in lower case in the file name.
        EXPECT_TRUE(files[i].contains(modes[i]));
        const QImage thumbnail(folder.filePath(files[i]));
        ASSERT_FALSE(thumbnail.isNull());
        // Drawn at half its pixels in the 80-point cell less its padding.
        EXPECT_LE(thumbnail.width(), 140);
        EXPECT_LE(thumbnail.height(), 140);
        EXPECT_TRUE(hasInk(thumbnail, qRgb(255, 255, 255)));
    }
}

TEST(ShippedContent, FontFolderProvidesFifteenFamiliesWithTheirLicences)
{
    const QDir folder = shipped("Data/Graphics/Fonts");
    const QStringList fontFiles =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    EXPECT_FALSE(folder.entryList({QStringLiteral("*.copyright.txt")}, QDir::Files).isEmpty());
    PrivateFonts fonts;
    // addFolder's count must equal the number of font files, so each file has to load.
    EXPECT_EQ(fonts.addFolder(folder.path()), fontFiles.size());
    const QStringList families = fonts.families();
    EXPECT_GE(families.size(), 15);
    for (const QString& family : families)
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    // The index written with them promises the same list without parsing a file.
    fonts.clear();
    // No file is loaded this way, so count stays 0, yet families() must give the same list in the
    // same order.
    fonts.addFolderOnDemand(folder.path());
    EXPECT_EQ(fonts.count(), 0);
    EXPECT_EQ(fonts.families(), families);
}
