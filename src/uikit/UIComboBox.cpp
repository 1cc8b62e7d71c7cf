/*
 * Implements a skinned button that drops a string list as a separate top-level pop-up under
 * itself. dropDown places the list with comboListRect, takes the process-wide pop-up lock and runs
 * a private UIPopupLoop until closeList ends it. closeList is reached from the list's command or
 * from Enter in listKey. The choice waits in m_choice and is applied and reported after the loop
 * returns.
 */
#include "UIComboBox.h"

#include "UIFocusReturn.h"
#include "UIPopupLoop.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace ui {

QRect comboListRect(const QRect& combo, int width, int height, std::uint32_t flags, int rows,
                    int rowHeight, const QRect& desktop)
{
    // Shrinking fits the list to its rows plus half a row, e.g. 3 rows of 16 give 56 < 200; when
    // they don't fit, whole-row mode rounds down: 20 rows of 16 in 200 give 198 / 16 * 16 + 2 =
    // 194.
    if (flags & kComboShrinkToRows && rowHeight > 0) {
        const int fitted = rows * rowHeight + rowHeight / 2;
        if (fitted < height)
            height = fitted;
        else if (flags & kComboWholeRows)
            height = std::max(0, height - 2) / rowHeight * rowHeight + 2;
    }
    QRect r(combo.left(), combo.bottom(), width > 0 ? width : combo.width(), height);
    // Right and bottom are pulled in first, then left and top, so a list larger than the desktop
    // keeps its top-left corner on screen.
    if (r.right() > desktop.right())
        r.moveRight(desktop.right());
    if (r.bottom() > desktop.bottom())
        r.moveBottom(desktop.bottom());
    if (r.left() < desktop.left())
        r.moveLeft(desktop.left());
    if (r.top() < desktop.top())
        r.moveTop(desktop.top());
    return r;
}

UIComboBox::UIComboBox(int controlId, int listHeight, std::uint32_t flags, int listWidth,
                       const char* className)
    : UIWindowButton(controlId, className, 0, {}, {},
                     FontSpec{QStringLiteral("MS Sans Serif"), -11, 400}, ButtonKind::Push),
      m_listHeight(listHeight), m_flags(flags), m_listWidth(listWidth)
{
    auto items = std::make_unique<UIWindowListBoxStringClient>(flags & kListSorted);
    m_items = items.get();
    m_list = std::make_unique<UIWindowListBox>(kListId, std::move(items));
    setTakesFocus(false);
}

UIComboBox::~UIComboBox()
{
    if (m_loop)
        m_loop->end();
}

UIResult UIComboBox::onCreate(const UIMessage& m)
{
    UIWindowButton::onCreate(m);
    // The list is a top-level pop-up without a parent, so its notifications are redirected to this
    // combo box.
    if (!m_list->create(nullptr, QString(), WS_POPUP))
        return -1;
    m_list->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_list->setNotifyWindow(this);
    return 0;
}

UIResult UIComboBox::onDestroy(const UIMessage&)
{
    closeList(-1);
    m_list->destroyWindow();
    return 0;
}

void UIComboBox::setCurrent(int index)
{
    // An out-of-range index clears the choice, and paint then shows the window text instead.
    m_current = index >= 0 && index < m_items->count() ? index : -1;
    refresh();
}

void UIComboBox::clicked()
{
    dropDown();
}

bool UIComboBox::dropDown()
{
    if (m_loop || !exists())
        return false;
    // Refused while any other drop-down in the process holds the lock; the lock is released when
    // this call returns.
    UIPopupLock lock(this);
    if (!lock.owned())
        return false;
    const UIFocusReturn focus;

    const QRect combo(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect place =
        comboListRect(combo, m_listWidth, m_listHeight, m_flags, m_items->count(),
                      m_items->rowHeight(), screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    m_list->moveWindow(place.x(), place.y(), place.width(), place.height());
    m_items->setSelected(m_current);
    attachPopup(*m_list, *this);
    m_list->showWindow();
    m_list->refreshRows();
    // The list opens on the current choice, however far down a long list it is.
    m_list->scrollToItem(m_current);

    // Reset so that a loop ended without a choice reports nothing afterwards.
    m_choice = -1;
    QPointer<UIComboBox> self(this);
    UIPopupLoop loop(m_list.get());
    // The handler checks the QPointer, so keys arriving after the combo box is gone are passed on.
    loop.keyHandler = [self](QKeyEvent& key) { return self && self->listKey(key); };
    m_loop = &loop;
    loop.run(this);
    // The combo box may have been destroyed while the loop ran; then nothing is left to do.
    if (!self)
        return true;
    m_loop = nullptr;
    m_list->hideWindow();
    if (m_choice >= 0) {
        m_current = m_choice;
        refresh();
        notify(0, m_choice);
    }
    return true;
}

void UIComboBox::closeList(int choice)
{
    if (!m_loop)
        return;
    // Stored before ending the loop, because dropDown reads it only after run returns.
    m_choice = choice;
    m_loop->end();
}

UIResult UIComboBox::onCommand(const UIMessage& m)
{
    // The list's command carries the picked item in lParam and closes the list with it.
    if (loWord(m.wParam) == kListId)
        closeList(m.lParam);
    return 0;
}

bool UIComboBox::listKey(QKeyEvent& key)
{
    const int rows = m_items->count();
    if (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up) {
        const int step = key.key() == Qt::Key_Down ? 1 : -1;
        m_items->setSelected(std::clamp(m_items->selected() + step, 0, rows - 1));
        return true;
    }
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        closeList(m_items->selected());
        return true;
    }
    return false;
}

void drawComboSkin(QPainter& p, const QRect& r, ButtonLook look)
{
    // Looks map to the numbered skin files, e.g. Pressed picks combo_mid_3.bmp.
    const int state = look == ButtonLook::Disabled  ? 4
                      : look == ButtonLook::Normal  ? 1
                      : look == ButtonLook::Pressed ? 3
                                                    : 2;
    auto slot = [state](const char* piece) {
        return skinSlot(
            QStringLiteral("%1_%2.bmp").arg(QLatin1String(piece)).arg(state).toLatin1());
    };
    const int left = slot("combo_left");
    const int mid = slot("combo_mid");
    const int button = slot("combo_button_right");
    drawSkin(p, left, r.x(), r.y(), -1, r.height());
    // The middle tile runs from 3 px in to 20 px short of the right edge, only when that leaves
    // more than 3 px.
    if (r.width() - 20 > 3)
        drawSkin(p, mid, r.x() + 3, r.y(), r.width() - 20 - 3, r.height());
    drawSkin(p, button, r.x() + r.width() - skinWidth(button), r.y(), -1, r.height());
}

void UIComboBox::paint(UIPaintDC& dc)
{
    const ButtonLook current = look();
    const QRect r = clientRect();
    drawComboSkin(*dc.painter(), r, current);
    dc.selectFont(buttonFont());
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(theme().colourRef(
        current == ButtonLook::Disabled ? ThemeColour::ComboTextDisable : ThemeColour::ComboText));
    const QString text = m_current >= 0 ? m_items->string(m_current) : this->text();
    // The insets keep the text clear of the left cap and of the drop-down button.
    dc.drawText(text, r.adjusted(6, 0, -22, 0),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

} // namespace ui
