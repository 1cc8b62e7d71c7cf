#pragma once

#include <optional>

// When the designer starts a scheduled update check: a pure rule over the stored schedule and
// today's date, so the shell and the tests decide alike.
namespace updater {

struct Date {
    int day = 0;   // 1-31
    int month = 0; // 1-12
    int year = 0;  // four digits
};

// The day on which two dates are compared: every year counts 366 days from 1994, so across the
// end of a non-leap year a difference is one day larger than on the calendar. Years run to
// 9999, the last a four-digit field holds; anything outside, or a day the month does not have,
// gives -1.
inline constexpr int kFirstYear = 1994;
inline constexpr int kLastYear = 9999;
[[nodiscard]] int dayNumber(const Date& date);

enum class Period { Weekly = 1, Monthly = 2, Never = 3 };

// What patchet.ini holds; each field absent when its key is missing or empty.
struct StoredSchedule {
    std::optional<int> period;
    std::optional<int> lastDay, lastMonth, lastYear;
};

struct ScheduleDecision {
    bool due = false;
    // Write period 1 and today's date before starting: the schedule was missing or lies ahead.
    bool resetToWeekly = false;
    bool operator==(const ScheduleDecision&) const = default;
};

// Weekly is due from 8 days on, monthly from 31. No period at all (the first start) resets the
// schedule to weekly from today and is not due; a last check dated in the future resets it and
// is due at once. A stored date that is not a date,
// and a today the rule cannot number, are due without a reset: the check runs rather than
// falling silent.
[[nodiscard]] ScheduleDecision decideScheduledCheck(const StoredSchedule& stored,
                                                    const Date& today);

} // namespace updater
