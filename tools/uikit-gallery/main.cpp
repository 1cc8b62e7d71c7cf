// Shows the skinned frame and every toolkit piece in each of its states, for review and
// screenshots. "--grab FILE" writes a picture of the window and exits; "--scale N" sets the
// display scale; "--dialogs" adds the program's dialogs, each in a window of its own (grabbed
// beside FILE as FILE-<dialog>.png).

#include <shell/dialogs/CanvasDialog.h>
#include <shell/dialogs/ExportDialog.h>
#include <shell/dialogs/NoteDialogs.h>
#include <uikit/UIColorButton.h>
#include <uikit/UIComboBox.h>
#include <uikit/UIEdit.h>
#include <uikit/UIFontWindow.h>
#include <uikit/UIIExplorer.h>
#include <uikit/UIPaintDC.h>
#include <uikit/UIStatic.h>
#include <uikit/UITheme.h>
#include <uikit/UIWindowApp.h>
#include <uikit/UIWindowButton.h>
#include <uikit/UIWindowListBox.h>
#include <uikit/UIWindowMenuBar.h>
#include <uikit/UIWindowScaleBar.h>
#include <uikit/UIWindowScrollBar.h>
#include <uikit/UIWindowSideBar.h>
#include <uikit/UIWindowToolBar.h>

#include <platform/Folders.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QTimer>

#include <memory>
#include <vector>

using namespace ui;

namespace {

// Icon file names in tool bar order; paint() refers to them by index (separators before indices 3
// and 8, indices 4 and 9 drawn disabled), so reordering this list moves those marks onto other
// icons.
const char* const kToolIcons[] = {
    "app_new.bmp",    "app_open.bmp",   "app_save.bmp",        "app_save_as.bmp", "app_print.bmp",
    "app_export.bmp", "app_canvas.bmp", "app_full_screen.bmp", "ie_back.bmp",     "ie_forward.bmp",
    "ie_stop.bmp",    "ie_refresh.bmp", "ie_home.bmp"};
// The 25 canvas and shape icons that paint() lays out thirteen to a row, so they fill two rows: 13
// on the first and 12 on the second.
const char* const kCanvasIcons[] = {"tb_zoom_page_height.bmp",
                                    "tb_zoom_page_width.bmp",
                                    "tb_zoom_in.bmp",
                                    "tb_zoom_out.bmp",
                                    "tb_copy.bmp",
                                    "tb_paste.bmp",
                                    "tb_cut.bmp",
                                    "tb_del.bmp",
                                    "tb_undo.bmp",
                                    "tb_redo.bmp",
                                    "tb_align_left.bmp",
                                    "tb_align_right.bmp",
                                    "tb_align_top.bmp",
                                    "tb_align_bottom.bmp",
                                    "tb_align_v_center.bmp",
                                    "tb_align_h_center.bmp",
                                    "tb_to_front.bmp",
                                    "tb_send_back.bmp",
                                    "tb_look.bmp",
                                    "tb_unlook_all.bmp",
                                    "tb_hide.bmp",
                                    "tb_unhide_all.bmp",
                                    "tb_group.bmp",
                                    "tb_un_group.bmp",
                                    "color_picker.bmp"};
// Twelve command icons, drawn in a single row, each with its disabled look underneath.
const char* const kCommandIcons[] = {"cmd_1.bmp", "cmd_2.bmp",  "cmd_3.bmp",  "cmd_4.bmp",
                                     "cmd_5.bmp", "cmd_6.bmp",  "cmd_7.bmp",  "cmd_8.bmp",
                                     "cmd_9.bmp", "cmd_10.bmp", "cmd_11.bmp", "cmd_12.bmp"};

// A static picture of the skinned frame: paint() draws every control piece from theme picture
// slots and the icons loaded here, with no live child windows, so nothing on it reacts to the
// mouse.
class Gallery : public UIWindowApp {
public:
    // Loads each icon and skin strip once; paint() then only draws them, always at the positions
    // it computes on every repaint.
    Gallery()
    {
        for (const char* name : kToolIcons)
            m_tools.emplace_back().create(QString::fromLatin1(name));
        for (const char* name : kCanvasIcons)
            m_canvas.emplace_back().create(QString::fromLatin1(name));
        for (const char* name : kCommandIcons)
            m_commands.emplace_back().create(QString::fromLatin1(name));
        m_check.create(QStringLiteral("check.bmp"));
        for (const char* name : {"minus.bmp", "up.bmp", "down.bmp"})
            m_small.emplace_back().create(QString::fromLatin1(name));
        m_tbarLeft.load(QStringLiteral("app_tbar_left.bmp"), SkinKind::Opaque);
        m_tbarMid.load(QStringLiteral("app_tbar_mid.bmp"), SkinKind::Opaque);
        m_tabMid.load(QStringLiteral("panel_bar_mid.bmp"), SkinKind::Opaque);
        m_separator.load(QStringLiteral("separator.bmp"), SkinKind::Keyed);
    }

protected:
    void paint(UIPaintDC& dc) override
    {
        // The frame is painted first so that everything below lands on top of it.
        UIWindowApp::paint(dc);
        QPainter& p = *dc.painter();
        const UITheme& t = theme();
        const int left = metric::frameMargin;
        // Width inside the frame margin on both sides; the menu, tool and tab strips and the panel
        // all share it.
        const int width = clientRect().width() - 2 * metric::frameMargin;

        // Menu bar, tool bar with icons (normal, then disabled), tab bar.
        dc.drawText(label(), QStringLiteral("File    Edit    View    Object    Help"),
                    QRect(left + 8, 0, width, metric::menuBarHeight),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE, t.colourRef(ThemeColour::MenuTitleText));
        // The tool bar strip starts directly under the menu bar, and the tab strip under the tool
        // bar, so each y is the sum of the strip heights above it.
        int y = metric::menuBarHeight;
        m_tbarMid.draw(p, left, y, width, metric::toolBarHeight);
        int x = left + 6;
        // Icons sit 32 pixels apart starting 6 pixels in; a separator pushes every later icon
        // right by its own width, so after the two separators the last icon sits 12 * 32 plus two
        // separator widths from the first.
        for (size_t i = 0; i < m_tools.size(); ++i) {
            if (i == 3 || i == 8) {
                m_separator.draw(p, x, y);
                x += m_separator.width();
            }
            if (i == 1) // a hovered button, the way the tool bar marks it
                hoverBox(p, QRect(x - 3, y + 3, 30, 28), ThemeColour::ToolbarMouseOnBack,
                         ThemeColour::ToolbarMouseOnFrame);
            // The second mark is the pressed look, drawn behind the third icon with the same 30 by
            // 28 box offset 3 pixels left of the icon.
            if (i == 2)
                hoverBox(p, QRect(x - 3, y + 3, 30, 28), ThemeColour::ToolbarMouseDownBack,
                         ThemeColour::ToolbarMouseDownFrame);
            // The second argument is false only for indices 4 and 9, so exactly those two icons
            // show their disabled look.
            m_tools[i].draw(p, i != 4 && i != 9, x, y + 5);
            x += 32;
        }
        y += metric::toolBarHeight;
        // Tabs are 120 pixels wide with a 2-pixel gap (step 122), starting 4 pixels in: the first
        // is selected, the second hovered with a stepped gradient, the other two plain.
        m_tabMid.draw(p, left, y, width, metric::tabBarHeight);
        const char* tabs[] = {"Logo editor", "Shape editor", "Templates", "Online resources"};
        x = left + 4;
        for (int i = 0; i < 4; ++i) {
            const QRect tab(x, y + 3, 120, metric::tabBarHeight - 3);
            if (i == 0)
                dc.fillRect(tab, t.colour(ThemeColour::PanelSelectedBack));
            if (i == 1)
                drawSteppedGradient(dc, tab, t.colourRef(ThemeColour::PanelMouseOnBack1),
                                    t.colourRef(ThemeColour::PanelMouseOnBack2),
                                    GradientDirection::TopToBottom);
            // The text colour follows the same three cases as the background so the selected,
            // hovered and plain tabs stay consistent.
            dc.drawText(label(true), QString::fromLatin1(tabs[i]), tab,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                        t.colourRef(i == 0   ? ThemeColour::PanelTextSelected
                                    : i == 1 ? ThemeColour::PanelTextMouseOn
                                             : ThemeColour::PanelText));
            x += 122;
        }

        // The panel area with each control in its states.
        const int top = metric::menuBarHeight + metric::toolBarHeight + metric::tabBarHeight + 20;
        // The panel runs from 20 pixels below the tab strip to 20 pixels above the bottom of the
        // client area.
        const QRect panel(left, top, width, clientRect().height() - top - 20);
        dc.fillRect(panel, t.colour(ThemeColour::DrawParentBack));
        y = top + 12;
        const int column = left + 16;
        const char* states[] = {"Normal", "Hover", "Pressed", "Disabled"};

        heading(dc, column, y, QStringLiteral("Push buttons"));
        y += 20;
        // Four columns at a step of 118 (108 wide plus a 10-pixel gap), one per entry of states;
        // only the Normal button gets the small up-arrow icon.
        for (int s = 0; s < 4; ++s)
            pushButton(dc, QRect(column + s * 118, y, 108, metric::pushButtonHeight), s,
                       QString::fromLatin1(states[s]), s == 0 ? &m_small[1] : nullptr);
        y += 40;

        heading(dc, column, y, QStringLiteral("Check boxes and combo boxes"));
        y += 20;
        for (int s = 0; s < 4; ++s) {
            const int bx = column + s * 118;
            // The box picture slot is 83 plus the state, so states 0 to 3 use slots 83 to 86.
            t.picture(83 + s).draw(p, bx, y + 4);
            // The hover column shows an empty box; the Disabled column draws its check with the
            // enabled flag false.
            if (s != 1)
                m_check.draw(p, s != 3, bx + 3, y + 7);
            dc.drawText(
                label(), QString::fromLatin1(states[s]), QRect(bx + 20, y, 90, 23),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                t.colourRef(s == 3 ? ThemeColour::ButtonTextDisable : ThemeColour::ButtonText));
        }
        y += 30;
        for (int s = 0; s < 4; ++s)
            combo(dc, QRect(column + s * 118, y, 108, 22), s);
        y += 38;

        heading(dc, column, y, QStringLiteral("Scale bars"));
        y += 20;
        // Thumb positions of 25, 45, 65 and 85 percent, one per state.
        for (int s = 0; s < 4; ++s)
            scale(p, QRect(column + s * 118, y, 108, metric::scaleBarHeight), s, 25 + s * 20);
        y += 34;

        heading(dc, column, y, QStringLiteral("Scroll bars"));
        y += 20;
        for (int s = 0; s < 3; ++s)
            horizontalScroll(p, QRect(column + s * 158, y, 148, 18), s);
        // The two vertical bars start 20 pixels above the current row and run 150 pixels down,
        // beside the horizontal bars and the heading above them.
        verticalScroll(p, QRect(column + 480, y - 20, 18, 150), 0);
        verticalScroll(p, QRect(column + 506, y - 20, 18, 150), 1);
        y += 34;

        heading(dc, column, y, QStringLiteral("Canvas and shape tools (normal, disabled)"));
        y += 20;
        for (size_t i = 0; i < m_canvas.size(); ++i) {
            // Index i goes to column i % 13 and row pair i / 13; for i = 14 that is column 1 (x +
            // 26), normal at y + 48 and disabled at y + 70.
            m_canvas[i].draw(p, true, column + int(i % 13) * 26, y + int(i / 13) * 48);
            m_canvas[i].draw(p, false, column + int(i % 13) * 26, y + 22 + int(i / 13) * 48);
        }
        // Leaves room for the two row pairs, each 48 pixels tall.
        y += 100;
        for (size_t i = 0; i < m_commands.size(); ++i) {
            // Command icons are 34 apart with the disabled copy 28 pixels below.
            m_commands[i].draw(p, true, column + int(i) * 34, y);
            m_commands[i].draw(p, false, column + int(i) * 34, y + 28);
        }
        y += 62;

        heading(dc, column, y, QStringLiteral("Stepped gradients"));
        y += 20;
        const GradientDirection directions[] = {
            GradientDirection::TopToBottom, GradientDirection::BottomToTop,
            GradientDirection::LeftToRight, GradientDirection::RightToLeft};
        // One sample per direction, each between the same theme colour and a fixed light colour,
        // 108 by 40 and 118 apart.
        for (int i = 0; i < 4; ++i)
            drawSteppedGradient(dc, QRect(column + i * 118, y, 108, 40),
                                t.colourRef(ThemeColour::LbSelectedBackGradient1Disable),
                                rgb(248, 249, 251), directions[i]);
    }

private:
    FontSpec label(bool bold = false) const
    {
        // Weight 700 when bold, 400 otherwise; face and size come from the theme's normal font.
        return FontSpec{theme().fontName(FontSize::Normal), -theme().fontSize(FontSize::Normal),
                        bold ? 700 : 400};
    }
    void heading(UIPaintDC& dc, int x, int y, const QString& text)
    {
        dc.drawText(label(true), text, QRect(x, y, 600, 16), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                    theme().colourRef(ThemeColour::ToolbarText));
    }
    // Rounded 4-pixel box used for the hovered and pressed tool buttons; save and restore keep its
    // antialiasing, pen and brush from reaching later drawing.
    static void hoverBox(QPainter& p, const QRect& rect, ThemeColour back, ThemeColour frame)
    {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme().colour(frame), 1));
        p.setBrush(theme().colour(back));
        // Shrinking by half a pixel on each side puts the 1-pixel antialiased pen on pixel
        // centres, so the frame is crisp and stays inside rect.
        p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.restore();
    }
    // Three pieces, the middle stretched between the ends.
    static void pieces(QPainter& p, const QRect& rect, int leftSlot, int midSlot, int rightSlot)
    {
        // The ends keep their own widths and the middle takes the rest; with ends 4 pixels wide
        // and a 108-pixel rect, the middle is 100 wide starting at left + 4.
        const UISkinBitmap& l = theme().picture(leftSlot);
        const UISkinBitmap& m = theme().picture(midSlot);
        const UISkinBitmap& r = theme().picture(rightSlot);
        l.draw(p, rect.left(), rect.top(), -1, rect.height());
        m.draw(p, rect.left() + l.width(), rect.top(), rect.width() - l.width() - r.width(),
               rect.height());
        // rect.right() is the last column inside rect, so adding 1 before subtracting the width
        // makes the right piece end exactly on that column.
        r.draw(p, rect.right() + 1 - r.width(), rect.top(), -1, rect.height());
    }
    void pushButton(UIPaintDC& dc, const QRect& rect, int state, const QString& text,
                    const UIIcon* icon)
    {
        // Each state owns three consecutive slots starting at 71 + 3 * state; state 2 uses 77, 78
        // and 79.
        pieces(*dc.painter(), rect, 71 + state * 3, 72 + state * 3, 73 + state * 3);
        QRect textRect = rect;
        if (icon) {
            icon->draw(*dc.painter(), state != 3, rect.left() + 8,
                       rect.top() + (rect.height() - icon->height()) / 2);
            // Moving the left edge 14 pixels right keeps the centred text clear of the icon drawn
            // 8 pixels in.
            textRect.setLeft(rect.left() + 14);
        }
        dc.drawText(label(true), text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    theme().colourRef(state == 3 ? ThemeColour::ButtonTextDisable
                                                 : ThemeColour::ButtonText));
    }
    // The left end (slot 87 + state) and the drop button (109 + state) keep their widths; the
    // middle slot 95 + state is stretched between them.
    void combo(UIPaintDC& dc, const QRect& rect, int state)
    {
        QPainter& p = *dc.painter();
        const UISkinBitmap& l = theme().picture(87 + state);
        const UISkinBitmap& button = theme().picture(109 + state);
        l.draw(p, rect.left(), rect.top());
        theme()
            .picture(95 + state)
            .draw(p, rect.left() + l.width(), rect.top(), rect.width() - l.width() - button.width(),
                  -1);
        button.draw(p, rect.right() + 1 - button.width(), rect.top());
        // The sample text is inset 8 pixels on the left and 22 on the right so it stays clear of
        // the button drawn at the right edge.
        dc.drawText(
            label(), QStringLiteral("Arial"), rect.adjusted(8, 0, -22, 0),
            DT_LEFT | DT_VCENTER | DT_SINGLELINE,
            theme().colourRef(state == 3 ? ThemeColour::ComboTextDisable : ThemeColour::ComboText));
    }
    void scale(QPainter& p, const QRect& rect, int state, int percent)
    {
        const int thumb = metric::scaleThumbWidth;
        // at is the thumb's left edge: 0 percent puts it at rect.left(), 100 percent puts its
        // right edge at rect.right().
        const int at = rect.left() + (rect.width() - thumb) * percent / 100;
        const bool off = state == 3;
        // Filled (coloured) track left of the thumb, the white one to its right.
        pieces(p, QRect(rect.left(), rect.top(), at - rect.left() + thumb / 2, rect.height()),
               off ? 107 : 101, off ? 106 : 100, off ? 106 : 100);
        // The white part starts at the middle of the thumb, so the thumb drawn afterwards covers
        // the seam between the two tracks.
        pieces(p, QRect(at + thumb / 2, rect.top(), rect.right() - at - thumb / 2, rect.height()),
               106, 106, 108);
        // The thumb is drawn last so it lies over both track parts; its slot is 102 + state.
        theme().picture(102 + state).draw(p, at, rect.top());
    }
    void horizontalScroll(QPainter& p, const QRect& rect, int state)
    {
        const int arrows = 18;
        // The track lies between two 18-pixel arrow buttons, one at each end.
        pieces(p, rect.adjusted(arrows, 0, -arrows, 0), 42, 43, 44);
        // Arrow slots step by 4 per state: state 0 uses 48 on the left and 47 on the right, state
        // 1 uses 52 and 51.
        theme().picture(48 + state * 4).draw(p, rect.left(), rect.top());
        theme().picture(47 + state * 4).draw(p, rect.right() + 1 - arrows, rect.top());
        // Left, middle and right thumb slots per state; for states 1 and 2 the numbers run
        // downwards, and each row is passed to pieces in the order written.
        const int thumbSlots[3][3] = {{36, 37, 38}, {65, 64, 63}, {68, 67, 66}};
        // A 60-pixel thumb placed 16 pixels past the left arrow.
        const QRect thumb(rect.left() + arrows + 16, rect.top(), 60, rect.height());
        pieces(p, thumb, thumbSlots[state][0], thumbSlots[state][1], thumbSlots[state][2]);
        const UISkinBitmap& lines = theme().picture(70);
        // The grip lines are centred on the thumb and nudged one pixel right.
        lines.draw(p, thumb.center().x() - lines.width() / 2 + 1,
                   thumb.top() + (thumb.height() - lines.height()) / 2);
    }
    void verticalScroll(QPainter& p, const QRect& rect, int style)
    {
        const int arrows = 18;
        // The track excludes the 18-pixel arrow buttons at the top and bottom.
        const QRect track = rect.adjusted(0, arrows, 0, -arrows);
        // Style 0 and style 1 draw the same layout from two different sets of picture slots.
        if (style == 0) {
            theme().picture(39).draw(p, track.left(), track.top());
            // Top and bottom caps take 4 rows each, so the stretched middle starts 4 below the top
            // and is 8 shorter than the track.
            theme().picture(40).draw(p, track.left(), track.top() + 4, -1, track.height() - 8);
            theme().picture(41).draw(p, track.left(), track.bottom() - 3);
            theme().picture(45).draw(p, rect.left(), rect.top());
            theme().picture(46).draw(p, rect.left(), rect.bottom() + 1 - arrows);
        } else {
            theme().picture(114).draw(p, track.left(), track.top());
            theme().picture(113).draw(p, track.left(), track.top() + 4, -1, track.height() - 8);
            theme().picture(115).draw(p, track.left(), track.bottom() - 3);
            theme().picture(116).draw(p, rect.left(), rect.top());
            theme().picture(117).draw(p, rect.left(), rect.bottom() + 1 - arrows);
        }
        // A 50-pixel thumb 20 pixels below the top of the track, built from a 6-row top cap, a
        // stretched middle and a bottom cap at bottom() - 5.
        const QRect thumb(rect.left(), track.top() + 20, rect.width(), 50);
        theme().picture(35).draw(p, thumb.left(), thumb.top());
        theme().picture(34).draw(p, thumb.left(), thumb.top() + 6, -1, thumb.height() - 12);
        theme().picture(33).draw(p, thumb.left(), thumb.bottom() - 5);
        const UISkinBitmap& lines = theme().picture(69);
        lines.draw(p, thumb.left() + (thumb.width() - lines.width()) / 2,
                   thumb.center().y() - lines.height() / 2 + 1);
    }

    // Icons loaded in the constructor; m_small holds the minus, up and down icons in that order,
    // so m_small[1] is the up arrow.
    std::vector<UIIcon> m_tools, m_canvas, m_commands, m_small;
    UIIcon m_check;
    UISkinBitmap m_tbarLeft, m_tbarMid, m_tabMid, m_separator;
};

} // namespace

// The live controls, each in its states: normal, checked or selected, disabled; hover and
// press follow the mouse. Notifications show in the status bar.
class Controls : public UIWindowApp {
public:
    bool build()
    {
        // A failed frame makes build return false, and main then exits with status 1.
        if (!createFrame(QStringLiteral("Emblemist controls")))
            return false;
        // Makes a menu entry that has no submenu of its own.
        auto leaf = [](const char* text, int command) {
            return UIMenuItem{QLatin1String(text), command, {}};
        };
        std::vector<UIMenuItem> menu = {
            {QStringLiteral("&File"), 0, {leaf("&New", 101), leaf("", 0), leaf("E&xit", 102)}},
            {QStringLiteral("&Edit"), 0, {leaf("&Undo", 201), leaf("&Redo", 202)}},
            {QStringLiteral("&Help"), 0, {leaf("&About", 301)}}};
        add(std::make_unique<UIWindowMenuBar>(1, std::move(menu)),
            {8, 0, 400, metric::menuBarHeight});
        auto tools = std::make_unique<UIWindowToolBar>(2);
        // Each id is the item count at that moment plus 10, so the three icons get 10, 11 and 12.
        for (const char* icon : {"tb_copy.bmp", "tb_paste.bmp", "tb_cut.bmp"})
            tools->addItem(int(tools->items().size()) + 10, QLatin1String(icon));
        tools->addItem(0, QStringLiteral("NULL"), ToolItemKind::Separator);
        // A check-kind item with id 20, added after a separator with id 0.
        tools->addItem(20, QStringLiteral("tb_group.bmp"), ToolItemKind::Check, 1);
        add(std::move(tools), {8, 26, 300, 34});
        auto tabs = std::make_unique<UIWindowTabBar>(3);
        for (const char* tab : {"Logo editor", "Shape editor", "Templates"})
            tabs->addTextItem(int(tabs->items().size()) + 30, QLatin1String(tab));
        add(std::move(tabs), {8, 62, 420, metric::tabBarHeight});

        int y = 100;
        for (int i = 0; i < 3; ++i) {
            const char* labels[] = {"Push", "Toggle", "Disabled"};
            // Ids 40 to 42: only the first has an icon, the second toggles, and the third is added
            // disabled.
            auto button = std::make_unique<UIWindowButton>(
                40 + i, ButtonText{QLatin1String(labels[i])},
                i == 0 ? QStringLiteral("up.bmp") : QString(),
                FontSpec{QStringLiteral("MS Sans Serif"), -11, 700},
                i == 1 ? ButtonKind::Toggle : ButtonKind::Push);
            add(std::move(button), {8 + i * 110, y, 100, metric::pushButtonHeight}, i == 2);
        }
        for (int i = 0; i < 3; ++i) {
            // Ids 50 to 52: the first is left unchecked, the other two checked, and the last is
            // disabled.
            auto box = std::make_unique<UIWindowCheckBox>(
                50 + i, ButtonText{QLatin1String(i == 2 ? "Disabled" : "Check box")},
                rgb(31, 35, 41), rgb(165, 171, 180));
            box->setChecked(i != 0);
            add(std::move(box), {340 + i * 100, y + 4, 96, 20}, i == 2);
        }
        y += 36;
        for (int i = 0; i < 2; ++i) {
            // Ids 60 and 61, each with the same four font names and the first selected; the second
            // is disabled.
            auto combo = std::make_unique<UIComboBox>(60 + i, 120, kComboShrinkToRows);
            for (const char* item : {"Arial", "Courier New", "Times New Roman", "Verdana"})
                combo->items().addString(QLatin1String(item));
            combo->setCurrent(0);
            add(std::move(combo), {8 + i * 130, y, 120, 22}, i == 1);
        }
        for (int i = 0; i < 2; ++i) {
            auto edit = std::make_unique<UIEdit>(70 + i, 0, 64);
            add(std::move(edit), {270 + i * 130, y, 120, 22}, i == 1);
            // The control was moved into add, so it is reached again through m_children.back() to
            // set its text after it has been created.
            static_cast<UIEdit*>(m_children.back().get())->setText(QStringLiteral("Text"));
        }
        y += 34;
        for (int i = 0; i < 3; ++i) {
            // Ids 80 to 82 with range -180 to 180; setValue below gives them -60, 0 and 60, only
            // the middle one has a white track, and the last is disabled.
            auto scale = std::make_unique<UIWindowScaleBar>(80 + i, -180, 180);
            scale->setWhiteTrack(i == 1);
            add(std::move(scale), {8 + i * 130, y, 120, metric::scaleBarHeight}, i == 2);
            static_cast<UIWindowScaleBar*>(m_children.back().get())->setValue(i * 60 - 60);
        }
        auto plus = std::make_unique<UIWindowScaleBarPlus>(83, -180, 180);
        add(std::move(plus), {8, y + 28, 200, 22});
        // Together with the next line this leaves 60 pixels for the scale bar row and the wider
        // scale bar placed 28 below it.
        y += 28;
        y += 32;
        auto link =
            std::make_unique<UIWindowLink>(90, ButtonText{QStringLiteral("A link")},
                                           rgb(47, 111, 222), rgb(20, 60, 140), rgb(247, 248, 250));
        add(std::move(link), {8, y, 100, 18});
        // All four spins share id 91 and take x from the child count before each add; with every
        // earlier create succeeded that count is 18, so up, down, left and right land at x 164,
        // 186, 120 and 142.
        for (const char* direction : {"up", "down", "left", "right"}) {
            add(std::make_unique<UIWindowSpin>(91, SpinOrientation::Vertical, 0,
                                               UIWindowSpin::arrowSlots(direction)),
                {120 + int(m_children.size() % 4) * 22, y, 18, 18});
        }
        add(std::make_unique<UIStatic>(92, QStringLiteral("A label"), rgb(31, 35, 41),
                                       rgb(165, 171, 180)),
            {230, y, 80, 18});
        // A second static with no text, given only its two colours.
        add(std::make_unique<UIStatic>(93, rgb(178, 184, 192), rgb(255, 255, 255)),
            {320, y, 200, 18});
        y += 28;

        auto strings = std::make_unique<UIWindowListBoxStringClient>();
        // The raw pointer is taken before ownership moves into the list box, so rows can be added
        // once the box exists.
        UIWindowListBoxStringClient* rows = strings.get();
        add(std::make_unique<UIWindowListBox>(100, std::move(strings)), {8, y, 160, 120});
        for (int i = 0; i < 12; ++i)
            rows->addString(QStringLiteral("Row %1").arg(i), -1, i == 2);
        auto disabledRows = std::make_unique<UIWindowListBoxStringClient>();
        UIWindowListBoxStringClient* quiet = disabledRows.get();
        // The second list box is disabled, and only its Disabled 1 row gets true as the third
        // argument.
        add(std::make_unique<UIWindowListBox>(101, std::move(disabledRows)), {176, y, 120, 120},
            true);
        for (int i = 0; i < 4; ++i)
            quiet->addString(QStringLiteral("Disabled %1").arg(i), -1, i == 1);
        add(std::make_unique<UIWindowScrollBar>(102, Orientation::Vertical, 5),
            {304, y, metric::verticalScrollBarWidth, 120});
        // Both scroll bars get the same setRange(100, 30) after creation, reached through
        // m_children.back().
        static_cast<UIWindowScrollBar*>(m_children.back().get())->setRange(100, 30);
        add(std::make_unique<UIWindowScrollBar>(103, Orientation::Horizontal, 5),
            {330, y, 200, metric::horizontalScrollBarHeight});
        static_cast<UIWindowScrollBar*>(m_children.back().get())->setRange(100, 30);

        auto side = std::make_unique<UIWindowSideBar>(104);
        UIWindowSideBar* sideBar = side.get();
        add(std::move(side), {540, 100, 180, 250});
        for (int i = 0; i < 4; ++i) {
            // The pages are owned here rather than by the side bar, which only gets raw pointers;
            // see the ordering note on m_pages.
            m_pages.push_back(std::make_unique<UIWindowSideBarClient>());
            sideBar->addPage(i, QStringLiteral("Page %1").arg(i + 1), m_pages.back().get());
        }
        auto status = std::make_unique<UIWindowStatusBar>(105);
        status->addTextItem(1, QStringLiteral("Ready"), 400);
        // Kept so onCommand can write into the status bar after ownership moves to m_children.
        m_status = status.get();
        add(std::move(status), {8, 400, 600, 22});
        return true;
    }

protected:
    UIResult onCommand(const UIMessage& m) override
    {
        // Low word of wParam is the control id, high word the notification code, and lParam the
        // value, so each control's notification shows as one line.
        if (m_status)
            m_status->setItemText(1, QStringLiteral("Control %1, code %2, value %3")
                                         .arg(loWord(m.wParam))
                                         .arg(hiWord(m.wParam))
                                         .arg(m.lParam));
        return 0;
    }

private:
    // A control whose create fails is dropped and freed when the unique_ptr goes out of scope;
    // only created controls are positioned, optionally disabled and kept.
    void add(std::unique_ptr<UIWindow> control, QRect where, bool disabled = false)
    {
        if (!control->create(this, QString()))
            return;
        control->moveWindow(where.x(), where.y(), where.width(), where.height());
        if (disabled)
            control->disableWindow();
        m_children.push_back(std::move(control));
    }

    std::vector<std::unique_ptr<UIWindow>> m_children;
    // After the side bar: the pages are its Qt children and must go before it does.
    std::vector<std::unique_ptr<UIWindowSideBarClient>> m_pages;
    // Null until build adds the status bar; onCommand checks it before writing.
    UIWindowStatusBar* m_status = nullptr;
};

namespace {

// name becomes part of the grab file name, as FILE-base-name.png.
struct ShownDialog {
    QString name;
    std::unique_ptr<shell::DialogFrame> dialog;
};

// Every document dialog, opened without a modal loop so they can be looked at side by side.
std::vector<ShownDialog> openDialogs()
{
    using namespace shell;
    std::vector<ShownDialog> shown;
    shown.push_back({QStringLiteral("canvas-new"),
                     std::make_unique<CanvasDialog>(CanvasDialogMode::NewLogo, defaultCanvasSetup(),
                                                    CanvasDisplay{})});
    CanvasSetup coloured = defaultCanvasSetup();
    coloured.background = int(CanvasBackground::Colour);
    coloured.colour = 0x3C8CF0; // orange, as 0x00BBGGRR
    coloured.gridVisible = 1;
    coloured.snap = 1;
    shown.push_back({QStringLiteral("canvas-edit"),
                     std::make_unique<CanvasDialog>(CanvasDialogMode::Edit, coloured,
                                                    CanvasDisplay{true, false})});
    shown.push_back(
        {QStringLiteral("export"),
         std::make_unique<ExportDialog>(QStringLiteral("/logos/Bakery.qzl"), QSize(1200, 800))});
    for (int resource : {NoteDialog::kFullScreenResource, NoteDialog::kSavedShapeResource,
                         NoteDialog::kShapeSavedResource})
        shown.push_back(
            {QStringLiteral("note-%1").arg(resource), std::make_unique<NoteDialog>(resource)});
    shown.push_back({QStringLiteral("about"), std::make_unique<AboutBox>()});
    // Resource ids in the same order as shown, matched by index i below; adding or reordering a
    // dialog above needs the same change here.
    const int resources[] = {CanvasDialog::kNewResource,
                             CanvasDialog::kEditResource,
                             ExportDialog::kResource,
                             NoteDialog::kFullScreenResource,
                             NoteDialog::kSavedShapeResource,
                             NoteDialog::kShapeSavedResource,
                             AboutBox::kResource};
    int x = 40;
    for (size_t i = 0; i < shown.size(); ++i) {
        DialogFrame& dialog = *shown[i].dialog;
        // Opened with no parent; a dialog that fails to open is left out of the layout but stays
        // in the vector.
        if (!dialog.open(nullptr, resources[i]))
            continue;
        // Each dialog moves 40 pixels right of the last, and the y alternates between 40 and 70 so
        // their title bars don't line up.
        dialog.move(x, 40 + int(i % 2) * 30);
        dialog.showWindow();
        x += 40;
    }
    // The caller keeps the returned vector alive, because destroying an entry destroys its dialog.
    return shown;
}

} // namespace

// The colour buttons with their pop-up, the font chooser and the browser window, live.
class Pickers : public UIWindowApp {
public:
    // Control ids; kFill + i in build gives 201, 202 and 203, which must stay equal to kFill,
    // kOutline and kDisabledColour.
    enum : int {
        kFill = 201,
        kOutline = 202,
        kDisabledColour = 203,
        kFont = 210,
        kBack = 211,
        kForward = 212,
        kStop = 213,
        kRefresh = 214,
        kHome = 215,
        kBrowser = 220,
        kStatus = 230,
    };

    bool build()
    {
        if (!createFrame(QStringLiteral("Emblemist colours, fonts and browser")))
            return false;
        const int top = 8;
        const ColourRef colours[] = {rgb(220, 40, 40), rgb(0, 0, 0), rgb(61, 128, 223)};
        for (int i = 0; i < 3; ++i) {
            auto button = std::make_unique<UIColorButton>(kFill + i);
            UIColorButton* raw = button.get();
            // The third colour button is disabled; colours are set after creation through the raw
            // pointer kept beforehand.
            add(std::move(button), {8 + i * 160, top, 150, 22}, i == 2);
            raw->setColour(colours[i]);
            m_colourButtons.push_back(raw);
        }
        add(std::make_unique<UIWindowButton>(kFont, ButtonText{QStringLiteral("Font...")}),
            {500, top - 2, 100, metric::pushButtonHeight});
        // The font button is read back from m_children because it was moved into add; onCommand
        // uses it to place the font window.
        m_fontButton = static_cast<UIWindowButton*>(m_children.back().get());
        const struct {
            int id;
            int text;
            const char* icon;
        } navigation[] = {{kBack, 1010, "ie_back.bmp"},
                          {kForward, 1011, "ie_forward.bmp"},
                          {kStop, 1013, "ie_stop.bmp"},
                          {kRefresh, 1012, "ie_refresh.bmp"},
                          {kHome, 1014, "ie_home.bmp"}};
        // Five buttons 112 apart; the first two (back and forward) start disabled, which onCommand
        // later changes when the browser reports its states.
        for (int i = 0; i < 5; ++i) {
            add(std::make_unique<UIWindowButton>(navigation[i].id,
                                                 ButtonText{{}, navigation[i].text},
                                                 QLatin1String(navigation[i].icon)),
                {8 + i * 112, top + 34, 104, metric::pushButtonHeight}, i < 2);
        }
        auto browser = std::make_unique<UIIExplorer>(kBrowser);
        m_browser = browser.get();
        add(std::move(browser), {8, top + 68, 600, 300});
        auto status = std::make_unique<UIWindowStatusBar>(kStatus);
        status->addTextItem(1, QStringLiteral("Ready"), 600);
        m_status = status.get();
        add(std::move(status), {8, top + 376, 600, 22});
        // The first page is loaded only once the browser has been created and stored in m_browser.
        home();
        return true;
    }

    // i must be 0 to 2, the three buttons pushed in build.
    [[nodiscard]] UIColorButton& colourButton(int i) { return *m_colourButtons[size_t(i)]; }
    [[nodiscard]] UIIExplorer& browser() { return *m_browser; }

protected:
    // The base class handles the size first; the browser and status bar are then stretched to the
    // new client area, and only once build has stored both pointers.
    UIResult onSize(const UIMessage& m) override
    {
        UIWindowApp::onSize(m);
        const QRect c = clientRect();
        if (m_browser && m_status) {
            // If the client area is 600 by 400, the browser becomes 584 by 290 at y 76 and the
            // status bar sits at y 370, 584 wide.
            m_browser->moveWindow(8, 76, c.width() - 16, c.height() - 76 - 34);
            m_status->moveWindow(8, c.height() - 30, c.width() - 16, 22);
        }
        return 0;
    }
    UIResult onCommand(const UIMessage& m) override
    {
        const int id = loWord(m.wParam);
        switch (id) {
        // Only the two enabled colour buttons are reported; kDisabledColour falls through to
        // default.
        case kFill:
        case kOutline:
            say(QStringLiteral("Colour button %1: code %2, colour %3")
                    .arg(id)
                    .arg(hiWord(m.wParam))
                    .arg(colourNumbersText(ColourRef(m.lParam), nullptr)));
            break;
        case kFont: {
            // The font window opens 520 by 420 just below the button, in global coordinates.
            const QRect below(m_fontButton->mapToGlobal(QPoint(0, m_fontButton->height())),
                              QSize(520, 420));
            const QString sample = QStringLiteral("Emblemist");
            // The previous choice is passed back in, or null on the first use, so the window can
            // start from it.
            const auto chosen = chooseFont(this, below, m_font ? &*m_font : nullptr, &sample);
            if (chosen) {
                m_font = chosen;
                say(QStringLiteral("Font: %1, height %2, weight %3%4")
                        .arg(chosen->faceName)
                        .arg(chosen->height)
                        .arg(chosen->weight)
                        .arg(chosen->italic ? QStringLiteral(", italic") : QString()));
            } else {
                say(QStringLiteral("Font: cancelled"));
            }
            break;
        }
        case kBack:
            m_browser->back();
            break;
        case kForward:
            m_browser->forward();
            break;
        case kStop:
            m_browser->stop();
            break;
        case kRefresh:
            m_browser->refresh();
            break;
        case kHome:
            home();
            break;
        case kBrowser: {
            // The low 16 bits are the notification code and the high 16 the value; the unsigned
            // shift keeps a high bit from sign-extending.
            const int code = m.lParam & 0xFFFF;
            const int value = std::uint32_t(m.lParam) >> 16;
            if (code == kBrowserBackState || code == kBrowserForwardState) {
                // Indices 4 and 5 are the back and forward buttons, since build adds three colour
                // buttons and the font button before them.
                UIWindow* button = m_children[code == kBrowserBackState ? 4 : 5].get();
                if (value)
                    button->enableWindow();
                else
                    button->disableWindow();
            }
            say(QStringLiteral("Browser: code %1, value %2").arg(code).arg(value));
            break;
        }
        default:
            break;
        }
        return 0;
    }

private:
    // Loads index.htm from the program's help folder; called once from build and again for the
    // home button.
    void home() { m_browser->navigate(platform::helpFile(QStringLiteral("index.htm"))); }
    void say(const QString& text)
    {
        if (m_status)
            m_status->setItemText(1, text);
    }
    // Same as Controls::add: a failed create drops the control, so later indices into m_children
    // assume every create succeeded.
    void add(std::unique_ptr<UIWindow> control, QRect where, bool disabled = false)
    {
        if (!control->create(this, QString()))
            return;
        control->moveWindow(where.x(), where.y(), where.width(), where.height());
        if (disabled)
            control->disableWindow();
        m_children.push_back(std::move(control));
    }

    std::vector<std::unique_ptr<UIWindow>> m_children;
    std::vector<UIColorButton*> m_colourButtons;
    UIWindowButton* m_fontButton = nullptr;
    UIIExplorer* m_browser = nullptr;
    UIWindowStatusBar* m_status = nullptr;
    std::optional<UIFontDescription> m_font;
};

// The program's private fonts, as the designer registers them at start-up.
void addPrivateFonts()
{
    // With no data folder, value_or gives an empty path, and QDir treats that as the current
    // directory.
    const QDir fonts(platform::dataFolder(9).value_or(QString()));
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

int main(int argc, char** argv)
{
    QString grabFile;
    bool dialogs = false;
    // --dialogs is a plain flag and may appear anywhere among the arguments.
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--dialogs")
            dialogs = true;
    // --scale and --grab take the next argument, so the loop stops one short of the end; the scale
    // must be set before QApplication is created for Qt to use it.
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--scale")
            qputenv("QT_SCALE_FACTOR", argv[i + 1]);
        if (QByteArray(argv[i]) == "--grab")
            grabFile = QString::fromLocal8Bit(argv[i + 1]);
    }
    QApplication app(argc, argv);
    // The theme is loaded before any window is built and released after the event loop ends.
    theme().load(1);
    addPrivateFonts();
    loadPalettes(true);
    // The gallery needs only a frame, since it paints everything itself; a failed frame ends the
    // program with status 1.
    Gallery gallery;
    if (!gallery.createFrame(QStringLiteral("Emblemist toolkit gallery")))
        return 1;
    Controls controls;
    if (!controls.build())
        return 1;
    // The two extra windows get setQuitOnDestroy(false); the gallery keeps the default unless grab
    // mode also sets it.
    controls.setQuitOnDestroy(false);
    controls.moveWindow(60, 60, 760, 470);
    std::vector<ShownDialog> shown;
    // Dialogs are opened only with --dialogs; shown keeps them alive until main returns.
    if (dialogs)
        shown = openDialogs();
    Pickers pickers;
    if (!pickers.build())
        return 1;
    pickers.setQuitOnDestroy(false);
    pickers.moveWindow(120, 120, 640, 480);
    if (!grabFile.isEmpty()) {
        gallery.setQuitOnDestroy(false);
        // In grab mode the gallery is given a fixed 900 by 760 size so every picture has the same
        // dimensions.
        gallery.moveWindow(0, 0, 900, 760);
        // The single shot fires once the event loop has run for 300 ms; it grabs every window,
        // then ends the loop with 0 if all saves succeeded, otherwise 1.
        QTimer::singleShot(300, &gallery, [&] {
            // Everything before the last dot is kept: for shot.png this gives shot-controls.png,
            // and the base shot also names the pickers, popup, font and dialog files.
            const QString controlsFile =
                grabFile.left(grabFile.lastIndexOf(u'.')) + QStringLiteral("-controls.png");
            const QString base = grabFile.left(grabFile.lastIndexOf(u'.'));
            // The && chain stops at the first failed save, so later windows in it are not grabbed.
            bool saved = gallery.grab().save(grabFile) && controls.grab().save(controlsFile) &&
                         pickers.grab().save(base + QStringLiteral("-pickers.png"));
            // The colour pop-up as it drops down, and the font window, shown without their loops.
            UIColorButton& button = pickers.colourButton(0);
            UIPalettePopup& popup = button.popup();
            // The pop-up is filled with the button's current colour, placed at the origin at its
            // standard size, grabbed and hidden again.
            popup.showPalette(0, button.colour());
            popup.moveWindow(0, 0, UIColorButton::kPopupWidth, UIColorButton::kPopupHeight);
            popup.showWindow();
            saved = saved && popup.grab().save(base + QStringLiteral("-popup.png"));
            popup.hideWindow();
            // A bold sample state for the font window, which is built directly here instead of
            // through chooseFont.
            FontChooserState state;
            state.result.faceName = QStringLiteral("Arial");
            state.result.weight = 700;
            state.sampleText = QStringLiteral("Emblemist");
            UIFontWindow fonts(state);
            // A parentless pop-up; if it cannot be created the font picture is skipped without
            // changing saved.
            if (fonts.create(nullptr, QString(), WS_POPUP)) {
                fonts.moveWindow(0, 0, 520, 420);
                fonts.showWindow();
                saved = saved && fonts.grab().save(base + QStringLiteral("-font.png"));
                // The window is destroyed before the lambda returns, since the local object goes
                // away with it.
                fonts.destroyWindow();
            }
            for (const ShownDialog& d : shown)
                saved = d.dialog->grab().save(base + u'-' + d.name + QStringLiteral(".png")) &&
                        saved;
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    const int result = app.exec();
    // Releases the theme only after the event loop has ended, matching the load before any window
    // was built.
    theme().release();
    return result;
}
