#include "UpdaterLauncher.h"

#include "ScheduleFile.h"

#include <QProcess>

namespace updater {

QString updaterProgram(const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("patchet");
}

bool startUpdater(UpdaterMode mode, const QString& programFolder)
{
    const QString argument =
        mode == UpdaterMode::Setup ? QStringLiteral("setup") : QStringLiteral("startupdate");
    return QProcess::startDetached(updaterProgram(programFolder), {argument}, programFolder);
}

ScheduledStart startScheduledCheck(const QString& scheduleFile, const Date& date,
                                   const QString& programFolder)
{
    if (!isScheduledCheckDue(scheduleFile, date))
        return ScheduledStart::NotDue;
    return startUpdater(UpdaterMode::StartUpdate, programFolder) ? ScheduledStart::Started
                                                                 : ScheduledStart::FailedToStart;
}

} // namespace updater
