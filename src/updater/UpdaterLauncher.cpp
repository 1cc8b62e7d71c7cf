/*
 * Maps each mode to its command-line word and starts the program named patchet in the program
 * folder, detached, with that word and the folder as working directory. startScheduledCheck first
 * asks the schedule file whether a check is due, which may save a weekly reset, and starts the
 * updater only when one is.
 */
#include "UpdaterLauncher.h"

#include "ScheduleFile.h"

#include <QProcess>

namespace updater {

QString modeArgument(UpdaterMode mode)
{
    switch (mode) {
    case UpdaterMode::Setup:
        return QStringLiteral("setup");
    case UpdaterMode::Scheduled:
        return QStringLiteral("scheduled");
    case UpdaterMode::StartUpdate:
        break;
    }
    // StartUpdate, and any value outside the enum, gives startupdate.
    return QStringLiteral("startupdate");
}

QString updaterProgram(const QString& programFolder)
{
    QString folder = programFolder;
    // A separator is added only when missing, so a folder with or without a trailing / gives the
    // same program path.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("patchet");
}

bool startUpdater(UpdaterMode mode, const QString& programFolder)
{
    return QProcess::startDetached(updaterProgram(programFolder), {modeArgument(mode)},
                                   programFolder);
}

ScheduledStart startScheduledCheck(const QString& scheduleFile, const Date& date,
                                   const QString& programFolder)
{
    // Asking may write to the schedule file even when nothing is started.
    if (!isScheduledCheckDue(scheduleFile, date))
        return ScheduledStart::NotDue;
    return startUpdater(UpdaterMode::Scheduled, programFolder) ? ScheduledStart::Started
                                                               : ScheduledStart::FailedToStart;
}

} // namespace updater
