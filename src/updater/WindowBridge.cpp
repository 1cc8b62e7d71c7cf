/*
 * Lets the worker thread reach the window thread. post queues work onto the bridge object's thread
 * and returns at once; call queues work and waits for its answer. After close, nothing new is
 * queued, queued work is skipped, and waiting calls give their fallback, so the worker is not left
 * blocked on a closed window. Progress redraws are merged so that at most one is queued at a time.
 */
#include "WindowBridge.h"

#include "Prompter.h"

#include <uikit/UIWindow.h>

namespace updater {

WindowBridge::WindowBridge(ui::UIWindow& window, CheckView& view, Prompter& prompter)
    : m_window(window), m_view(view), m_prompter(prompter)
{
}

void WindowBridge::close()
{
    QMutexLocker lock(&m_mutex);
    // Taken under the same mutex that post and call hold while queueing, so no queueing is halfway
    // through when the flag flips.
    m_closed = true;
}

template <typename F> void WindowBridge::post(F work)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, work] {
            // Checked again on the window thread, so work queued before a close is dropped.
            if (!m_closed)
                work();
        },
        Qt::QueuedConnection);
}

template <typename R, typename F> R WindowBridge::call(R fallback, F work)
{
    // Shared, so the queued lambda can still set its value after this call has already returned a
    // fallback.
    auto promise = std::make_shared<std::promise<R>>();
    std::future<R> answer = promise->get_future();
    {
        QMutexLocker lock(&m_mutex);
        if (m_closed)
            return fallback;
        QMetaObject::invokeMethod(
            this,
            [this, promise, work, fallback] { promise->set_value(m_closed ? fallback : work()); },
            Qt::QueuedConnection);
    }
    // A close while waiting answers at once; the queued call then finds the bridge closed.
    while (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (m_closed)
            return fallback;
    return answer.get();
}

void WindowBridge::log(const QString& text)
{
    post([this, text] { m_view.appendLog(text); });
}

void WindowBridge::progressChanged()
{
    // One redraw in the queue is enough: it draws whatever the progress is by then.
    if (m_redrawQueued.exchange(true))
        return;
    post([this] {
        // Cleared before drawing, so a change during the draw queues another redraw.
        m_redrawQueued = false;
        m_view.redrawBar();
    });
}

bool WindowBridge::askYesNo(const QString& text)
{
    return call(false, [this, text] { return m_prompter.askYesNo(&m_window, text); });
}

void WindowBridge::inform(const QString& text)
{
    (void)call(false, [this, text] {
        m_prompter.inform(&m_window, text);
        // The answer is unused; call only makes the worker wait until the box is dismissed.
        return true;
    });
}

void WindowBridge::hideWindow()
{
    post([this] { m_window.hideWindow(); });
}

void WindowBridge::showWindow()
{
    post([this] { m_window.showWindow(); });
}

void WindowBridge::openAddress(const QUrl& address)
{
    post([this, address] { m_prompter.openAddress(address); });
}

void WindowBridge::finished()
{
    // Ends the window by sending it a Cancel command.
    post([this] { m_window.send(ui::WM_COMMAND, ui::IDCANCEL, 0); });
}

} // namespace updater
