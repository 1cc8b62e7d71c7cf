/*
 * Chooses the run from the first argument: no argument does nothing, and "setup" shows the
 * schedule dialog and goes on only for Check now. Any other run resolves the server, builds the
 * worker's setup and shows the check window centred on screen. It then runs the event loop until
 * that window is destroyed.
 */
#include "PatchetApp.h"

#include "CheckWindow.h"
#include "Messages.h"
#include "Prompter.h"
#include "ScheduleDialog.h"
#include "ScheduleFile.h"
#include "UpdateServer.h"
#include "UpdaterLauncher.h"

#include <platform/Folders.h>
#include <uikit/UIDialog.h>

#include <QApplication>
#include <QScreen>

namespace updater {

namespace {

constexpr QSize kCheckWindowSize{420, 252};

} // namespace

int runPatchet(const QStringList& arguments, Prompter& prompter)
{
    if (arguments.isEmpty())
        return 0;
    const QString scheduleFile = scheduleFilePath();
    if (arguments.first() == QLatin1String("setup")) {
        ScheduleDialog dialog(scheduleFile);
        if (dialog.runModal(static_cast<ui::UIWindow*>(nullptr), ScheduleDialog::kResourceNumber) !=
            ScheduleDialog::kCheckNow)
            return 0;
    }

    const bool scheduled = arguments.first() == modeArgument(UpdaterMode::Scheduled);
    const auto server = serverAddress(scheduleFile);
    // When there is no server, only an unscheduled run tells the user why, and both exit with 0.
    if (!server) {
        if (!scheduled)
            prompter.inform(nullptr,
                            message(kCannotRun).replace(QLatin1String("%s"), server.reason()));
        return 0;
    }
    const QString programFolder = platform::programFolder();
    WorkerSetup setup{*server, platform::patchetFolder(), programFolder};
    setup.quietWhenUnreachable = scheduled;
    CheckWindow window(prompter, std::move(setup), scheduleFile, programFolder);
    // Destroying the window, whether by Stop, by the caption or when the worker finishes, ends the
    // event loop.
    window.setOnDestroyed([] { ui::postQuitMessage(0); });
    if (!window.create(nullptr, message(kCaption), ui::WS_OVERLAPPEDWINDOW))
        return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint at = ui::UIDialog::centredOnScreen(
        kCheckWindowSize, screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    window.moveWindow(at.x(), at.y(), kCheckWindowSize.width(), kCheckWindowSize.height());
    window.showWindow();
    return QApplication::exec();
}

} // namespace updater
