#pragma once

#include "CheckUi.h"

#include <QMutex>
#include <QObject>

#include <atomic>
#include <future>
#include <memory>

namespace updater {

class CheckWindow;
class Prompter;

// Carries the worker's calls over to the window thread. Notices are queued; questions and
// boxes wait for the user's answer. Once closed, nothing reaches the window any more: notices
// are dropped and questions answer No at once, and a worker waiting on an answer is released,
// so it never waits on a window that is gone.
class WindowBridge : public QObject, public CheckUi {
public:
    WindowBridge(CheckWindow& window, Prompter& prompter);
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

    CheckWindow& m_window;
    Prompter& m_prompter;
    QMutex m_mutex; // orders a post against close
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_redrawQueued{false};
};

} // namespace updater
