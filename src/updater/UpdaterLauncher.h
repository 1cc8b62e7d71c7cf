#pragma once

#include "Schedule.h"

#include <QString>

// How the designer starts the updater: beside its own executable, without waiting for it, with
// one argument. The shell shows kStartFailureText for a failed start the user asked for and
// stays silent for a scheduled one.
namespace updater {

// Scheduled is the check nobody asked for just now: it says nothing when it cannot reach the
// server, where the user's own check reports it.
enum class UpdaterMode { Setup, StartUpdate, Scheduled };

inline const QString kStartFailureText = QStringLiteral("Unable to start update application.");

// The updater's command-line argument for a mode.
[[nodiscard]] QString modeArgument(UpdaterMode mode);
[[nodiscard]] QString updaterProgram(const QString& programFolder);
// False when the program could not be started.
[[nodiscard]] bool startUpdater(UpdaterMode mode, const QString& programFolder);

enum class ScheduledStart { NotDue, Started, FailedToStart };
// The start-up timer's check: starts "scheduled" only when the schedule says a check is due.
[[nodiscard]] ScheduledStart startScheduledCheck(const QString& scheduleFile, const Date& today,
                                                 const QString& programFolder);

} // namespace updater
