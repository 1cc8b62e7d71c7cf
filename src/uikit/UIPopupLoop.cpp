/*
 * Runs a nested event loop for a pop-up and watches every application event through a filter
 * installed on the application only while the loop runs. run() blocks until end() exits the loop.
 * The filter calls end() for a press outside the pop-up, or for Escape or an Alt key that
 * keyHandler did not take, unless a Suspension is alive.
 */
#include "UIPopupLoop.h"

#include "UIWindowApp.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace ui {

void attachPopup(QWidget& popup, const QWidget& owner)
{
    QWindow* ownerWindow = owner.window()->windowHandle();
    if (!ownerWindow)
        return;
    // Forces the native window to exist so windowHandle() is not null when the transient parent is
    // set.
    popup.winId();
    if (QWindow* window = popup.windowHandle(); window && window->transientParent() != ownerWindow)
        window->setTransientParent(ownerWindow);
}

UIPopupLoop::UIPopupLoop(UIWindow* popup) : m_popup(popup) {}

UIPopupLoop::~UIPopupLoop()
{
    end();
}

void UIPopupLoop::run(UIWindow* frame)
{
    // A second run while one is active returns at once, so loops never nest.
    if (m_loop)
        return;
    // QPointer, so a frame destroyed during the loop leaves app null instead of dangling.
    QPointer<UIWindowApp> app = frame ? dynamic_cast<UIWindowApp*>(frame->window()) : nullptr;
    if (app)
        app->setForceActive(true);
    QEventLoop loop;
    m_loop = &loop;
    qApp->installEventFilter(this);
    // Blocks here; the filter and end() act from inside exec().
    loop.exec();
    qApp->removeEventFilter(this);
    m_loop = nullptr;
    if (app)
        app->setForceActive(false);
}

void UIPopupLoop::end()
{
    if (m_loop)
        m_loop->exit();
}

UIPopupLoop::Suspension::Suspension(UIPopupLoop* loop) : m_loop(loop)
{
    if (m_loop)
        ++m_loop->m_suspended;
}

UIPopupLoop::Suspension::~Suspension()
{
    if (m_loop)
        --m_loop->m_suspended;
}

bool UIPopupLoop::eventFilter(QObject* watched, QEvent* event)
{
    // When not running or while suspended, every event passes through untouched.
    if (!m_loop || m_suspended > 0)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The pop-up's rectangle in screen coordinates; a hidden or destroyed pop-up counts as
        // outside.
        const bool inside = m_popup && m_popup->isVisible() &&
                            QRect(m_popup->mapToGlobal(QPoint(0, 0)), m_popup->size())
                                .contains(mouse->globalPosition().toPoint());
        if (inside)
            return false;
        end();
        return true; // the closing press goes nowhere else
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyHandler && keyHandler(*key))
            return true;
        if (key->key() == Qt::Key_Escape || key->modifiers() & Qt::AltModifier) {
            end();
            return true;
        }
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace ui
