/*
 * Numbers dates on a scale where each year is 366 days wide, then applies the period rule to the
 * stored schedule and today's number. Both functions are pure: the same stored values and date
 * always give the same decision, and nothing is read or written here.
 */
#include "Schedule.h"

#include <array>

namespace updater {

namespace {

bool isLeapYear(int year)
{
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int monthLength(int month, int year)
{
    static constexpr std::array<int, 12> kLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs a month in 1..12; dayNumber's range test runs before it reaches this call, so the
    // table index stays in bounds.
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

} // namespace

int dayNumber(const Date& date)
{
    if (date.year < kFirstYear || date.year > kLastYear || date.month < 1 || date.month > 12 ||
        date.day < 1 || date.day > monthLength(date.month, date.year))
        return -1;
    // Example: 31 Dec 1995 is 366 + 364 = 730 and 1 Jan 1996 is 2 × 366 = 732, so the two days are
    // 2 apart, not 1.
    int number = (date.year - kFirstYear) * 366 + date.day - 1;
    for (int month = 1; month < date.month; ++month)
        number += monthLength(month, date.year);
    return number;
}

ScheduleDecision decideScheduledCheck(const StoredSchedule& stored, const Date& today)
{
    // The very first start only starts the schedule: a new user meets the program, not a check.
    if (!stored.period)
        return {.due = false, .resetToWeekly = true};
    if (*stored.period == int(Period::Never))
        return {.due = false};
    if (!stored.lastDay || !stored.lastMonth || !stored.lastYear)
        return {.due = true};
    const int now = dayNumber(today);
    const int last = dayNumber({*stored.lastDay, *stored.lastMonth, *stored.lastYear});
    if (now < 0 || last < 0)
        return {.due = true};
    const int days = now - last;
    // A last check after today, as when the clock was set back, restarts the schedule from today.
    if (days < 0)
        return {.due = true, .resetToWeekly = true};
    switch (*stored.period) {
    case int(Period::Weekly):
        return {.due = days >= 8};
    case int(Period::Monthly):
        return {.due = days >= 31};
    default:
        // A stored period outside 1..3 is due.
        return {.due = true};
    }
}

} // namespace updater
