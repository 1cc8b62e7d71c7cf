/*
 * Drives the updater's windows in the GUI thread against a LoopbackServer. It covers CheckWindow's
 * whole check plus its stop and close paths, ScheduleDialog's option buttons and results, and
 * runPatchet started from its arguments. ScriptedPrompter stands in for message boxes by answering
 * from a queue and recording what was asked and told, so no test waits on a user. Window tests
 * wait with runUntil, which keeps processing events meanwhile. Dialog tests queue their clicks on
 * a zero-delay timer, which fires inside runModal's own loop once the dialog shows.
 */
#include "LoopbackServer.h"
#include "support/TestFolders.h"

#include <platform/Folders.h>
#include <platform/IniFile.h>
#include <updater/CheckWindow.h>
#include <updater/Messages.h>
#include <updater/PatchetApp.h>
#include <updater/Prompter.h>
#include <updater/ScheduleDialog.h>
#include <updater/ScheduleFile.h>
#include <updater/UpdateServer.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <deque>

using namespace updater;

namespace {

class ScriptedPrompter : public Prompter {
public:
    // Answers are taken from the front, and an empty queue answers no.
    std::deque<bool> answers; // No once they run out
    // Every question asked and every message told is recorded here, in order.
    QStringList questions, told;

    bool askYesNo(QWidget*, const QString& text) override
    {
        questions << text;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void inform(QWidget*, const QString& text) override { told << text; }
    // Addresses are never opened.
    void openAddress(const QUrl&) override {}
};

// Runs the window thread's events until the condition holds or 10 seconds pass.
template <typename Condition> bool runUntil(Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    // Each processEvents call lasts at most 20 ms. The condition is evaluated once more at the
    // end, so a success that arrives on the last pass still counts.
    while (!condition() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Reads one key of the schedule file's Info section as text, or "<missing>" when it is absent.
QString scheduleValue(const QString& key)
{
    return platform::IniFile::load(scheduleFilePath())
        .value(QStringLiteral("Info"), key)
        .value_or(QStringLiteral("<missing>"));
}

class CheckWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listening());
        // The patchet folder holds the schedule file and any downloaded installer, so removing it
        // clears both from earlier tests.
        QDir(platform::patchetFolder()).removeRecursively();
        // The installed version is 305, which every published version is compared with.
        writeTestFile(testProgramFolder() + QStringLiteral("version.ini"),
                      "[Info]\nversion_e=305\n");
    }

    void publish(const QByteArray& version, LoopbackServer::Answer installer = {})
    {
        // update.ini names the version and a sha256 of 64 zeros. The installer answer defaults to
        // a 200 with an empty body.
        m_server.answer(
            QStringLiteral("/update/update.ini"),
            {200, "[Info]\nversion_e=" + version + "\nsha256=" + QByteArray(64, '0') + "\n"});
        m_server.answer(QStringLiteral("/update/") + kInstallerName, installer);
    }

    std::unique_ptr<CheckWindow> openWindow()
    {
        WorkerSetup setup{QUrl(m_server.base()), platform::patchetFolder(), testProgramFolder()};
        setup.newestPause = std::chrono::milliseconds(0);
        auto window = std::make_unique<CheckWindow>(m_prompter, setup, scheduleFilePath(),
                                                    QStringLiteral(EMBLEMIST_BUILT_PROGRAM_DIR));
        // Fails the test, without stopping it, if the window cannot be created.
        EXPECT_TRUE(window->create(nullptr, QStringLiteral("check"), ui::WS_OVERLAPPEDWINDOW));
        window->moveWindow(0, 0, 420, 252);
        window->showWindow();
        return window;
    }

    // Opens the window on an installer download that stalls half way.
    std::unique_ptr<CheckWindow> openOnStalledDownload()
    {
        // Version 306 is newer than 305, so the window asks about upgrading. The queued yes starts
        // the installer download, which the server stalls after 100000 of its 200000 bytes.
        publish("306", {200, QByteArray(200000, 'z'), /*stall=*/true});
        m_prompter.answers = {true}; // upgrade
        auto window = openWindow();
        // First waits until the installer's size reaches the window state, then until the filled
        // bar is at least 197 pixels wide (394 / 2).
        EXPECT_TRUE(runUntil([&] { return window->state().total() == 200000; }));
        // Half the installer and all of update.ini, against the installer's size.
        EXPECT_TRUE(runUntil([&] { return window->filledBar().width() >= 394 / 2; }));
        return window;
    }

    LoopbackServer m_server;
    ScriptedPrompter m_prompter;
};

TEST_F(CheckWindowTest, ACompletedCheckClosesTheWindowAndStoresTodaysDate)
{
    publish("305");
    auto window = openWindow();
    // The published 305 equals the installed version, so the check ends without a download and the
    // window closes by itself.
    ASSERT_TRUE(runUntil([&] { return !window->exists(); }));
    EXPECT_EQ(window->state().status(), CheckStatus::Done);
    EXPECT_TRUE(window->logText().contains(message(kNewestInstalled)));
    const Date now = today();
    EXPECT_EQ(scheduleValue(QStringLiteral("last_day")), QString::number(now.day));
    EXPECT_EQ(scheduleValue(QStringLiteral("last_month")), QString::number(now.month));
    EXPECT_EQ(scheduleValue(QStringLiteral("last_year")), QString::number(now.year));
    // The file did not exist, so the date is stored with the weekly period 1.
    EXPECT_EQ(scheduleValue(QStringLiteral("period")), QStringLiteral("1"));
}

TEST_F(CheckWindowTest, AFailedCheckClosesTheWindowWithoutADate)
{
    auto window = openWindow(); // nothing published: the server answers 404
    ASSERT_TRUE(runUntil([&] { return !window->exists(); }));
    EXPECT_EQ(window->state().status(), CheckStatus::Failed);
    // The failure is told exactly once, in a box.
    EXPECT_EQ(m_prompter.told, QStringList{message(kServerUnreachableBox)});
    EXPECT_TRUE(window->logText().contains(message(kServerUnreachableLog)));
    // No schedule file is written at all, so a failed check stores no date.
    EXPECT_FALSE(QFile::exists(scheduleFilePath()));
}

TEST_F(CheckWindowTest, StopAsksFirstAndYesCancelsTheDownloadWithoutADate)
{
    auto window = openOnStalledDownload();
    // Answering no to the cancel question keeps both the window and the transfer.
    m_prompter.answers = {false};
    window->send(ui::WM_COMMAND, CheckWindow::kStop, 0);
    EXPECT_TRUE(window->exists());
    EXPECT_EQ(m_prompter.questions.last(), message(kAskCancel));

    m_prompter.answers = {true};
    // Answering yes closes the window at once and sets the abort request that the worker sees.
    window->send(ui::WM_COMMAND, CheckWindow::kStop, 0);
    EXPECT_FALSE(window->exists());
    EXPECT_TRUE(window->state().abortRequested());
    QElapsedTimer joined;
    joined.start();
    window.reset(); // waits for the worker
    // The stalled transfer must end within 5 seconds of the abort instead of waiting on the
    // server.
    EXPECT_LT(joined.elapsed(), 5000);
    EXPECT_FALSE(QFile::exists(scheduleFilePath()));
    // No installer file is left behind in the patchet folder.
    EXPECT_FALSE(QFile::exists(platform::patchetFolder() + kInstallerName));
    EXPECT_EQ(m_prompter.told, QStringList()); // a cancel is no failure to report
}

TEST_F(CheckWindowTest, ClosingFromTheCaptionCancelsWithoutAsking)
{
    auto window = openOnStalledDownload();
    window->send(ui::WM_CLOSE);
    EXPECT_FALSE(window->exists());
    // Only the upgrade question was ever asked, so closing from the caption adds none.
    EXPECT_EQ(m_prompter.questions, QStringList{message(kAskUpgrade)});
    window.reset();
    EXPECT_FALSE(QFile::exists(scheduleFilePath()));
}

// Returns the child option button with the given control id, or null when there is none.
ui::UIWindowRadio* radio(ScheduleDialog& dialog, int id)
{
    // The toolkit's classes have no meta-object of their own, so no findChildren<UIWindowRadio*>.
    for (QObject* child : dialog.children())
        if (auto* button = dynamic_cast<ui::UIWindowRadio*>(child);
            button && button->controlId() == id)
            return button;
    return nullptr;
}

// A press and release on a control, as the mouse gives them.
void click(ui::UIWindow* control)
{
    ASSERT_NE(control, nullptr);
    // Both messages go to the same point 4, 4 inside the control, so it sees a complete click.
    control->send(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::makeLParam(4, 4));
    control->send(ui::WM_LBUTTONUP, 0, ui::makeLParam(4, 4));
}

struct DialogCase {
    const char* stored; // patchet.ini, or none
    int initial;        // the radio button on when the dialog opens
    std::vector<int> clicks;
    // What runModal must return.
    int result;
    const char* period; // stored afterwards
};

class ScheduleDialogTest : public testing::TestWithParam<DialogCase> {};

TEST_P(ScheduleDialogTest, ShowsAndStoresThePeriod)
{
    const DialogCase& c = GetParam();
    const QString path = scheduleFilePath();
    QFile::remove(path);
    if (c.stored)
        writeTestFile(path, c.stored);
    ScheduleDialog dialog(path);
    int initial = 0;
    // The zero-delay timer fires inside runModal's loop after the dialog has shown, so the button
    // that is on at opening is read there.
    QTimer::singleShot(0, [&] {
        initial = dialog.checkedButton();
        for (int id : c.clicks) {
            // Ids from kWeekly to kNever are option buttons and are clicked as the mouse would
            // click them; any other id goes in as a WM_COMMAND, the way a push button reports it.
            if (id >= ScheduleDialog::kWeekly && id <= ScheduleDialog::kNever) {
                click(radio(dialog, id));
                EXPECT_EQ(dialog.checkedButton(), id);
            } else {
                dialog.send(ui::WM_COMMAND, std::uint32_t(id), 0);
            }
        }
    });
    EXPECT_EQ(dialog.runModal(static_cast<ui::UIWindow*>(nullptr), ScheduleDialog::kResourceNumber),
              c.result);
    EXPECT_EQ(initial, c.initial);
    EXPECT_EQ(scheduleValue(QStringLiteral("period")), QString::fromLatin1(c.period));
}

// In the table, ids 100, 101 and 102 stand for the periods 1, 2 and 3. An unknown stored period
// such as 7 opens on 102, yet Cancel leaves it stored. OK or check-now stores the chosen period,
// while Cancel keeps whatever was stored.
INSTANTIATE_TEST_SUITE_P(
    Periods, ScheduleDialogTest,
    testing::Values(
        DialogCase{nullptr, 100, {ui::IDOK}, ui::IDOK, "1"},
        DialogCase{"[Info]\nperiod=2\n", 101, {102, ui::IDOK}, ui::IDOK, "3"},
        // A click on the button that is on leaves it on.
        DialogCase{"[Info]\nperiod=2\n", 101, {101, ui::IDOK}, ui::IDOK, "2"},
        DialogCase{"[Info]\nperiod=3\n", 102, {100, ui::IDCANCEL}, ui::IDCANCEL, "3"},
        DialogCase{"[Info]\nperiod=7\n", 102, {ui::IDCANCEL}, ui::IDCANCEL, "7"},
        DialogCase{
            nullptr, 100, {101, ScheduleDialog::kCheckNow}, ScheduleDialog::kCheckNow, "2"}));

TEST(ScheduleDialogLook, IsDrawnOnItsBackgroundAndReturnPressesOk)
{
    QFile::remove(scheduleFilePath());
    ScheduleDialog dialog(scheduleFilePath());
    QImage picture;
    bool optionButtons = false;
    QTimer::singleShot(0, [&] {
        // Renders the shown dialog into an image before Return closes it.
        picture = dialog.grab().toImage();
        // The periods are option buttons, not check boxes.
        optionButtons = radio(dialog, ScheduleDialog::kWeekly) != nullptr;
        EXPECT_EQ(dialog.windowTitle(), message(kCaption));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return with no button clicked must close the dialog with IDOK.
        QApplication::sendEvent(&dialog, &enter);
    });
    EXPECT_EQ(dialog.runModal(static_cast<ui::UIWindow*>(nullptr), ScheduleDialog::kResourceNumber),
              ui::IDOK);
    ASSERT_FALSE(picture.isNull());
    // A corner no control covers shows the dialog's own background, not black.
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, 3), QColor(240, 240, 240));
    EXPECT_TRUE(optionButtons);
    // OK with no earlier file stores the weekly period.
    EXPECT_EQ(scheduleValue(QStringLiteral("period")), QStringLiteral("1"));
}

TEST(Patchet, WithoutAnArgumentDoesNothing)
{
    ScriptedPrompter prompter;
    QFile::remove(scheduleFilePath());
    // With no arguments, runPatchet returns 0 and writes no schedule file.
    EXPECT_EQ(runPatchet({}, prompter), 0);
    EXPECT_FALSE(QFile::exists(scheduleFilePath()));
}

TEST(Patchet, SetupThenCheckNowRunsTheCheckToTheEnd)
{
    LoopbackServer server;
    server.answer(QStringLiteral("/update/update.ini"), {200, "[Info]\nversion_e=305\n"});
    QDir(platform::patchetFolder()).removeRecursively();
    // The schedule file's server key points the check at the loopback server.
    writeTestFile(scheduleFilePath(), ("[Info]\nserver=" + server.base() + "\n").toUtf8());
    writeTestFile(testProgramFolder() + QStringLiteral("version.ini"), "[Info]\nversion_e=305\n");
    const QString library = testProgramFolder() + QStringLiteral(FETCHKIT_LIBRARY_NAME);
    // QFile::copy refuses to overwrite, so any earlier copy of the library is removed first.
    QFile::remove(library);
    ASSERT_TRUE(QFile::copy(QStringLiteral(EMBLEMIST_BUILT_PROGRAM_DIR "/" FETCHKIT_LIBRARY_NAME),
                            library));

    // Presses "monthly", then "check now", in the dialog once it shows.
    QTimer::singleShot(0, [] {
        // Finds the ScheduleDialog that setup mode has shown among the top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<ScheduleDialog*>(widget); dialog && dialog->exists()) {
                click(radio(*dialog, ScheduleDialog::kMonthly));
                dialog->send(ui::WM_COMMAND, ScheduleDialog::kCheckNow, 0);
            }
    });
    // A check that never ends fails the test instead of hanging it.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    // After 20 seconds, exit(99) ends the running event loop.
    QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    failsafe.start(20000);

    ScriptedPrompter prompter;
    EXPECT_EQ(runPatchet({QStringLiteral("setup")}, prompter), 0);
    // Any messages told are joined with '|' into the failure text.
    EXPECT_TRUE(prompter.told.isEmpty()) << prompter.told.join(u'|').toStdString();
    EXPECT_EQ(scheduleValue(QStringLiteral("period")), QStringLiteral("2"));
    EXPECT_EQ(scheduleValue(QStringLiteral("last_year")), QString::number(today().year));
    // Only update.ini was requested, because 305 is already installed and no installer is fetched.
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/update/update.ini")});
}

TEST(Patchet, AnInsecureServerIsRefusedBeforeAnythingIsFetched)
{
    // The server address uses plain http.
    writeTestFile(scheduleFilePath(), "[Info]\nserver=http://updates.example.com/update\n");
    ScriptedPrompter prompter;
    // runPatchet still returns 0 after refusing the server.
    EXPECT_EQ(runPatchet({QStringLiteral("startupdate")}, prompter), 0);
    ASSERT_EQ(prompter.told.size(), 1);
    EXPECT_TRUE(prompter.told[0].contains(QStringLiteral("https")))
        << prompter.told[0].toStdString();
    // No date is stored, because the check never ran.
    EXPECT_EQ(scheduleValue(QStringLiteral("last_day")), QStringLiteral("<missing>"));
}

} // namespace
