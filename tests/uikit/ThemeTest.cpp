/*
 * Exercises the theme layer against fixture files written into theme folder 1. It covers how
 * UISkinBitmap turns the key colour into transparency, draws, and fails on absent or broken files,
 * and how UIIcon derives its disabled picture. It also covers how theme.ini overrides colour and
 * font defaults one key at a time, how release restores them, the twelve fonts, font-family
 * fallback, fontconfig aliases and the fixed slot table. The fixture clears the folder before each
 * test and releases the global theme after it, so no test sees another test's pictures or
 * settings.
 */
#include "SkinFiles.h"

#include <uikit/UIFonts.h>
#include <uikit/UITheme.h>
#include <uikit/UIWindowApp.h>

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QPainter>
#include <QSet>

using namespace ui;

namespace {

const QColor kKey(255, 192, 255);
// kNearKey differs from the key only by one in blue, so it shows that the key match is exact
// rather than within a tolerance.
const QColor kNearKey(255, 192, 254);

// Key colour, the colour one off it, and an ordinary colour side by side.
QImage keyFixture()
{
    QImage picture(3, 1, QImage::Format_RGB888);
    picture.setPixelColor(0, 0, kKey);
    picture.setPixelColor(1, 0, kNearKey);
    picture.setPixelColor(2, 0, QColor(200, 100, 50));
    return picture;
}

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { clearThemeFolder(); }
    // theme() is shared across tests. Releasing it here puts colours back to their defaults, as
    // the override test checks.
    void TearDown() override { theme().release(); }
};

} // namespace

TEST_F(ThemeTest, KeyColourIsTransparentAndItsNeighbourIsNot)
{
    writeSkinBitmap(QStringLiteral("keyed.bmp"), keyFixture());
    UISkinBitmap keyed;
    // A relative name is looked up in the theme folder, which is why the bare name written above
    // is found.
    ASSERT_TRUE(keyed.load(QStringLiteral("keyed.bmp"), SkinKind::Keyed));
    EXPECT_EQ(keyed.key(), rgb(255, 192, 255));
    EXPECT_EQ(keyed.drawMode(), DrawMode::Blend);
    EXPECT_EQ(qAlpha(keyed.picture().pixel(0, 0)), 0);
    // Only the alpha changes. With the alpha byte masked off, the pixel still reads 0xFFC0FF, the
    // same 255,192,255 as the key.
    EXPECT_EQ(keyed.picture().pixel(0, 0) & 0xFFFFFF, 0xFFC0FFu) << "the colour is kept";
    EXPECT_EQ(qAlpha(keyed.picture().pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(keyed.picture().pixel(2, 0)), 255);

    UISkinBitmap opaque;
    ASSERT_TRUE(opaque.load(QStringLiteral("keyed.bmp"), SkinKind::Opaque));
    // The Opaque kind records no key and leaves every pixel fully opaque, the key-coloured one
    // included.
    EXPECT_EQ(opaque.key(), kNoColour);
    EXPECT_EQ(opaque.drawMode(), DrawMode::Opaque);
    EXPECT_EQ(qAlpha(opaque.picture().pixel(0, 0)), 255);
}

TEST_F(ThemeTest, KeyedPictureBlendsOverWhatIsBeneath)
{
    writeSkinBitmap(QStringLiteral("keyed.bmp"), keyFixture());
    UISkinBitmap keyed;
    ASSERT_TRUE(keyed.load(QStringLiteral("keyed.bmp"), SkinKind::Keyed));
    QImage target(3, 1, QImage::Format_ARGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    EXPECT_TRUE(keyed.draw(painter, 0, 0));
    painter.end();
    // Pixel 0 is transparent, so the black beneath stays. Pixel 1 is opaque, so the near-key
    // colour replaces the black.
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(1, 0), kNearKey.rgb());
}

TEST_F(ThemeTest, DisabledIconIsGreyTranslucentAndKeepsItsHoles)
{
    writeSkinBitmap(QStringLiteral("icon.bmp"), keyFixture());
    theme().load(1);
    UIIcon icon;
    ASSERT_TRUE(icon.create(QStringLiteral("icon.bmp")));
    const QImage& disabled = icon.disabled().picture();
    // The key pixel stays a hole in the disabled picture rather than being greyed.
    EXPECT_EQ(qAlpha(disabled.pixel(0, 0)), 0);
    // Disabled pixels become a weighted grey, truncated to an integer: 200*0.3 + 100*0.59 +
    // 50*0.11 = 124.5 gives 124 at alpha 100.
    const int grey = int(200 * 0.3 + 100 * 0.59 + 50 * 0.11);
    EXPECT_EQ(disabled.pixel(2, 0), qRgba(grey, grey, grey, 100));
    // The near-key pixel is not a hole, so it greys too: 76.5 + 113.28 + 27.94 = 217.72 gives 217.
    const int nearGrey = int(255 * 0.3 + 192 * 0.59 + 254 * 0.11);
    EXPECT_EQ(disabled.pixel(1, 0), qRgba(nearGrey, nearGrey, nearGrey, 100));
    EXPECT_EQ(icon.normal().picture().pixel(2, 0), qRgb(200, 100, 50)) << "normal untouched";

    UIIcon custom;
    // The third argument sets the disabled alpha, here 40 instead of the 100 seen above.
    ASSERT_TRUE(custom.create(QStringLiteral("icon.bmp"), kNoColour, 40));
    EXPECT_EQ(qAlpha(custom.disabled().picture().pixel(2, 0)), 40);
}

TEST_F(ThemeTest, MissingPictureDrawsNothingAndMeasuresZero)
{
    UISkinBitmap missing;
    EXPECT_FALSE(missing.load(QStringLiteral("absent.bmp"), SkinKind::Keyed));
    // An empty name fails the same way as a file that does not exist, and the bitmap then measures
    // 0 by 0.
    EXPECT_FALSE(missing.load(QString(), SkinKind::Keyed));
    EXPECT_EQ(missing.width(), 0);
    EXPECT_EQ(missing.height(), 0);
    QImage target(2, 2, QImage::Format_ARGB32);
    QPainter painter(&target);
    EXPECT_FALSE(missing.draw(painter, 0, 0));

    writeSkinBitmap(QStringLiteral("broken.bmp"), QImage());
    // A file that begins with the BMP signature but has no valid body must still fail and leave
    // the bitmap null.
    writeTestFile(platform::themeFolder(1) + QStringLiteral("broken.bmp"), "BM not a bitmap");
    EXPECT_FALSE(missing.load(QStringLiteral("broken.bmp"), SkinKind::Opaque));
    EXPECT_TRUE(missing.isNull());
}

TEST_F(ThemeTest, EmptyThemeFolderStillGivesWorkingUnskinnedWindows)
{
    theme().load(1);
    // The range also probes slot 0 and kSkinBitmapCount + 1, just outside the table. Every slot
    // must come back as a null picture rather than fail.
    for (int slot = 0; slot <= kSkinBitmapCount + 1; ++slot)
        EXPECT_TRUE(theme().picture(slot).isNull()) << slot;
    // With no theme.ini present, colours keep their built-in defaults, such as ColorDn at
    // 80,80,80.
    EXPECT_EQ(theme().colour(ThemeColour::ColorDn), QColor(80, 80, 80));

    UIWindowApp frame;
    frame.setQuitOnDestroy(false);
    ASSERT_TRUE(frame.createFrame(QStringLiteral("Unskinned")));
    const QImage shot = frame.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Even with no skin pictures to draw, the frame must still maximise and close through
    // messages.
    frame.send(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(frame.isMaximized());
    frame.send(WM_CLOSE);
    EXPECT_FALSE(frame.exists());
}

TEST_F(ThemeTest, ThemeFileOverridesDefaultsKeyByKey)
{
    // Keys are checked independently. Valid lines replace their defaults, while short or empty
    // lines leave only their own key at its default.
    writeTestFile(platform::themeFolder(1) + QStringLiteral("theme.ini"),
                  "[Colors]\n"
                  "uiResource.colorUp=1,2,3\n"
                  "uiResource.toolTipBack=10,20,30,40\n"
                  "uiResource.colorDn=5,6\n" // too few numbers: default
                  "uiResource.buttonText=\n" // empty: default
                  "uiResource.disableIconTransparency=60\n"
                  "[Fonts]\n"
                  "uiResource.szFontSmall=Liberation Serif\n"
                  "uiResource.appFontSizeSmall=13\n"
                  "uiResource.antialiasText=0\n");
    theme().load(1);
    const UITheme& t = theme();
    EXPECT_EQ(t.colour(ThemeColour::ColorUp), QColor(1, 2, 3));
    EXPECT_EQ(t.colourRef(ThemeColour::ColorUp), rgb(1, 2, 3));
    EXPECT_EQ(t.colour(ThemeColour::ToolTipBack), QColor(10, 20, 30, 40));
    EXPECT_EQ(t.colour(ThemeColour::ColorDn), QColor(80, 80, 80));
    EXPECT_EQ(t.colour(ThemeColour::ButtonText), QColor(0, 0, 0));
    // ToolbarMouseOnBack is not in the file, so its default of 0,0,0 at alpha 30 survives.
    EXPECT_EQ(t.colour(ThemeColour::ToolbarMouseOnBack), QColor(0, 0, 0, 30));
    EXPECT_EQ(t.integer(ThemeColour::DisableIconTransparency), 60);
    EXPECT_EQ(t.fontName(FontSize::Small), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(t.fontSize(FontSize::Small), 13);
    // Only szFontSmall was given, so the normal face stays at its default.
    EXPECT_EQ(t.fontName(FontSize::Normal), QStringLiteral("MS Sans Serif"));
    EXPECT_FALSE(t.antialiasText());

    theme().release();
    // After release the global theme answers defaults again: ColorUp goes from 1,2,3 back to
    // 180,180,180.
    EXPECT_EQ(theme().colour(ThemeColour::ColorUp), QColor(180, 180, 180)) << "release resets";
}

TEST_F(ThemeTest, TwelveFontsBySizeAndStyle)
{
    theme().load(1);
    const struct {
        FontSize size;
        int pixels;
    } sizes[] = {{FontSize::Normal, 11}, {FontSize::Small, 9}, {FontSize::Large, 14}};
    for (const auto& size : sizes) {
        const QFont& bold = theme().font(size.size, FontStyle::Bold);
        EXPECT_EQ(bold.pixelSize(), size.pixels);
        EXPECT_TRUE(bold.bold());
        EXPECT_FALSE(bold.underline());
        const QFont& both = theme().font(size.size, FontStyle::BoldUnderline);
        EXPECT_TRUE(both.bold());
        EXPECT_TRUE(both.underline());
        EXPECT_FALSE(theme().font(size.size, FontStyle::Regular).bold());
        EXPECT_TRUE(theme().font(size.size, FontStyle::Underline).underline());
    }
}

TEST_F(ThemeTest, UnknownFaceFallsBackToSansSerif)
{
    writeTestFile(platform::themeFolder(1) + QStringLiteral("theme.ini"),
                  "[Fonts]\nuiResource.szFontLarge=No Such Face Anywhere\n");
    theme().load(1);
    // resolveFontFamily answers an empty result for a face it cannot place, and the theme then
    // uses the generic sans family for that font.
    EXPECT_TRUE(resolveFontFamily(QStringLiteral("No Such Face Anywhere")).isEmpty());
    EXPECT_EQ(theme().font(FontSize::Large, FontStyle::Regular).family(), genericSansFamily());
    EXPECT_FALSE(genericSansFamily().isEmpty());
}

TEST_F(ThemeTest, FontConfigurationMapsAFaceToAnInstalledOne)
{
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(installed.isEmpty());
    const QString target = installed.first();
    const QString path = testRoot() + QStringLiteral("/alias.conf");
    // The alias maps an invented face to the first installed family, so resolution can be compared
    // before and after the file is loaded.
    writeTestFile(path, QStringLiteral("<?xml version=\"1.0\"?><fontconfig><alias "
                                       "binding=\"same\"><family>Emblemist Test "
                                       "Face</family><prefer><family>%1</family></prefer>"
                                       "</alias></fontconfig>")
                            .arg(target)
                            .toUtf8());
    EXPECT_TRUE(resolveFontFamily(QStringLiteral("Emblemist Test Face")).isEmpty());
    ASSERT_TRUE(loadFontConfiguration(path));
    EXPECT_EQ(resolveFontFamily(QStringLiteral("Emblemist Test Face")), target);
    // A configuration file that does not exist is reported as a failure.
    EXPECT_FALSE(loadFontConfiguration(testRoot() + QStringLiteral("/missing.conf")));
}

TEST(SkinTableTest, SlotsNameDistinctFilesOfTheRightKind)
{
    QSet<QString> names;
    for (int slot = 1; slot <= kSkinBitmapCount; ++slot) {
        const QString name = QString::fromLatin1(UITheme::skinFileName(slot));
        EXPECT_TRUE(name.endsWith(QStringLiteral(".bmp"))) << slot;
        names.insert(name);
    }
    // If two slots shared a file name, the set would hold fewer than kSkinBitmapCount entries.
    EXPECT_EQ(names.size(), kSkinBitmapCount);
    // Slots 0 and 129 fall outside the table and give an empty name, while 128 still names a file.
    EXPECT_STREQ(UITheme::skinFileName(0), "");
    EXPECT_STREQ(UITheme::skinFileName(129), "");
    EXPECT_STREQ(UITheme::skinFileName(6), "nc_close_1.bmp");
    EXPECT_STREQ(UITheme::skinFileName(100), "scale_mid.bmp");
    // Kind is set per slot: slot 100 is opaque while its neighbour, slot 99, is keyed.
    EXPECT_EQ(UITheme::skinKind(100), SkinKind::Opaque);
    EXPECT_EQ(UITheme::skinKind(99), SkinKind::Keyed);
    EXPECT_STREQ(UITheme::skinFileName(128), "t_back.bmp");
}

TEST_F(ThemeTest, RelativeNamesComeOnlyFromTheThemeFolder)
{
    // A picture of the same name beside the working directory must not replace the skin.
    const QString name = QStringLiteral("cwd_only.bmp");
    const QString elsewhere = testRoot() + u'/' + name;
    QImage picture = solidPicture(2, 2, Qt::red);
    picture.save(elsewhere, "BMP");
    const QString previous = QDir::currentPath();
    // The working directory now holds a picture of the same name, so a load that fell back to it
    // would succeed.
    QDir::setCurrent(testRoot());
    UISkinBitmap bitmap;
    // The relative name resolves only against the theme folder, where no such file was written.
    EXPECT_FALSE(bitmap.load(name, SkinKind::Opaque));
    EXPECT_TRUE(bitmap.load(elsewhere, SkinKind::Opaque)) << "absolute names are used as given";
    // Restore the working directory so that later tests resolve paths as before.
    QDir::setCurrent(previous);
}
