/*
 * Shared helpers for the control tests. Host turns the WM_COMMAND messages its RecordingWindow
 * base logged into Note values. The free functions deliver synthetic mouse, timer and posted-event
 * input synchronously, so a test can assert right after each call.
 */
#pragma once

#include "RecordingWindow.h"

#include <QApplication>
#include <QMouseEvent>

#include <ostream>
#include <vector>

// What the control tests share: a parent that keeps its notifications, and synthetic input.
namespace uitest {

using namespace ui;

// One WM_COMMAND notification: id from the low word of wParam, code from the high word, value from
// lParam; compared field by field.
struct Note {
    int id;
    int code;
    int value;
    bool operator==(const Note&) const = default;
};

// Lets gtest print a Note as {id, code, value} in failure messages.
inline void PrintTo(const Note& n, std::ostream* out)
{
    *out << "{" << n.id << ", " << n.code << ", " << n.value << "}";
}

// A parent that keeps the WM_COMMAND notifications it receives.
class Host : public RecordingWindow {
public:
    std::vector<Note> notes() const
    {
        std::vector<Note> result;
        // calls and messages are read as parallel records, so index i names and holds the same
        // message. Only entries named command become notes, in arrival order.
        for (size_t i = 0; i < messages.size(); ++i) {
            if (calls[qsizetype(i)] == QLatin1String("command"))
                result.push_back(
                    {loWord(messages[i].wParam), hiWord(messages[i].wParam), messages[i].lParam});
        }
        return result;
    }
};

inline void processPosted()
{
    // Posted events are sent first, then processEvents handles what else is queued.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

inline void mouse(QWidget* target, QEvent::Type type, QPoint at)
{
    // A press or double click holds the left button and a release reports none held. A move
    // reports the left button held, so moves between press and release act as drags.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
inline void press(QWidget* w, QPoint at)
{
    mouse(w, QEvent::MouseButtonPress, at);
}
inline void move(QWidget* w, QPoint at)
{
    mouse(w, QEvent::MouseMove, at);
}
inline void release(QWidget* w, QPoint at)
{
    mouse(w, QEvent::MouseButtonRelease, at);
}
inline void tick(UIWindow& window, std::uint32_t timer)
{
    // Sends WM_TIMER with the given id directly, so a test steps a control's timer by hand instead
    // of waiting for its period.
    window.send(WM_TIMER, timer);
}

} // namespace uitest
