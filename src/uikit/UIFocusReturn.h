#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

// Gives the keyboard back to the widget that had it when a pop-up or dialog started, once the
// guard goes: closing one must not leave the keys with whatever widget Qt picks next (or none).
// Nothing happens when that widget has gone, is hidden or disabled.
class UIFocusReturn {
public:
    UIFocusReturn();
    ~UIFocusReturn();
    UIFocusReturn(const UIFocusReturn&) = delete;
    UIFocusReturn& operator=(const UIFocusReturn&) = delete;

private:
    QPointer<QWidget> m_widget;
};

} // namespace ui
