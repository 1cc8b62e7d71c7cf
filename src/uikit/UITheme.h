/*
 * Describes the single process-wide theme from which windows take their colours, fonts, cursor and
 * skin bitmaps, plus compile-time layout metrics that no theme file can change. The
 * UI_THEME_COLOURS X-macro is the one list of colour entries. Each row carries an identifier, its
 * theme.ini key, how many values it holds and four default values, and these columns match the
 * fields of ColourKey. A UITheme is filled by load(number), which first releases earlier contents,
 * and is then reached through theme(); UIWindow, for one, takes its arrow cursor from it.
 */
#pragma once

#include "UIColour.h"
#include "UISkinBitmap.h"

#include <QCursor>
#include <QFont>
#include <QString>

#include <array>
#include <memory>

// Only named by reference in drawPicture, so a forward declaration is enough and this header does
// not have to include QPainter.
class QPainter;

namespace ui {

// The colour keys of theme.ini, section Colors, in the file's order.
#define UI_THEME_COLOURS(X)                                                                        \
    X(DisableIconTransparency, "uiResource.disableIconTransparency", 1, 100, 0, 0, 0)              \
    X(ColorUp, "uiResource.colorUp", 3, 180, 180, 180, 255)                                        \
    X(ColorDn, "uiResource.colorDn", 3, 80, 80, 80, 255)                                           \
    X(WindowTextTitleColor, "uiResource.windowTextTitleColor", 3, 0, 0, 0, 255)                    \
    X(WindowTextTitleColorInactive, "uiResource.windowTextTitleColorInactive", 3, 150, 150, 150,   \
      255)                                                                                         \
    X(HiglightMenuTitle1, "uiResource.higlightMenuTitle1", 3, 0, 0, 0, 255)                        \
    X(HiglightMenuTitle2, "uiResource.higlightMenuTitle2", 3, 0, 0, 0, 255)                        \
    X(MenuTitleText, "uiResource.menuTitleText", 3, 0, 0, 0, 255)                                  \
    X(HiglightMenuTitleText, "uiResource.higlightMenuTitleText", 3, 255, 255, 255, 255)            \
    X(ToolbarText, "uiResource.toolbarText", 3, 0, 0, 0, 255)                                      \
    X(ToolbarMouseOnBack, "uiResource.toolbarMouseOnBack", 4, 0, 0, 0, 30)                         \
    X(ToolbarMouseOnFrame, "uiResource.toolbarMouseOnFrame", 4, 0, 0, 0, 100)                      \
    X(ToolbarMouseDownBack, "uiResource.toolbarMouseDownBack", 4, 0, 0, 0, 50)                     \
    X(ToolbarMouseDownFrame, "uiResource.toolbarMouseDownFrame", 4, 0, 0, 0, 100)                  \
    X(ToolbarMouseUpBack, "uiResource.toolbarMouseUpBack", 4, 0, 0, 0, 30)                         \
    X(ToolbarMouseUpFrame, "uiResource.toolbarMouseUpFrame", 4, 0, 0, 0, 100)                      \
    X(ToolbarSelectedBack, "uiResource.toolbarSelectedBack", 4, 0, 0, 0, 50)                       \
    X(ToolbarSelectedFrame, "uiResource.toolbarSelectedFrame", 4, 0, 0, 0, 100)                    \
    X(ToolTipBack, "uiResource.toolTipBack", 4, 0, 0, 0, 100)                                      \
    X(ToolTipFrame, "uiResource.toolTipFrame", 4, 0, 0, 0, 255)                                    \
    X(ToolTipText, "uiResource.toolTipText", 3, 255, 255, 255, 255)                                \
    X(DrawParentBack, "uiResource.drawParentBack", 3, 247, 247, 247, 255)                          \
    X(DrawParentLine, "uiResource.drawParentLine", 3, 247, 247, 247, 255)                          \
    X(GdipWindowFrame, "uiResource.gdipWindowFrame", 3, 247, 247, 247, 255)                        \
    X(PanelText, "uiResource.panelText", 3, 255, 255, 255, 255)                                    \
    X(PanelTextShadow, "uiResource.panelTextShadow", 3, 0, 0, 0, 255)                              \
    X(PanelTextMouseOn, "uiResource.panelTextMouseOn", 3, 255, 255, 255, 255)                      \
    X(PanelTextMouseDown, "uiResource.panelTextMouseDown", 3, 255, 255, 255, 255)                  \
    X(PanelTextSelected, "uiResource.panelTextSelected", 3, 255, 255, 255, 255)                    \
    X(PanelMouseOnBack1, "uiResource.panelMouseOnBack1", 3, 80, 80, 80, 255)                       \
    X(PanelMouseOnBack2, "uiResource.panelMouseOnBack2", 3, 80, 80, 80, 255)                       \
    X(PanelBackMouseDown1, "uiResource.panelBackMouseDown1", 3, 0, 0, 0, 255)                      \
    X(PanelBackMouseDown2, "uiResource.panelBackMouseDown2", 3, 0, 0, 0, 255)                      \
    X(PanelSelectedBack, "uiResource.panelSelectedBack", 3, 0, 0, 0, 255)                          \
    X(IeStatusFill, "uiResource.ie_status_fill", 3, 225, 225, 225, 255)                            \
    X(IeStatusGradient1, "uiResource.ie_status_gradient1", 3, 205, 205, 205, 255)                  \
    X(IeStatusGradient2, "uiResource.ie_status_gradient2", 3, 250, 250, 250, 255)                  \
    X(IeStatusFont, "uiResource.ie_status_font", 3, 0, 0, 0, 255)                                  \
    X(IeProgressFill, "uiResource.ie_progress_fill", 3, 255, 255, 255, 255)                        \
    X(IeProgressFrame, "uiResource.ie_progress_frame", 3, 61, 128, 223, 255)                       \
    X(IeProgressGradient1, "uiResource.ie_progress_gradient1", 3, 31, 98, 193, 255)                \
    X(IeProgressGradient2, "uiResource.ie_progress_gradient2", 3, 141, 208, 253, 255)              \
    X(LbRegularText, "uiResource.lb_regular_text", 3, 0, 0, 0, 255)                                \
    X(LbDisabledText, "uiResource.lb_disabled_text", 3, 200, 200, 200, 255)                        \
    X(LbSelectedText, "uiResource.lb_selected_text", 3, 255, 255, 255, 255)                        \
    X(LbSelectedDisabledText, "uiResource.lb_selected_disabled_text", 3, 255, 255, 255, 255)       \
    X(LbMouseOnText, "uiResource.lb_mouse_on_text", 3, 0, 0, 0, 255)                               \
    X(LbRegularBack1, "uiResource.lb_regular_back1", 3, 255, 255, 255, 255)                        \
    X(LbRegularBack2, "uiResource.lb_regular_back2", 3, 255, 255, 255, 255)                        \
    X(LbSelectedBackGradient1, "uiResource.lb_selected_back_gradient1", 3, 61, 128, 223, 255)      \
    X(LbSelectedBackGradient2, "uiResource.lb_selected_back_gradient2", 3, 61, 128, 223, 255)      \
    X(LbSelectedBackGradient1Disable, "uiResource.lb_selected_back_gradient1_disable", 3, 200,     \
      200, 200, 255)                                                                               \
    X(LbSelectedBackGradient2Disable, "uiResource.lb_selected_back_gradient2_disable", 3, 200,     \
      200, 200, 255)                                                                               \
    X(LbMouseOnBack, "uiResource.lb_mouse_on_back", 3, 240, 240, 240, 255)                         \
    X(LbMouseOnFrame, "", 3, 200, 200, 200, 255)                                                   \
    X(FormFrame, "uiResource.formFrame", 3, 0, 0, 0, 255)                                          \
    X(EditFocusFrame, "uiResource.editFocusFrame", 3, 132, 183, 240, 255)                          \
    X(ComboText, "uiResource.comboText", 3, 0, 0, 0, 255)                                          \
    X(ComboTextDisable, "uiResource.comboTextDisable", 3, 100, 100, 100, 255)                      \
    X(EdBkColor, "uiResource.edBkColor", 3, 255, 255, 255, 255)                                    \
    X(EdTxColor, "uiResource.edTxColor", 3, 0, 0, 0, 255)                                          \
    X(EdBkColorDisable, "uiResource.edBkColorDisable", 3, 160, 160, 160, 255)                      \
    X(EdTxColorDisable, "uiResource.edTxColorDisable", 3, 210, 210, 210, 255)                      \
    X(ButtonText, "uiResource.buttonText", 3, 0, 0, 0, 255)                                        \
    X(ButtonTextDisable, "uiResource.buttonTextDisable", 3, 117, 119, 123, 255)

// One enumerator per UI_THEME_COLOURS row in row order, so DisableIconTransparency is 0 and
// ColorUp is 1. Count follows the last row and sizes both m_colours and the colourKeys() array, so
// adding a row to the macro grows both with no other edit.
enum class ThemeColour {
// This expansion keeps only the name column; the key, count and default columns are dropped.
#define UI_THEME_COLOUR_ENUM(name, key, count, r, g, b, a) name,
    UI_THEME_COLOURS(UI_THEME_COLOUR_ENUM)
#undef UI_THEME_COLOUR_ENUM
        Count
};

// Fixed layout values (not read from the theme file), in pixels.
namespace metric {
// Plain compile-time constants shared by every file that includes this header; changing one moves
// every layout that uses it, whatever theme is loaded.
inline constexpr int menuBarHeight = 25;
inline constexpr int toolBarHeight = 34;
inline constexpr int statusBandHeight = 20;
inline constexpr int tabBarHeight = 28;
inline constexpr int settingsPanelWidth = 200;
inline constexpr int libraryPanelWidth = 130;
inline constexpr int captionButtonWidth = 15;
inline constexpr int captionButtonHeight = 15;
inline constexpr int frameMargin = 8;
inline constexpr int logoToolBarA = 62, logoToolBarB = 420;
inline constexpr int shapeToolBarA = 62, shapeToolBarB = 319;
inline constexpr int scrollArrowHeight = 18;
inline constexpr int scrollArrowWidth = 18;
inline constexpr int verticalScrollBarWidth = 18;
inline constexpr int horizontalScrollBarHeight = 18;
inline constexpr int scrollThumbMinimum = 20;
inline constexpr int pushButtonHeight = 27;
inline constexpr int colourPickerButtonBase = 80;
inline constexpr int panelLayoutValue = 20;
inline constexpr int browserStatusHeight = 17;
inline constexpr int scaleBarHeight = 20;
inline constexpr int scaleThumbWidth = 12;
inline constexpr int sideBarHeaderHeight = 20;
} // namespace metric

// The twelve interface fonts: size family by style.
enum class FontSize { Normal = 0, Small = 1, Large = 2 };
// The values are bit flags, not a sequence: BoldUnderline is Bold | Underline, 1 | 4 = 5. They
// cannot index a four-entry table directly.
enum class FontStyle { Regular = 0, Bold = 1, Underline = 4, BoldUnderline = 5 };

// kSkinSlots sizes the picture table at 500 slots. kSkinBitmapCount bounds the slots that have a
// skin file name (1 to 128, per skinFileName), so the table has room well beyond the named range.
inline constexpr int kSkinSlots = 500;
inline constexpr int kSkinBitmapCount = 128;

// The theme: colours, fonts and skin pictures every window draws with. One per process, loaded
// before the first window is created and released after the last one is gone.
class UITheme {
public:
    UITheme();
    ~UITheme();
    UITheme(const UITheme&) = delete;
    UITheme& operator=(const UITheme&) = delete;

    // Releases what was loaded, then reads UI/Theme/T<number>/theme.ini and the skin bitmaps.
    // Whatever is missing keeps its default (an empty picture for a bitmap).
    void load(int number);
    // Frees what load read; load calls it first, so loading a second theme replaces the first
    // rather than adding to it.
    void release();

    // Reports 1 before any load, from the member's initializer.
    [[nodiscard]] int themeNumber() const { return m_number; }
    [[nodiscard]] QString themeFilePath() const;
    [[nodiscard]] ColourRef keyColour() const { return m_keyColour; }
    [[nodiscard]] int iconDisabledAlpha() const { return m_iconDisabledAlpha; }
    // Returned by reference: callers share the theme's one cursor object instead of building their
    // own.
    [[nodiscard]] const QCursor& arrowCursor() const { return m_arrowCursor; }
    [[nodiscard]] QString language() const { return m_language; }
    [[nodiscard]] bool antialiasText() const { return m_antialiasText; }

    // Three-value colours have alpha 255; disableIconTransparency is kept as its integer.
    [[nodiscard]] QColor colour(ThemeColour which) const;
    [[nodiscard]] ColourRef colourRef(ThemeColour which) const;
    // Only DisableIconTransparency is a count-1 row, with default 100, the same value
    // m_disableIconTransparency starts at.
    [[nodiscard]] int integer(ThemeColour which) const;

    // One name and one size per FontSize value, 0 to 2, backed by the three-entry arrays below.
    [[nodiscard]] QString fontName(FontSize size) const;
    [[nodiscard]] int fontSize(FontSize size) const;
    // Returned by reference from the twelve prebuilt fonts, so a call builds no QFont.
    [[nodiscard]] const QFont& font(FontSize size, FontStyle style) const;

    // Slot 0 and slots past the table are empty pictures.
    [[nodiscard]] const UISkinBitmap& picture(int slot) const;
    // Draws slot n at its own size; false when it has no picture.
    bool drawPicture(int slot, QPainter& painter, int x, int y) const;
    // Static: the result depends only on the slot number, so it works with no theme loaded.
    [[nodiscard]] static const char* skinFileName(int slot); // "" outside 1..128
    [[nodiscard]] static SkinKind skinKind(int slot);

    // The table of colour keys, for the theme file writer and the tests.
    struct ColourKey {
        ThemeColour id;
        const char* key; // "" = not in the file
        int count;       // 1 integer, 3 red, green, blue, 4 with alpha
        // Red, green, blue and alpha; for a count-1 row the first value is the integer default, as
        // in DisableIconTransparency's {100, 0, 0, 0}. Every count-3 row carries alpha 255, while
        // count-4 rows set their own, such as 30 for ToolbarMouseOnBack.
        int defaults[4];
    };
    // One row per ThemeColour, sized by Count. It is static, so a file writer or a test can read
    // keys and defaults with no theme loaded.
    [[nodiscard]] static const std::array<ColourKey, int(ThemeColour::Count)>& colourKeys();

private:
    void setDefaults();
    void createFonts();

    int m_number = 1;
    // Each slot owns its bitmap through unique_ptr. There are kSkinSlots entries, but only slots 1
    // to kSkinBitmapCount have skin file names.
    std::array<std::unique_ptr<UISkinBitmap>, kSkinSlots> m_pictures;
    ColourRef m_keyColour = rgb(255, 192, 255);
    int m_iconDisabledAlpha = 100;
    // Indexed by int(ThemeColour), one QColor per UI_THEME_COLOURS row.
    std::array<QColor, int(ThemeColour::Count)> m_colours;
    int m_disableIconTransparency = 100;
    QString m_fontNames[3];
    // Initial sizes 11, 9 and 14 in array order, one per FontSize value.
    int m_fontSizes[3] = {11, 9, 14};
    // Twelve fonts: three FontSize values times four FontStyle values.
    std::array<QFont, 12> m_fonts;
    bool m_antialiasText = true;
    QString m_language = QStringLiteral("English");
    // Each UIWindow copies this cursor and sets it when it handles its internal post-creation
    // message.
    QCursor m_arrowCursor{Qt::ArrowCursor};
};

// The process-wide theme.
UITheme& theme();

} // namespace ui
