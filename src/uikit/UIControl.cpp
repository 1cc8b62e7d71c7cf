/*
 * Holds what the controls share: skin lookups through the theme, repaints, notifications and the
 * hover timer, plus the process-wide single pop-up lock. The lock keeps its holder in a static
 * QPointer, so a destroyed holder frees it by itself.
 */
#include "UIControl.h"

#include <QApplication>
#include <QEvent>

namespace ui {

int skinSlot(const char* fileName)
{
    const QLatin1String wanted(fileName);
    // Linear search over slots 1 to kSkinBitmapCount, leaving 0 as the not-found answer.
    for (int slot = 1; slot <= kSkinBitmapCount; ++slot) {
        if (wanted == QLatin1String(UITheme::skinFileName(slot)))
            return slot;
    }
    return 0;
}

bool drawSkin(QPainter& painter, int slot, int x, int y, int width, int height)
{
    return theme().picture(slot).draw(painter, x, y, width, height);
}

int skinWidth(int slot)
{
    return theme().picture(slot).width();
}

int skinHeight(int slot)
{
    return theme().picture(slot).height();
}

UIControl::UIControl(int controlId, const char* className, std::uint32_t classStyle)
    : UIWindow(controlId), m_className(className), m_classStyle(classStyle)
{
}

bool UIControl::prepareClass(UIWindowClass& windowClass)
{
    windowClass.name = QString::fromLatin1(m_className);
    if (m_classStyle)
        windowClass.style = m_classStyle;
    return true;
}

bool UIControl::prepareCreate(QString&, std::uint32_t& style, QRect&)
{
    style = kControlChildStyle;
    return true;
}

void UIControl::refresh()
{
    if (!exists())
        return;
    // Capture is switched off only around this invalidate and immediate update, then turned back
    // on.
    setCaptureOnErase(false);
    invalidate(QRect(), true);
    updateWindow();
    setCaptureOnErase(true);
}

void UIControl::notify(std::uint32_t code, std::int32_t value)
{
    if (UIWindow* target = notifyTarget())
        sendTo(target,
               UIMessage{{}, WM_COMMAND, makeWParam(std::uint32_t(controlId()), code), value});
}

UIWindow* UIControl::notifyTarget() const
{
    // A redirect window that was set and is still alive wins; otherwise the parent.
    return m_notifyWindow ? m_notifyWindow.data() : parentWindow();
}

namespace {

QPointer<UIWindow>& popupHolder()
{
    static QPointer<UIWindow> holder;
    return holder;
}

} // namespace

UIPopupLock::UIPopupLock(UIWindow* popup)
{
    // Refused while another window holds the lock; m_owned stays false, so the destructor leaves
    // the holder alone.
    if (popupHolder())
        return;
    popupHolder() = popup;
    m_owned = true;
}

UIPopupLock::~UIPopupLock()
{
    if (m_owned)
        popupHolder() = nullptr;
}

UIWindow* UIPopupLock::holder()
{
    return popupHolder();
}

void UIControl::startHover(int period)
{
    if (!hasTimer(kHoverTimer))
        setTimer(kHoverTimer, period);
}

bool UIControl::cursorInside() const
{
    // Below a modal dialog the pointer is over the dialog, whatever lies under it.
    if (const QWidget* modal = QApplication::activeModalWidget()) {
        // Walks up the parents: a control outside the modal widget's tree never counts as under
        // the pointer.
        const QWidget* inside = this;
        while (inside && inside != modal)
            inside = inside->parentWidget();
        if (!inside)
            return false;
    }
    return isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void UIControl::changeEvent(QEvent* event)
{
    // A change of enabled state repaints at once so the disabled look shows.
    if (event->type() == QEvent::EnabledChange)
        refresh();
    UIWindow::changeEvent(event);
}

} // namespace ui
