#pragma once

#include "UIWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QEventLoop;
class QKeyEvent;

namespace ui {

// The private loop of a drop-down or pop-up window: every event is still delivered while it
// runs, and it ends when the owner ends it, on a press outside the pop-up, on Escape or a key
// with Alt held (a system key), or when the application quits. The caller holds the process's
// UIPopupLock for as long as it runs.
class UIPopupLoop : public QObject {
public:
    explicit UIPopupLoop(UIWindow* popup);
    ~UIPopupLoop() override;
    UIPopupLoop(const UIPopupLoop&) = delete;
    UIPopupLoop& operator=(const UIPopupLoop&) = delete;

    // Runs until the loop ends. The application frame of `frame` keeps its active look meanwhile.
    void run(UIWindow* frame);
    void end();
    [[nodiscard]] bool running() const { return m_loop != nullptr; }

    // While a modal dialog or the eyedropper runs over the pop-up, their own presses and keys
    // must not end it.
    class Suspension {
    public:
        explicit Suspension(UIPopupLoop* loop);
        ~Suspension();
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;

    private:
        QPointer<UIPopupLoop> m_loop;
    };

    // Keys the pop-up handles itself (true: taken) before Escape and system keys are looked at.
    std::function<bool(QKeyEvent&)> keyHandler;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<UIWindow> m_popup;
    QEventLoop* m_loop = nullptr;
    int m_suspended = 0;
};

// Makes a pop-up window belong to the window of the control that opens it, before it shows:
// a modal dialog then leaves the mouse and the wheel to the lists it opens itself.
void attachPopup(QWidget& popup, const QWidget& owner);

} // namespace ui
