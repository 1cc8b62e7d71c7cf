/*
 * Checks that startUpdater runs the updater program located by updaterProgram in a given folder,
 * passing the mode as its argument. It also checks that startScheduledCheck starts that program
 * only when the schedule file says a check is due. The fixture puts a shell script in the
 * updater's place that writes its arguments to a record file, and startedWith polls for that file.
 * SetUp clears the folder and the schedule file, so every test starts with neither.
 */
#include "support/TestFolders.h"

#include <updater/ScheduleFile.h>
#include <updater/UpdaterLauncher.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using namespace updater;

namespace {

// A program folder whose "patchet" is a script that writes its arguments to a file.
class Launcher : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        QFile::remove(m_schedule);
    }
    void installFakeUpdater()
    {
        // The script echoes "$@" into the record file, whose path is embedded in the script in the
        // local 8-bit encoding.
        writeTestFile(updaterProgram(m_folder),
                      "#!/bin/sh\necho \"$@\" > \"" + QFile::encodeName(m_record) + "\"\n");
        // The owner execute bit is what lets the script be started as a program.
        QFile::setPermissions(updaterProgram(m_folder),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // What the fake was started with, once it has run.
    QByteArray startedWith() const
    {
        QElapsedTimer waited;
        waited.start();
        // Polls every 20 ms for at most 5 seconds, because the updater runs as a separate process
        // and writes its record later.
        while (!QFile::exists(m_record) && waited.elapsed() < 5000)
            QThread::msleep(20);
        QThread::msleep(50); // let the script finish its line
        // trimmed drops the newline that echo appends.
        return readTestFile(m_record).trimmed();
    }

    const QString m_folder = testRoot() + QStringLiteral("/launcher/");
    const QString m_record = testRoot() + QStringLiteral("/launcher-args.txt");
    const QString m_schedule = scheduleFilePath();
};

TEST_F(Launcher, StartsTheUpdaterBesideTheProgramWithItsMode)
{
    installFakeUpdater();
    for (const auto& [mode, argument] : {std::pair{UpdaterMode::Setup, "setup"},
                                         {UpdaterMode::StartUpdate, "startupdate"},
                                         {UpdaterMode::Scheduled, "scheduled"}}) {
        // Removing the record before each start makes startedWith wait for this start's own
        // output, not the previous mode's.
        QFile::remove(m_record);
        ASSERT_TRUE(startUpdater(mode, m_folder));
        EXPECT_EQ(startedWith(), QByteArray(argument));
    }
}

TEST_F(Launcher, AMissingUpdaterIsAFailedStart)
{
    EXPECT_FALSE(startUpdater(UpdaterMode::StartUpdate, m_folder));
    // The last check is 1 June 2025 with a weekly period, so 1 January 2026 is due; with no
    // updater present, the result must be FailedToStart rather than NotDue.
    writeTestFile(m_schedule, "[Info]\nperiod=1\nlast_day=1\nlast_month=6\nlast_year=2025\n");
    EXPECT_EQ(startScheduledCheck(m_schedule, {1, 1, 2026}, m_folder),
              ScheduledStart::FailedToStart);
}

TEST_F(Launcher, AScheduledStartRunsOnlyWhenACheckIsDue)
{
    installFakeUpdater();
    writeTestFile(m_schedule, "[Info]\nperiod=1\nlast_day=1\nlast_month=6\nlast_year=2026\n");
    // The period is weekly from 1 June 2026: 8 June is seven days later and not due, while 9 June
    // is eight days later and starts the updater in scheduled mode.
    EXPECT_EQ(startScheduledCheck(m_schedule, {8, 6, 2026}, m_folder), ScheduledStart::NotDue);
    EXPECT_EQ(startScheduledCheck(m_schedule, {9, 6, 2026}, m_folder), ScheduledStart::Started);
    EXPECT_EQ(startedWith(), QByteArray("scheduled"));

    // Never automatically, yet the user's own start still runs.
    writeTestFile(m_schedule, "[Info]\nperiod=3\n");
    // Clearing the record makes the next check prove that it wrote nothing itself.
    QFile::remove(m_record);
    EXPECT_EQ(startScheduledCheck(m_schedule, {9, 6, 2026}, m_folder), ScheduledStart::NotDue);
    ASSERT_TRUE(startUpdater(UpdaterMode::StartUpdate, m_folder));
    EXPECT_EQ(startedWith(), QByteArray("startupdate"));
}

} // namespace
