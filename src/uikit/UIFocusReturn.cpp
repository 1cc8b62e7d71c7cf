#include "UIFocusReturn.h"

#include <QApplication>

namespace ui {

UIFocusReturn::UIFocusReturn() : m_widget(QApplication::focusWidget()) {}

UIFocusReturn::~UIFocusReturn()
{
    QWidget* widget = m_widget;
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return;
    QWidget* window = widget->window();
    // A modal dialog still running over the window keeps the activation.
    const QWidget* modal = QApplication::activeModalWidget();
    if (QApplication::activeWindow() != window && (!modal || modal == window))
        window->activateWindow();
    widget->setFocus(Qt::PopupFocusReason);
}

} // namespace ui
