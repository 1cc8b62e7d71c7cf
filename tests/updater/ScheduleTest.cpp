/*
 * Tests the check schedule in three parts: dayNumber's numbering of dates, decideScheduledCheck's
 * decision from a stored period and last date against today, and the file functions that read and
 * write the Info section of patchet.ini. The day and rule tests are parameterised tables in which
 * each row is one case traced through the function. The file tests remove the schedule file first
 * and read values back through IniFile, where "<missing>" marks an absent key.
 */
#include "support/TestFolders.h"

#include <platform/Folders.h>
#include <platform/IniFile.h>
#include <updater/Schedule.h>
#include <updater/ScheduleFile.h>

#include <gtest/gtest.h>

#include <QFile>

using namespace updater;

namespace {

struct DayCase {
    Date date;
    int expected;
};

class DayNumber : public testing::TestWithParam<DayCase> {};

// The expected numbers count every year from 1994 as 366 days, then add the lengths of the earlier
// months of the same year, with February given 29 days only in leap years, and finally the day
// minus one.
TEST_P(DayNumber, CountsEveryYearAs366Days)
{
    const DayCase& c = GetParam();
    EXPECT_EQ(dayNumber(c.date), c.expected)
        << c.date.day << "." << c.date.month << "." << c.date.year;
}

// For example, 1 March 1996 is two 366-day years after 1994 (732), plus January's 31 and leap
// February's 29, giving 792. Dates before 1994, after 9999, or not on the calendar, such as 31
// April or month 13, give -1.
INSTANTIATE_TEST_SUITE_P(
    Dates, DayNumber,
    testing::Values(DayCase{{1, 1, 1994}, 0}, DayCase{{31, 12, 1994}, 364},
                    DayCase{{1, 1, 1995}, 366}, DayCase{{1, 3, 1996}, 2 * 366 + 31 + 29},
                    DayCase{{1, 3, 2100}, 106 * 366 + 31 + 28}, // 2100 is not a leap year
                    DayCase{{29, 2, 2000}, 6 * 366 + 31 + 28},  // 2000 is
                    DayCase{{1, 1, 2036}, 42 * 366},            // past the old end of 2035
                    DayCase{{31, 12, 9999}, 8005 * 366 + 364},
                    // Not dates the rule can number.
                    DayCase{{31, 12, 1993}, -1}, DayCase{{1, 1, 10000}, -1},
                    DayCase{{29, 2, 2023}, -1}, DayCase{{31, 4, 2024}, -1},
                    DayCase{{0, 1, 2024}, -1}, DayCase{{1, 13, 2024}, -1},
                    DayCase{{1, 0, 2024}, -1}));

struct RuleCase {
    const char* name;
    StoredSchedule stored;
    Date today;
    // In the rows, the first member of the decision is whether a check is due. The second is set
    // only for no period and for a date ahead, the two cases ScheduleFileTest shows being
    // rewritten as weekly with today.
    ScheduleDecision expected;
};

class Rule : public testing::TestWithParam<RuleCase> {};

TEST_P(Rule, DecidesWhetherACheckIsDue)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(decideScheduledCheck(c.stored, c.today), c.expected) << c.name;
}

// Builds a stored schedule whose fields follow the period in the order day, month, year.
StoredSchedule stored(std::optional<int> period, Date last)
{
    return {period, last.day, last.month, last.year};
}

// A fixed today keeps the table independent of the clock.
const Date kToday{15, 6, 2026};

// Weekly needs more than 7 days: 8 June to 15 June is 7 and not due, while 7 June is 8 and due.
// Monthly needs more than 30 days. Period 3 is never due, whatever the date. An unknown period, or
// a stored or current date that dayNumber cannot number, is due. Across the year end, 31 December
// 2025 is day 364 of its year and 30 January 2026 is day 29 of the next, which is 366 later, so
// the gap is 2 + 29 = 31.
INSTANTIATE_TEST_SUITE_P(
    Schedules, Rule,
    testing::Values(
        RuleCase{"no period", {}, kToday, {false, true}},
        RuleCase{"never, long ago", stored(3, {1, 1, 2000}), kToday, {false, false}},
        RuleCase{"never, no date", {3, {}, {}, {}}, kToday, {false, false}},
        RuleCase{"weekly, no year", {1, 1, 6, {}}, kToday, {true, false}},
        RuleCase{"weekly, 7 days", stored(1, {8, 6, 2026}), kToday, {false, false}},
        RuleCase{"weekly, 8 days", stored(1, {7, 6, 2026}), kToday, {true, false}},
        RuleCase{"weekly, today", stored(1, kToday), kToday, {false, false}},
        RuleCase{"monthly, 30 days", stored(2, {16, 5, 2026}), kToday, {false, false}},
        RuleCase{"monthly, 31 days", stored(2, {15, 5, 2026}), kToday, {true, false}},
        // The year end of a non-leap year counts one day more: 30 calendar days make 31.
        RuleCase{"monthly, across the year end",
                 stored(2, {31, 12, 2025}),
                 {30, 1, 2026},
                 {true, false}},
        RuleCase{"monthly, 29 days across the year end",
                 stored(2, {31, 12, 2025}),
                 {29, 1, 2026},
                 {false, false}},
        RuleCase{"unknown period", stored(7, kToday), kToday, {true, false}},
        RuleCase{"date ahead", stored(2, {16, 6, 2026}), kToday, {true, true}},
        // Past 2035 the rule keeps counting instead of falling silent.
        RuleCase{
            "weekly after 2035, 7 days", stored(1, {1, 3, 2040}), {8, 3, 2040}, {false, false}},
        RuleCase{"weekly after 2035, 8 days", stored(1, {1, 3, 2040}), {9, 3, 2040}, {true, false}},
        RuleCase{"stored date no date", stored(1, {31, 2, 2026}), kToday, {true, false}},
        RuleCase{"today not numbered", stored(1, kToday), {1, 1, 1990}, {true, false}}),
    [](const testing::TestParamInfo<RuleCase>& info) {
        // gtest parameter names may contain only letters, digits and underscores, so every other
        // character of the case name becomes '_'.
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

class ScheduleFileTest : public testing::Test {
protected:
    // Each test starts with no schedule file.
    void SetUp() override { QFile::remove(m_path); }
    void write(const QString& text) { writeTestFile(m_path, text.toUtf8()); }
    QString value(const QString& key) const
    {
        return platform::IniFile::load(m_path)
            .value(QStringLiteral("Info"), key)
            .value_or(QStringLiteral("<missing>"));
    }
    const QString m_path = scheduleFilePath();
};

TEST_F(ScheduleFileTest, LivesInThePatchetFolder)
{
    // The schedule file lies inside the test root, so these tests write only there.
    EXPECT_EQ(m_path, platform::patchetFolder() + QStringLiteral("patchet.ini"));
    EXPECT_TRUE(m_path.startsWith(testRoot()));
}

TEST_F(ScheduleFileTest, AMissingPeriodIsWrittenAsWeeklyWithTodayAndIsNotDue)
{
    // With no file, the first call writes a weekly period and 3 April 2026 as the last date, and
    // reports that no check is due.
    EXPECT_FALSE(isScheduledCheckDue(m_path, {3, 4, 2026}));
    EXPECT_EQ(value(QStringLiteral("period")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("last_day")), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("last_month")), QStringLiteral("4"));
    EXPECT_EQ(value(QStringLiteral("last_year")), QStringLiteral("2026"));
    // Neither is the next start the same day; a week and a day later is.
    EXPECT_FALSE(isScheduledCheckDue(m_path, {3, 4, 2026}));
    // 3 April to 11 April is 8 days, more than the weekly 7.
    EXPECT_TRUE(isScheduledCheckDue(m_path, {11, 4, 2026}));
}

TEST_F(ScheduleFileTest, ADateAheadIsResetToTodayAndWeekly)
{
    write(QStringLiteral("[Info]\nperiod=2\nlast_day=1\nlast_month=1\nlast_year=2030\n"));
    // A last date in 2030 lies ahead of 3 April 2026, so a check is due and the file is rewritten
    // as weekly with the given date.
    EXPECT_TRUE(isScheduledCheckDue(m_path, {3, 4, 2026}));
    EXPECT_EQ(value(QStringLiteral("period")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("last_year")), QStringLiteral("2026"));
}

TEST_F(ScheduleFileTest, NeverIsNeverDueAndLeavesTheFileAlone)
{
    const QString text = QStringLiteral("[Info]\nperiod=3\n");
    write(text);
    EXPECT_FALSE(isScheduledCheckDue(m_path, {3, 4, 2026}));
    // Comparing raw bytes shows the file was not rewritten at all, not merely that its values were
    // kept.
    EXPECT_EQ(readTestFile(m_path), text.toUtf8());
}

TEST_F(ScheduleFileTest, ACompletedCheckWritesItsDateAndKeepsThePeriod)
{
    write(QStringLiteral("[Info]\nperiod=2\n"));
    // A stored period of 2 survives, and only the date fields change.
    ASSERT_TRUE(writeCompletedCheck(m_path, {9, 10, 2026}));
    EXPECT_EQ(value(QStringLiteral("period")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("last_day")), QStringLiteral("9"));
    EXPECT_EQ(value(QStringLiteral("last_month")), QStringLiteral("10"));

    QFile::remove(m_path);
    // With no file, a completed check stores the weekly period 1 as well.
    ASSERT_TRUE(writeCompletedCheck(m_path, {9, 10, 2026}));
    EXPECT_EQ(value(QStringLiteral("period")), QStringLiteral("1"));
}

TEST_F(ScheduleFileTest, ThePeriodReadsWeeklyWhenMissing)
{
    // With no file, the period reads as 1.
    EXPECT_EQ(readPeriod(m_path), 1);
    ASSERT_TRUE(writePeriod(m_path, 3));
    EXPECT_EQ(readPeriod(m_path), 3);
}

} // namespace
