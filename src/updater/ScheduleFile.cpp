/*
 * Reads and writes the schedule keys in the Info section of patchet.ini through platform::IniFile.
 * Each call loads the file afresh and saves it whole after a change, so keys it does not touch are
 * kept. Reads give each key as an optional integer, and writes store decimal text.
 * isScheduledCheckDue joins the pure rule from Schedule to the file: it reads, decides, and saves
 * a weekly reset when the rule asks for one.
 */
#include "ScheduleFile.h"

#include <platform/Folders.h>
#include <platform/IniFile.h>

#include <QDate>

namespace updater {

namespace {

const QString kSection = QStringLiteral("Info");
const QString kPeriodKey = QStringLiteral("period");
const QString kLastDayKey = QStringLiteral("last_day");
const QString kLastMonthKey = QStringLiteral("last_month");
const QString kLastYearKey = QStringLiteral("last_year");

std::optional<int> readInt(const platform::IniFile& file, const QString& key)
{
    const auto text = file.value(kSection, key);
    // Absent and empty keys are alike none, so an emptied key counts as missing.
    if (!text || text->isEmpty())
        return std::nullopt;
    return platform::parseDecimal(*text);
}

void setInt(platform::IniFile& file, const QString& key, int value)
{
    file.setValue(kSection, key, QString::number(value));
}

void setDate(platform::IniFile& file, const Date& date)
{
    setInt(file, kLastDayKey, date.day);
    setInt(file, kLastMonthKey, date.month);
    setInt(file, kLastYearKey, date.year);
}

} // namespace

QString scheduleFilePath()
{
    // The file name is appended with no separator added.
    return platform::patchetFolder() + QStringLiteral("patchet.ini");
}

Date today()
{
    const QDate date = QDate::currentDate();
    return {date.day(), date.month(), date.year()};
}

StoredSchedule readSchedule(const QString& path)
{
    const auto file = platform::IniFile::load(path);
    return {readInt(file, kPeriodKey), readInt(file, kLastDayKey), readInt(file, kLastMonthKey),
            readInt(file, kLastYearKey)};
}

int readPeriod(const QString& path)
{
    return readSchedule(path).period.value_or(int(Period::Weekly));
}

bool writePeriod(const QString& path, int period)
{
    // Loaded before the change, so the save keeps every other key and section.
    auto file = platform::IniFile::load(path);
    setInt(file, kPeriodKey, period);
    return file.save(path);
}

bool writeCompletedCheck(const QString& path, const Date& date)
{
    auto file = platform::IniFile::load(path);
    // A period already stored, Never included, is kept; only the date of the last check changes.
    if (!readInt(file, kPeriodKey))
        setInt(file, kPeriodKey, int(Period::Weekly));
    setDate(file, date);
    return file.save(path);
}

bool isScheduledCheckDue(const QString& path, const Date& date)
{
    const ScheduleDecision decision = decideScheduledCheck(readSchedule(path), date);
    // The reset writes period 1 and today's date in a single save, so the next start counts from
    // today.
    if (decision.resetToWeekly) {
        auto file = platform::IniFile::load(path);
        setInt(file, kPeriodKey, int(Period::Weekly));
        setDate(file, date);
        // A schedule that cannot be written still checks now; it only asks again next time.
        (void)file.save(path);
    }
    return decision.due;
}

} // namespace updater
