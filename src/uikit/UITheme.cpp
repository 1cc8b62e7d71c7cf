/*
 * Holds the process-wide theme: colours, fonts for three sizes in four styles, and 128 skin
 * pictures loaded by slot from the numbered theme folder. load resets everything to defaults,
 * reads the font configuration and the theme's theme.ini, then publishes the theme number, key
 * colour and disabled alpha through skinSource before loading pictures, because UISkinBitmap takes
 * its folder and key from there. Fonts are rebuilt after construction, release and load. Slots run
 * from 1; an unloaded or out-of-range slot gives a shared empty picture.
 */
#include "UITheme.h"

#include "UIFonts.h"
#include "UISkinSource.h"

#include <platform/Folders.h>
#include <platform/IniFile.h>

#include <QPainter>
#include <QRegularExpression>

#include <cassert>

namespace ui {

namespace {

// One skin slot: the file name in the theme folder and whether its key colour becomes transparent.
struct SkinFile {
    const char* name;
    SkinKind kind;
};

// Short aliases that keep each row of the slot table on one line.
constexpr SkinKind O = SkinKind::Opaque;
constexpr SkinKind K = SkinKind::Keyed;

// Slots 1..128, in order.
constexpr SkinFile kSkinFiles[kSkinBitmapCount] = {
    {"nc_frame_left_top.bmp", O},
    {"nc_frame_right_top.bmp", O},
    {"nc_frame_top_line.bmp", O},
    {"nc_caption.bmp", O},
    {"nc_back_mid.bmp", O},
    {"nc_close_1.bmp", K},
    {"nc_close_2.bmp", K},
    {"nc_close_3.bmp", K},
    {"nc_close_4.bmp", K},
    {"nc_minimize_1.bmp", K},
    {"nc_minimize_2.bmp", K},
    {"nc_minimize_3.bmp", K},
    {"nc_minimize_4.bmp", K},
    {"nc_restore_1.bmp", K},
    {"nc_restore_2.bmp", K},
    {"nc_restore_3.bmp", K},
    {"nc_restore_4.bmp", K},
    {"resize.bmp", K},
    {"back_up.bmp", O},
    {"nc_caption_down_line.bmp", O},
    {"wnd_back_line.bmp", O},
    {"wp_left_top.bmp", O},
    {"wp_left.bmp", O},
    {"wp_left_bottom.bmp", O},
    {"wp_top.bmp", O},
    {"wp_right_top.bmp", O},
    {"wp_right.bmp", O},
    {"wp_right_bottom.bmp", O},
    {"wp_bottom.bmp", O},
    {"menu_back.bmp", O},
    {"pn_left_top.bmp", O},
    {"pn_right_top.bmp", O},
    {"slider_bottom_v_1.bmp", O},
    {"slider_mid_v_1.bmp", O},
    {"slider_top_v_1.bmp", O},
    {"slider_left_h_1.bmp", O},
    {"slider_mid_h_1.bmp", O},
    {"slider_right_h_1.bmp", O},
    {"slider_back_top_v.bmp", O},
    {"slider_back_mid_v.bmp", O},
    {"slider_back_bottom_v.bmp", O},
    {"slider_back_left_h.bmp", O},
    {"slider_back_mid_h.bmp", O},
    {"slider_back_right_h.bmp", O},
    {"spin_up_v_1.bmp", O},
    {"spin_down_v_1.bmp", O},
    {"spin_right_h_1.bmp", O},
    {"spin_left_h_1.bmp", O},
    {"spin_up_v_2.bmp", O},
    {"spin_down_v_2.bmp", O},
    {"spin_right_h_2.bmp", O},
    {"spin_left_h_2.bmp", O},
    {"spin_up_v_3.bmp", O},
    {"spin_down_v_3.bmp", O},
    {"spin_right_h_3.bmp", O},
    {"spin_left_h_3.bmp", O},
    {"slider_bottom_v_2.bmp", O},
    {"slider_mid_v_2.bmp", O},
    {"slider_top_v_2.bmp", O},
    {"slider_bottom_v_3.bmp", O},
    {"slider_mid_v_3.bmp", O},
    {"slider_top_v_3.bmp", O},
    {"slider_right_h_2.bmp", O},
    {"slider_mid_h_2.bmp", O},
    {"slider_left_h_2.bmp", O},
    {"slider_right_h_3.bmp", O},
    {"slider_mid_h_3.bmp", O},
    {"slider_left_h_3.bmp", O},
    {"slider_lines_v.bmp", K},
    {"slider_lines_h.bmp", K},
    {"bt_left_1.bmp", K},
    {"bt_mid_1.bmp", K},
    {"bt_right_1.bmp", K},
    {"bt_left_2.bmp", K},
    {"bt_mid_2.bmp", K},
    {"bt_right_2.bmp", K},
    {"bt_left_3.bmp", K},
    {"bt_mid_3.bmp", K},
    {"bt_right_3.bmp", K},
    {"bt_left_4.bmp", K},
    {"bt_mid_4.bmp", K},
    {"bt_right_4.bmp", K},
    {"bt_check_1.bmp", K},
    {"bt_check_2.bmp", K},
    {"bt_check_3.bmp", K},
    {"bt_check_4.bmp", K},
    {"combo_left_1.bmp", K},
    {"combo_left_2.bmp", K},
    {"combo_left_3.bmp", K},
    {"combo_left_4.bmp", K},
    {"combo_right_1.bmp", K},
    {"combo_right_2.bmp", K},
    {"combo_right_3.bmp", K},
    {"combo_right_4.bmp", K},
    {"combo_mid_1.bmp", K},
    {"combo_mid_2.bmp", K},
    {"combo_mid_3.bmp", K},
    {"combo_mid_4.bmp", K},
    {"scale_right.bmp", K},
    {"scale_mid.bmp", O},
    {"scale_left.bmp", K},
    {"scale_slider.bmp", K},
    {"scale_slider_mouse_on.bmp", K},
    {"scale_slider_mouse_down.bmp", K},
    {"scale_slider_disable.bmp", K},
    {"scale_mid_white.bmp", O},
    {"scale_left_white.bmp", K},
    {"scale_right_white.bmp", K},
    {"combo_button_right_1.bmp", K},
    {"combo_button_right_2.bmp", K},
    {"combo_button_right_3.bmp", K},
    {"combo_button_right_4.bmp", K},
    {"slider_back_mid_v2.bmp", O},
    {"slider_back_top_v2.bmp", O},
    {"slider_back_bottom_v2.bmp", O},
    {"spin_up_v_1_2.bmp", O},
    {"spin_down_v_1_2.bmp", O},
    {"spin_up_v_2_2.bmp", O},
    {"spin_down_v_2_2.bmp", O},
    {"full_sc_left.bmp", K},
    {"full_sc_right.bmp", K},
    {"full_sc_top.bmp", K},
    {"app_full_screen.bmp", K},
    {"tb_look.bmp", K},
    {"tb_unlook_all.bmp", K},
    {"tb_unhide_all.bmp", K},
    {"tb_hide.bmp", K},
    {"t_back.bmp", K},
};

// One entry per row of UI_THEME_COLOURS, in row order: id, ini key, how many numbers the value
// holds, and default red, green, blue and alpha.
const std::array<UITheme::ColourKey, int(ThemeColour::Count)> kColourKeys = {{
#define UI_THEME_COLOUR_ROW(name, key, count, r, g, b, a)                                          \
    {ThemeColour::name, key, count, {r, g, b, a}},
    UI_THEME_COLOURS(UI_THEME_COLOUR_ROW)
#undef UI_THEME_COLOUR_ROW
}};

const QString kColours = QStringLiteral("Colors");
const QString kFonts = QStringLiteral("Fonts");

// "r,g,b" or "r,g,b,a" as the C format read it: numbers separated by commas; a value with
// fewer numbers than its format keeps the default.
bool readNumbers(const QString& text, int count, int out[4])
{
    // E.g. "10, 20,30" with count 3 gives 10, 20, 30; extra parts are ignored, and fewer parts
    // than count fail, leaving the default.
    const QStringList parts = text.split(u',');
    if (parts.size() < count)
        return false;
    // Static, so it is compiled once; each part must start with optional spaces, an optional sign
    // and digits.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+"));
    for (int i = 0; i < count; ++i) {
        const auto match = number.match(parts[i]);
        if (!match.hasMatch())
            return false;
        // Values are clamped, e.g. "300,-5,7" gives 255, 0, 7.
        out[i] = std::clamp(platform::parseDecimal(parts[i]), 0, 255);
    }
    return true;
}

} // namespace

UITheme& theme()
{
    // Created on first use; its constructor already gives defaults and fonts.
    static UITheme instance;
    return instance;
}

UITheme::UITheme()
{
    // A theme that is never loaded still has usable colours and fonts.
    setDefaults();
    createFonts();
}

UITheme::~UITheme() = default;

const std::array<UITheme::ColourKey, int(ThemeColour::Count)>& UITheme::colourKeys()
{
    return kColourKeys;
}

const char* UITheme::skinFileName(int slot)
{
    // Slots are 1-based, so 0 or anything above 128 gives an empty name.
    return slot >= 1 && slot <= kSkinBitmapCount ? kSkinFiles[slot - 1].name : "";
}

SkinKind UITheme::skinKind(int slot)
{
    return slot >= 1 && slot <= kSkinBitmapCount ? kSkinFiles[slot - 1].kind : SkinKind::Opaque;
}

QString UITheme::themeFilePath() const
{
    return platform::themeFolder(m_number) + QStringLiteral("theme.ini");
}

void UITheme::setDefaults()
{
    m_keyColour = rgb(255, 192, 255);
    m_iconDisabledAlpha = 100;
    m_language = QStringLiteral("English");
    for (const ColourKey& key : kColourKeys) {
        const int* d = key.defaults;
        // Only four-number entries use their default alpha; all others start fully opaque.
        m_colours[int(key.id)] = QColor(d[0], d[1], d[2], key.count == 4 ? d[3] : 255);
    }
    m_disableIconTransparency = 100;
    m_fontNames[int(FontSize::Normal)] = QStringLiteral("MS Sans Serif");
    m_fontNames[int(FontSize::Small)] = QStringLiteral("Small Fonts");
    m_fontNames[int(FontSize::Large)] = QStringLiteral("MS Sans Serif");
    m_fontSizes[int(FontSize::Normal)] = 11;
    m_fontSizes[int(FontSize::Small)] = 9;
    m_fontSizes[int(FontSize::Large)] = 14;
    m_antialiasText = true;
    m_arrowCursor = QCursor(Qt::ArrowCursor);
}

void UITheme::release()
{
    // Emptied slots make picture() return the shared empty picture.
    for (auto& picture : m_pictures)
        picture.reset();
    setDefaults();
    createFonts();
}

void UITheme::load(int number)
{
    // Restoring defaults first makes values missing from the new file fall back to defaults rather
    // than to the previous theme's.
    release();
    m_number = number;
    loadFontConfiguration(platform::programFolder() + QStringLiteral("UI/fonts.conf"));

    const platform::IniFile file = platform::IniFile::load(themeFilePath());
    for (const ColourKey& key : kColourKeys) {
        // Rows without an ini key keep their defaults.
        if (!*key.key)
            continue;
        const auto text = file.value(kColours, QString::fromLatin1(key.key));
        // A missing or empty value keeps the default.
        if (!text || text->isEmpty())
            continue;
        // A one-number entry is the disabled-icon transparency, stored as an integer and not as a
        // colour.
        if (key.count == 1) {
            m_disableIconTransparency = platform::parseDecimal(*text);
            continue;
        }
        // Alpha starts at 255, so a three-number value gives an opaque colour, e.g. "0,128,255"
        // gives (0,128,255,255); if parsing fails, the default colour stays.
        int values[4] = {0, 0, 0, 255};
        if (readNumbers(*text, key.count, values))
            m_colours[int(key.id)] = QColor(values[0], values[1], values[2], values[3]);
    }
    const QString nameKeys[3] = {QStringLiteral("uiResource.szFontNormal"),
                                 QStringLiteral("uiResource.szFontSmall"),
                                 QStringLiteral("uiResource.szFontLarge")};
    const QString sizeKeys[3] = {QStringLiteral("uiResource.appFontSizeNormal"),
                                 QStringLiteral("uiResource.appFontSizeSmall"),
                                 QStringLiteral("uiResource.appFontSizeLarge")};
    for (int i = 0; i < 3; ++i) {
        if (const auto name = file.value(kFonts, nameKeys[i]); name && !name->isEmpty())
            m_fontNames[i] = name->left(254);
        if (const auto size = file.value(kFonts, sizeKeys[i]); size && !size->isEmpty())
            m_fontSizes[i] = platform::parseDecimal(*size);
    }
    if (const auto antialias = file.value(kFonts, QStringLiteral("uiResource.antialiasText"));
        antialias && !antialias->isEmpty())
        m_antialiasText = platform::parseDecimal(*antialias) != 0;

    // Must come before the loop: each picture load reads the theme number and key colour from
    // skinSource.
    skinSource() = SkinSource{m_number, m_keyColour, m_iconDisabledAlpha};
    for (int slot = 1; slot <= kSkinBitmapCount; ++slot) {
        auto picture = std::make_unique<UISkinBitmap>();
        // A file that fails to load still fills the slot, with an empty bitmap that draws nothing.
        picture->load(QString::fromLatin1(kSkinFiles[slot - 1].name), kSkinFiles[slot - 1].kind);
        m_pictures[slot] = std::move(picture);
    }
    // Rebuilds the fonts from the names, sizes and antialias setting just read.
    createFonts();
}

void UITheme::createFonts()
{
    const QString fallback = genericSansFamily();
    for (int size = 0; size < 3; ++size) {
        // An empty result means no family matched, so the generic sans family is used.
        QString family = resolveFontFamily(m_fontNames[size]);
        if (family.isEmpty())
            family = fallback;
        // A size the file got wrong still makes a usable font.
        const int pixels = m_fontSizes[size] > 0 ? m_fontSizes[size] : 11;
        const FontStyle styles[4] = {FontStyle::Regular, FontStyle::Bold, FontStyle::Underline,
                                     FontStyle::BoldUnderline};
        for (int i = 0; i < 4; ++i) {
            QFont font(family);
            font.setPixelSize(pixels);
            // Bit 1 of the style's value selects bold and bit 4 selects underline.
            font.setBold(int(styles[i]) & 1);
            font.setUnderline(int(styles[i]) & 4);
            font.setStyleStrategy(m_antialiasText ? QFont::PreferAntialias : QFont::NoAntialias);
            // Fonts are stored as size index times 4 plus style index, e.g. size 1 bold is at 5.
            m_fonts[size * 4 + i] = font;
        }
    }
}

QColor UITheme::colour(ThemeColour which) const
{
    return m_colours[int(which)];
}

ColourRef UITheme::colourRef(ThemeColour which) const
{
    return fromQColor(m_colours[int(which)]);
}

int UITheme::integer(ThemeColour which) const
{
    // DisableIconTransparency is the only entry stored as an integer; the assert catches any
    // other.
    assert(which == ThemeColour::DisableIconTransparency);
    (void)which;
    return m_disableIconTransparency;
}

QString UITheme::fontName(FontSize size) const
{
    return m_fontNames[int(size)];
}

int UITheme::fontSize(FontSize size) const
{
    return m_fontSizes[int(size)];
}

const QFont& UITheme::font(FontSize size, FontStyle style) const
{
    // The same order createFonts uses; any style other than Regular, Bold or Underline maps to 3.
    const int index = style == FontStyle::Regular     ? 0
                      : style == FontStyle::Bold      ? 1
                      : style == FontStyle::Underline ? 2
                                                      : 3;
    return m_fonts[int(size) * 4 + index];
}

const UISkinBitmap& UITheme::picture(int slot) const
{
    static const UISkinBitmap empty;
    // Returning the shared empty picture lets callers draw any slot; drawing it simply returns
    // false.
    if (slot < 0 || slot >= kSkinSlots || !m_pictures[slot])
        return empty;
    return *m_pictures[slot];
}

bool UITheme::drawPicture(int slot, QPainter& painter, int x, int y) const
{
    return picture(slot).draw(painter, x, y);
}

} // namespace ui
