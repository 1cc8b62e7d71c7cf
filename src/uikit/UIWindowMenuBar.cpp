/*
 * A row of menu titles that opens Qt popup menus built from UIMenuItem data. Titles are laid out
 * left to right from their text widths. A mouse press, or Alt plus an access key, calls openMenu,
 * which runs each popup modally. Through a 30-millisecond track timer it closes the popup and
 * opens the neighbour when the cursor slides onto another title. Chosen commands are posted to the
 * notify target as WM_COMMAND, and m_hot, m_open and m_keyboard decide how paint lights the
 * titles.
 */
#include "UIWindowMenuBar.h"

#include "UIKeys.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace ui {

namespace {

QString withoutAmpersand(QString text)
{
    // Every "&" is removed, so widths are measured on the text as shown.
    return text.remove(u'&');
}

} // namespace

UIWindowMenuBar::UIWindowMenuBar(int controlId, std::vector<UIMenuItem> menu)
    : UIControl(controlId, "UIWindowMenuBar"),
      m_font(makeFont(FontSpec{QStringLiteral("MS Sans Serif"), -11, 700}))
{
    setBackgroundMode(true);
    setMenu(std::move(menu));
}

UIWindowMenuBar::~UIWindowMenuBar() = default;

void UIWindowMenuBar::setMenu(std::vector<UIMenuItem> menu)
{
    // Titles past kMaximumTitles are dropped, and each title's text is cut to 254 characters.
    if (int(menu.size()) > kMaximumTitles)
        menu.resize(kMaximumTitles);
    for (UIMenuItem& title : menu)
        title.text = title.text.left(254);
    m_titles = std::move(menu);
    // The old hot index may not exist in the new menu.
    m_hot = -1;
    refresh();
}

QRect UIWindowMenuBar::titleRect(int index) const
{
    const QFontMetrics metrics(m_font);
    int x = 1;
    // Each call sums the widths of all earlier titles, each title being its text width plus 18.
    // With widths 30 and 40, title 1 starts at 49 and is 58 wide.
    for (int i = 0; i < index; ++i)
        x += metrics.horizontalAdvance(withoutAmpersand(m_titles[size_t(i)].text)) + 18;
    const int width =
        metrics.horizontalAdvance(withoutAmpersand(m_titles[size_t(index)].text)) + 18;
    const int height = metrics.height() + 6;
    // The height is the font's height plus 6, centred in the bar.
    return QRect(x, (clientRect().height() - height) / 2, width, height);
}

int UIWindowMenuBar::titleAt(QPoint point) const
{
    for (int i = 0; i < titleCount(); ++i) {
        if (titleRect(i).contains(point))
            return i;
    }
    return -1;
}

QChar UIWindowMenuBar::accessKey(int index) const
{
    const QString& text = m_titles[size_t(index)].text;
    const qsizetype at = text.indexOf(u'&');
    // Only the first "&" counts; a trailing "&" gives no key.
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
}

bool UIWindowMenuBar::handleKey(const UIMessage& m)
{
    const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    if (down && m.wParam == VK_MENU) {
        // Each new Alt press flips the underlined access-key mode; holding Alt down does not flip
        // it again.
        if (!(m.lParam & (1 << 30))) { // not an auto-repeat
            m_keyboard = !m_keyboard;
            refresh();
        }
        return true;
    }
    // Releasing Alt is consumed as well and only repaints.
    if (m.message == WM_SYSKEYUP && m.wParam == VK_MENU) {
        refresh();
        return true;
    }
    if (m.message == WM_SYSKEYDOWN) {
        for (int i = 0; i < titleCount(); ++i) {
            // The key is compared with wParam, which for letter keys is the upper-case character.
            if (!accessKey(i).isNull() && accessKey(i).unicode() == m.wParam) {
                // Opening by key drops the underline mode; openMenu returns only after the menu
                // closes.
                m_keyboard = false;
                openMenu(i);
                return true;
            }
        }
    }
    return false;
}

void UIWindowMenuBar::buildMenu(QMenu& menu, const std::vector<UIMenuItem>& items)
{
    for (const UIMenuItem& item : items) {
        if (!item.items.empty()) {
            // Entries with children become sub-menus whatever their text.
            buildMenu(*menu.addMenu(item.text), item.items);
        } else if (item.text.isEmpty()) {
            menu.addSeparator();
        } else {
            const int command = item.command;
            QAction* action = menu.addAction(item.text);
            action->setData(command);
            // The command is captured by value for the action, which lives only as long as the
            // menu built for one showing.
            QObject::connect(action, &QAction::triggered, this, [this, command] {
                // Nothing is posted without a notify target.
                if (UIWindow* parent = notifyTarget())
                    postTo(parent,
                           UIMessage{{},
                                     WM_COMMAND,
                                     makeWParam(std::uint32_t(controlId()), std::uint32_t(command)),
                                     0});
            });
        }
    }
}

void UIWindowMenuBar::openMenu(int index)
{
    UIPopupLock lock(this);
    // Nothing opens while another popup holds the lock or this bar already shows a menu.
    if (!lock.owned() || m_menu)
        return;
    // The bar can be destroyed while exec runs, so this guard is checked before members are
    // touched again.
    QPointer<UIWindowMenuBar> self(this);
    // Each pass shows one title's menu; the loop goes on only when onTimer chose another title
    // through m_switchTo.
    while (index >= 0 && index < titleCount()) {
        // A fresh menu is made for each pass and destroyed at its end, so m_menu is cleared
        // afterwards.
        QMenu menu;
        buildMenu(menu, m_titles[size_t(index)].items);
        if (m_update)
            m_update(menu, index);
        m_menu = &menu;
        m_open = index;
        m_switchTo = -1;
        refresh();
        // The cursor is polled every 30 ms while the menu runs.
        setTimer(kTrackTimer, 30);
        const QRect title = titleRect(index);
        // The menu is shown 4 pixels below the title's bottom edge; exec returns when the menu
        // closes.
        menu.exec(mapToGlobal(QPoint(title.left(), title.bottom() + 1 + 4)));
        if (!self)
            return;
        killWindowTimer(kTrackTimer);
        m_menu = nullptr;
        index = m_switchTo;
    }
    // No title stays lit once the last menu closes.
    m_open = -1;
    refresh();
}

UIResult UIWindowMenuBar::onLButtonDown(const UIMessage& m)
{
    const int index = titleAt(pointOf(m));
    if (index >= 0)
        openMenu(index);
    return 0;
}

UIResult UIWindowMenuBar::onMouseMove(const UIMessage& m)
{
    // This starts the hover that onTimer ends once the cursor has left.
    startHover(200);
    const int index = titleAt(pointOf(m));
    if (index != m_hot) {
        m_hot = index;
        refresh();
    }
    return 0;
}

UIResult UIWindowMenuBar::onTimer(const UIMessage& m)
{
    if (m.wParam == kTrackTimer && m_menu) {
        // The cursor moved onto another title while a menu is open: open that one instead.
        const int index = titleAt(mapFromGlobal(QCursor::pos()));
        // Only a different title switches; staying on the open title does nothing.
        if (index >= 0 && index != m_open) {
            m_switchTo = index;
            m_menu->close();
        }
    } else if (m.wParam == kHoverTimer && !m_menu && !cursorInside()) {
        stopHover();
        if (m_hot != -1) {
            m_hot = -1;
            refresh();
        }
    }
    return 0;
}

void UIWindowMenuBar::paint(UIPaintDC& dc)
{
    const UITheme& t = theme();
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    for (int i = 0; i < titleCount(); ++i) {
        const QRect r = titleRect(i);
        // The open title is lit; the hot one is lit only while no menu is open.
        const bool lit = i == m_open || (i == m_hot && m_open < 0);
        if (lit)
            drawSteppedGradient(dc, r, t.colourRef(ThemeColour::HiglightMenuTitle1),
                                t.colourRef(ThemeColour::HiglightMenuTitle2),
                                GradientDirection::TopToBottom);
        dc.setTextColour(
            t.colourRef(lit ? ThemeColour::HiglightMenuTitleText : ThemeColour::MenuTitleText));
        // The access keys are underlined only while the keyboard highlight is on.
        QString text = m_titles[size_t(i)].text;
        if (!m_keyboard)
            text = withoutAmpersand(text);
        // With the keyboard highlight on, the "&" stays and drawText underlines the next
        // character; otherwise the "&" is removed and prefix handling is turned off.
        dc.drawText(text, r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | (m_keyboard ? 0 : DT_NOPREFIX));
    }
}

} // namespace ui
