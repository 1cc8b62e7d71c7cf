#pragma once

#include "CheckUi.h"

#include <QMutex>
#include <QObject>

#include <atomic>
#include <future>
#include <memory>

namespace ui {
class UIWindow;
}

namespace updater {

class Prompter;

// What the worker's notices change in the check window.
class CheckView {
public:
    virtual ~CheckView() = default;
    virtual void appendLog(const QString& text) = 0;
    virtual void redrawBar() = 0;
};

// Carries the worker's calls over to the window thread. Notices are queued; questions and
// boxes wait for the user's answer. Once closed, nothing reaches the window any more: notices
// are dropped and questions answer No at once, and a worker waiting on an answer is released,
// so it never waits on a window that is gone.
class WindowBridge : public QObject, public CheckUi {
public:
    // The worker's last word reaches the window as its Stop command (IDCANCEL).
    WindowBridge(ui::UIWindow& window, CheckView& view, Prompter& prompter);
    void close();

    void log(const QString& text) override;
    void progressChanged() override;
    bool askYesNo(const QString& text) override;
    void inform(const QString& text) override;
    void hideWindow() override;
    void showWindow() override;
    void openAddress(const QUrl& address) override;
    void finished() override;

private:
    template <typename F> void post(F work);
    template <typename R, typename F> R call(R fallback, F work);

    ui::UIWindow& m_window;
    CheckView& m_view;
    Prompter& m_prompter;
    QMutex m_mutex; // orders a post against close
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_redrawQueued{false};
};

} // namespace updater
