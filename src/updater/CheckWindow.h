#pragma once

#include "CheckState.h"
#include "FetchkitLibrary.h"
#include "UpdateWorker.h"
#include "WindowBridge.h"

#include <uikit/UIWindow.h>
#include <uikit/UIWindowButton.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <thread>

namespace updater {

class LogField;
class Prompter;

// Window 1000: the progress bar, the log and Stop, while the worker checks on its own thread.
// Stop asks before it cancels a running check; closing from the caption cancels without
// asking. When the window goes, the date of a completed check is stored and the owner is told
// (the program then ends); deleting the window waits for the worker, which by then is cancelled.
class CheckWindow : public ui::UIWindow, public CheckView {
public:
    static constexpr int kResourceNumber = 1000;
    static constexpr int kProgressBar = 101;
    static constexpr int kLog = 103;
    static constexpr int kStop = ui::IDCANCEL;
    static constexpr std::uint32_t kStartTimer = 1;
    static constexpr int kStartDelay = 500;

    // Setup as for the worker; the library loads from libraryFolder.
    CheckWindow(Prompter& prompter, WorkerSetup setup, QString scheduleFile,
                const QString& libraryFolder);
    ~CheckWindow() override;

    // Runs once the window is destroyed.
    void setOnDestroyed(std::function<void()> callback) { m_onDestroyed = std::move(callback); }

    [[nodiscard]] const CheckState& state() const { return m_state; }
    [[nodiscard]] QString logText() const;
    // The filled part of the progress bar, in the bar's rectangle.
    [[nodiscard]] QRect filledBar() const;
    [[nodiscard]] static QRect progressRect() { return {12, 12, 396, 20}; }

    // The worker's side, on the window thread.
    void appendLog(const QString& text) override;
    void redrawBar() override;

protected:
    bool prepareClass(ui::UIWindowClass& windowClass) override;
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onTimer(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    void startWorker();
    void stopWorker();

    Prompter& m_prompter;
    WorkerSetup m_setup;
    QString m_scheduleFile;
    FetchkitLibrary m_library;
    CheckState m_state;
    std::unique_ptr<LogField> m_log;
    std::unique_ptr<ui::UIWindowButton> m_stopButton;
    std::unique_ptr<WindowBridge> m_bridge;
    std::unique_ptr<UpdateWorker> m_worker;
    std::thread m_thread;
    std::function<void()> m_onDestroyed;
};

} // namespace updater
