/*
 * Checks the skin that the build places in the program folder. Each numbered slot of the theme
 * table must load as a picture of its declared kind, be stored as a 24-bit bitmap, and have a
 * double-size twin. The named control pictures must exist, and a keyed caption button must have
 * transparent corners and an opaque centre. theme.ini must give every colour key with the right
 * number of parts, plus a normal font face. Every test reads only files under shippedTheme(), so
 * each one fails if that folder was not generated.
 */
#include <uikit/UITheme.h>

#include <platform/IniFile.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

using namespace ui;

// The skin the build generates into the program folder: every picture the theme and the
// controls name is there, readable, and made for the way it is drawn.
namespace {

QString shippedTheme()
{
    // EMBLEMIST_BUILT_PROGRAM_DIR is a string macro joined to the literal by adjacent-literal
    // concatenation. The trailing slash lets callers append bare file names.
    return QStringLiteral(EMBLEMIST_BUILT_PROGRAM_DIR "/UI/Theme/T1/");
}

} // namespace

TEST(ShippedSkinTest, EverySlotHasItsPicture)
{
    // Slots run from 1 through kSkinBitmapCount inclusive. The table test shows that slot 0 maps
    // to an empty name, so it is not a picture.
    for (int slot = 1; slot <= kSkinBitmapCount; ++slot) {
        const QString path = shippedTheme() + QString::fromLatin1(UITheme::skinFileName(slot));
        UISkinBitmap bitmap;
        ASSERT_TRUE(bitmap.load(path, UITheme::skinKind(slot))) << path.toStdString();
        EXPECT_GT(bitmap.width(), 0);
        const QImage raw(path);
        // Bits per pixel in the bitmap header: the skin is stored as 24-bit pictures.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Thirty bytes covers the 14-byte file header and the info header's 16-bit bit count at
        // offset 28. A shorter file fails the size check before header[28] is read.
        const QByteArray header = file.read(30);
        ASSERT_EQ(header.size(), 30);
        EXPECT_EQ(header.left(2), QByteArray("BM"));
        EXPECT_EQ(int(header[28]), 24) << path.toStdString();
        UISkinBitmap large;
        const QString twice =
            QString(path).replace(QStringLiteral(".bmp"), QStringLiteral("@2x.bmp"));
        ASSERT_TRUE(QFileInfo::exists(twice)) << twice.toStdString();
        // raw was read from the plain file, so both dimensions must be exactly doubled, e.g. 16x16
        // against 32x32.
        EXPECT_EQ(QImage(twice).size(), raw.size() * 2) << twice.toStdString();
    }
}

TEST(ShippedSkinTest, ControlPicturesArePresent)
{
    const char* names[] = {"check.bmp",        "color_picker.bmp",   "minus.bmp",
                           "up.bmp",           "down.bmp",           "app_new.bmp",
                           "app_tbar_mid.bmp", "ie_back.bmp",        "tb_zoom_in.bmp",
                           "cmd_12.bmp",       "panel_bar_mid.bmp",  "separator.bmp",
                           "tbar_mid_h.bmp",   "tb_separator_v2.bmp"};
    for (const char* name : names)
        EXPECT_TRUE(QFileInfo::exists(shippedTheme() + QString::fromLatin1(name))) << name;
}

TEST(ShippedSkinTest, KeyedCaptionButtonsHaveTransparentCorners)
{
    UISkinBitmap close;
    // Keyed loading turns key-coloured pixels transparent. The corner is expected to be key colour
    // and the centre not.
    ASSERT_TRUE(close.load(shippedTheme() + QStringLiteral("nc_close_2.bmp"), SkinKind::Keyed));
    EXPECT_EQ(qAlpha(close.picture().pixel(0, 0)), 0);
    const QPoint centre(close.width() / 2, close.height() / 2);
    EXPECT_EQ(qAlpha(close.picture().pixel(centre)), 255);
}

TEST(ShippedSkinTest, ThemeFileGivesEveryColourKey)
{
    const auto file = platform::IniFile::load(shippedTheme() + QStringLiteral("theme.ini"));
    for (const UITheme::ColourKey& key : UITheme::colourKeys()) {
        // Colour keys with an empty name have no theme.ini line to check and are skipped.
        if (!*key.key)
            continue;
        const auto value = file.value(QStringLiteral("Colors"), QString::fromLatin1(key.key));
        ASSERT_TRUE(value.has_value()) << key.key;
        // count is how many comma-separated numbers the key needs, e.g. three for 1,2,3 and four
        // for 10,20,30,40.
        EXPECT_EQ(value->split(u',').size(), key.count) << key.key;
    }
    EXPECT_TRUE(file.value(QStringLiteral("Fonts"), QStringLiteral("uiResource.szFontNormal")));
}
