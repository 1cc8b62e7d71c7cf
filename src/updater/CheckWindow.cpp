/*
 * Runs the check window: its children and the worker are made after creation, the worker starts on
 * a one-shot timer, and Stop or destruction cancels it through the shared state. The worker
 * reaches the window only through the bridge, which is closed before the worker thread is joined.
 */
#include "CheckWindow.h"

#include "LogField.h"
#include "Messages.h"
#include "Prompter.h"
#include "ScheduleFile.h"

#include <QApplication>

namespace updater {

CheckWindow::CheckWindow(Prompter& prompter, WorkerSetup setup, QString scheduleFile,
                         const QString& libraryFolder)
    : m_prompter(prompter), m_setup(std::move(setup)), m_scheduleFile(std::move(scheduleFile)),
      m_library(libraryFolder)
{
}

CheckWindow::~CheckWindow()
{
    stopWorker();
}

bool CheckWindow::prepareClass(ui::UIWindowClass& windowClass)
{
    windowClass.name = QStringLiteral("Update");
    windowClass.background = QColor(240, 240, 240);
    return true;
}

ui::UIResult CheckWindow::onCreate(const ui::UIMessage&)
{
    m_bridge = std::make_unique<WindowBridge>(*this, *this, m_prompter);
    m_log = std::make_unique<LogField>(kLog);
    m_stopButton =
        std::make_unique<ui::UIWindowButton>(kStop, ui::ButtonText{message(kStopCaption)});
    if (!m_log->create(this, QString(), ui::WS_CHILD | ui::WS_VISIBLE) ||
        !m_stopButton->create(this, QString()))
        return -1;
    m_log->moveWindow(12, 44, 396, 160);
    m_stopButton->moveWindow(312, 214, 96, 26);
    setWindowText(message(kCaption));
    // The worker starts only after this delay, from onTimer, once the window exists.
    setTimer(kStartTimer, kStartDelay);
    return 0;
}

ui::UIResult CheckWindow::onTimer(const ui::UIMessage& m)
{
    if (m.wParam != kStartTimer)
        return 0;
    killWindowTimer(kStartTimer);
    startWorker();
    return 0;
}

void CheckWindow::startWorker()
{
    if (m_thread.joinable())
        return;
    // The thread uses the worker through a raw pointer; m_worker outlives the thread because the
    // destructor joins it first.
    m_worker = std::make_unique<UpdateWorker>(m_state, *m_bridge, m_library, m_setup);
    try {
        // If the thread cannot start, the status stays Running with no joinable thread, so Stop
        // then closes without asking.
        m_thread = std::thread([worker = m_worker.get()] { worker->run(); });
    } catch (const std::system_error&) {
        QApplication::beep();
    }
}

void CheckWindow::stopWorker()
{
    // The order matters: the flag stops the download, closing the bridge lets a blocked question
    // return No, and only then can the join finish.
    m_state.requestAbort();
    if (m_bridge)
        m_bridge->close();
    if (m_thread.joinable())
        m_thread.join();
    // The bridge is reset after the join because the worker uses it until it returns.
    m_bridge.reset();
}

ui::UIResult CheckWindow::onCommand(const ui::UIMessage& m)
{
    if (ui::loWord(m.wParam) != kStop)
        return 0;
    // A No answer leaves the window and the check running.
    if (m_state.status() == CheckStatus::Running && m_thread.joinable()) {
        if (!m_prompter.askYesNo(this, message(kAskCancel)))
            return 0;
        m_state.requestAbort();
    }
    destroyWindow();
    return 0;
}

ui::UIResult CheckWindow::onDestroy(const ui::UIMessage&)
{
    killWindowTimer(kStartTimer);
    if (m_bridge)
        m_bridge->close();
    // Only a completed check moves the schedule on; a failed or cancelled one is due again.
    if (m_state.status() == CheckStatus::Done)
        (void)writeCompletedCheck(m_scheduleFile, today());
    else
        m_state.requestAbort();
    if (m_onDestroyed)
        m_onDestroyed();
    return 0;
}

QString CheckWindow::logText() const
{
    return m_log ? m_log->text() : QString();
}

void CheckWindow::appendLog(const QString& text)
{
    if (m_log)
        m_log->append(text);
}

QRect CheckWindow::filledBar() const
{
    const QRect bar = progressRect().adjusted(1, 1, -1, -1);
    // The inner width of the 396-wide bar is 394, so half done fills 197 pixels.
    const int width = int(bar.width() * m_state.barFraction());
    return {bar.left(), bar.top(), width, bar.height()};
}

void CheckWindow::redrawBar()
{
    invalidate(progressRect(), false);
}

void CheckWindow::paint(ui::UIPaintDC& dc)
{
    const QRect bar = progressRect();
    // QRect::right() is left + width - 1, so +1 gives the frame's exclusive edges, here 408 and
    // 32.
    dc.frameRect(bar.left(), bar.top(), bar.right() + 1, bar.bottom() + 1, ui::rgb(0, 0, 0));
    if (m_state.total() != 0)
        dc.fillRect(filledBar(), Qt::black);
}

} // namespace updater
