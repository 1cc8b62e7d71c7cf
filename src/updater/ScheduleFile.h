#pragma once

#include "Schedule.h"

#include <QString>

// patchet.ini in the user's Patchet folder, section Info: the one file the designer and the
// updater share. Every call reads or writes the file itself.
namespace updater {

[[nodiscard]] QString scheduleFilePath();
// The local date of the system clock.
[[nodiscard]] Date today();

[[nodiscard]] StoredSchedule readSchedule(const QString& path);
// The stored period, 1 (weekly) when missing.
[[nodiscard]] int readPeriod(const QString& path);
bool writePeriod(const QString& path, int period);
// The date of a completed check, with period 1 when no period is stored yet.
bool writeCompletedCheck(const QString& path, const Date& date);

// The designer's question before a scheduled start: decides, and writes the weekly reset when
// the rule asks for it.
[[nodiscard]] bool isScheduledCheckDue(const QString& path, const Date& today);

} // namespace updater
