/*
 * Runs UpdateWorker end to end against a LoopbackServer that serves update.ini and the installer,
 * with ScriptedUi standing in for the user and recording every question, message, log line and
 * window call. The Worker fixture empties the patchet folder and writes a local version.ini of
 * 305. It also builds an installer script that leaves a marker file when it runs. publish() sets
 * what the server answers, and runCheck() runs one check synchronously and returns the status from
 * the shared CheckState. Tests then judge the result by that status, the UI record, the files left
 * behind and the paths the server was asked for. Standalone tests cover progress reports, server
 * addresses and the request record.
 */
#include "LoopbackServer.h"
#include "support/TestFolders.h"

#include <platform/Folders.h>
#include <updater/FetchkitLibrary.h>
#include <updater/Messages.h>
#include <updater/ScheduleFile.h>
#include <updater/UpdateServer.h>
#include <updater/UpdateWorker.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <deque>
#include <functional>
#include <string>

using namespace updater;

namespace {

// Answers the worker's questions from a script (No once it runs out) and keeps what it was told.
class ScriptedUi : public CheckUi {
public:
    // Consumed from the front, one per askYesNo call. An empty deque answers No.
    std::deque<bool> answers;
    // Both keep call order, so tests compare them whole against lists of message() texts.
    QStringList questions, told;
    QString logText;
    int hidden = 0, shown = 0, progressCalls = 0;
    QList<QUrl> opened;
    bool finishedCalled = false;
    // Runs inside progressChanged after the count, so a test can act from within a transfer in
    // progress; the cancel test uses it this way.
    std::function<void()> onProgressChanged;

    void log(const QString& text) override { logText += text; }
    void progressChanged() override
    {
        ++progressCalls;
        if (onProgressChanged)
            onProgressChanged();
    }
    // The question is recorded before the script is consulted, so questions also counts any asked
    // after the answers ran out.
    bool askYesNo(const QString& text) override
    {
        questions << text;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void inform(const QString& text) override { told << text; }
    void hideWindow() override { ++hidden; }
    void showWindow() override { ++shown; }
    void openAddress(const QUrl& address) override { opened << address; }
    void finished() override { finishedCalled = true; }
};

// A harmless installer: a script that leaves a marker in the test's folder.
QByteArray installerScript(const QString& marker)
{
    // The marker path is encoded and quoted into the script, which writes "ran" there; the marker
    // existing is the only sign the installer was started.
    return "#!/bin/sh\nprintf ran > \"" + QFile::encodeName(marker) + "\"\n";
}

// Lowercase hex, which publish() writes into update.ini as the sha256 value.
QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Polls every 20 ms for up to 5 s, because the marker is written by the started script and may
// appear only after runCheck has returned. The final check still succeeds if the file appears
// right at the deadline.
bool waitForFile(const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path) && waited.elapsed() < 5000)
        QThread::msleep(20);
    return QFile::exists(path);
}

class Worker : public testing::Test {
protected:
    // Each test starts from an empty patchet folder and no marker, with local version 305, which
    // the published 304, 305 and 306 are measured against.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listening());
        ASSERT_TRUE(m_library.usable()) << m_library.loadError().toStdString();
        QDir(m_patchet).removeRecursively();
        QDir().mkpath(m_patchet);
        QFile::remove(m_marker);
        writeTestFile(m_program + QStringLiteral("version.ini"), "[Info]\nversion_e=305\n");
        m_installer = installerScript(m_marker);
    }

    // update.ini with the given version and the installer's checksum, plus the installer.
    void publish(const QByteArray& version, const QByteArray& extra = {})
    {
        // An empty version leaves out the version_e line entirely, which the missing-version test
        // relies on. extra goes after the sha256 line, for example a [PurchaseInfo] section.
        const QByteArray info = "[Info]\n" +
                                (version.isEmpty() ? QByteArray() : "version_e=" + version + "\n") +
                                "sha256=" + sha256Hex(m_installer) + "\n" + extra;
        m_server.answer(QStringLiteral("/update/update.ini"), {200, info});
        // A test can answer this path again afterwards to serve bytes that differ from the ones
        // hashed above.
        m_server.answer(QStringLiteral("/update/") + kInstallerName, {200, m_installer});
    }

    // An empty server means the loopback server's base address, and scheduled becomes
    // quietWhenUnreachable. Both pauses are zero so tests do not wait. m_adjust runs last and can
    // override any of this. run() executes on this thread, and finished() is expected on every
    // path, success or failure.
    CheckStatus runCheck(const QString& server = {}, bool scheduled = false)
    {
        WorkerSetup setup{QUrl(server.isEmpty() ? m_server.base() : server), m_patchet, m_program};
        setup.quietWhenUnreachable = scheduled;
        setup.newestPause = std::chrono::milliseconds(0);
        setup.installerPause = std::chrono::milliseconds(0);
        if (m_adjust)
            m_adjust(setup);
        UpdateWorker worker(m_state, m_ui, m_library, setup);
        worker.run();
        EXPECT_TRUE(m_ui.finishedCalled);
        return m_state.status();
    }

    // This is how tests show that no installer download was attempted.
    bool installerAsked() const
    {
        return m_server.requests().contains(QStringLiteral("/update/") + kInstallerName);
    }

    // Empty unless a test sets it.
    std::function<void(WorkerSetup&)> m_adjust; // limits a test shrinks
    LoopbackServer m_server;
    FetchkitLibrary m_library{QStringLiteral(EMBLEMIST_BUILT_PROGRAM_DIR)};
    // Not reset by runCheck, so it carries over between runs in one test; the looping tests set
    // its status back to Running before each run.
    CheckState m_state;
    ScriptedUi m_ui;
    QByteArray m_installer;
    const QString m_patchet = platform::patchetFolder();
    const QString m_program = testProgramFolder();
    const QString m_marker = testRoot() + QStringLiteral("/installer-ran");
};

TEST_F(Worker, ANewerVersionIsDownloadedVerifiedAndStartedOnYes)
{
    publish("306");
    m_ui.answers = {true};
    EXPECT_EQ(runCheck(), CheckStatus::Done);
    EXPECT_EQ(m_ui.questions, QStringList{message(kAskUpgrade)});
    // The installer is started without runCheck waiting for it, hence the polling wait.
    EXPECT_TRUE(waitForFile(m_marker));
    EXPECT_EQ(m_ui.hidden, 1);
    EXPECT_TRUE(m_ui.told.isEmpty()) << m_ui.told.join(u'|').toStdString();
    // Checking, then the manifest completes, then downloading, then the installer completes.
    EXPECT_EQ(m_ui.logText, message(kChecking) + message(kFileComplete) + message(kDownloading) +
                                message(kFileComplete));
    // The installer is kept byte for byte, and update.ini stays too.
    EXPECT_EQ(readTestFile(m_patchet + kInstallerName), m_installer);
    EXPECT_TRUE(QFile::exists(m_patchet + QStringLiteral("update.ini")));
    // The bar ends full: both files' bytes against the installer's size, capped.
    EXPECT_DOUBLE_EQ(m_state.barFraction(), 1.0);
}

TEST_F(Worker, NoToTheUpgradeFetchesNothingMoreAndCompletes)
{
    publish("306");
    m_ui.answers = {false};
    EXPECT_EQ(runCheck(), CheckStatus::Done);
    // Refusing the upgrade means the installer path is never requested.
    EXPECT_FALSE(installerAsked());
    EXPECT_FALSE(QFile::exists(m_marker));
}

TEST_F(Worker, TheSameOrAnOlderVersionNeedsNoUpdate)
{
    // 305 equals the local version and 304 is older; the UI is reset for each pass so only this
    // pass's questions and log count.
    for (const QByteArray& version : QByteArrayList{"305", "304"}) {
        SCOPED_TRACE(version.toStdString());
        m_ui = ScriptedUi();
        publish(version);
        EXPECT_EQ(runCheck(), CheckStatus::Done);
        EXPECT_TRUE(m_ui.questions.isEmpty());
        EXPECT_TRUE(m_ui.logText.endsWith(message(kNewestInstalled) + QStringLiteral("\r\n")));
        EXPECT_FALSE(installerAsked());
    }
}

TEST_F(Worker, MissingVersionsFailWithTheirMessage)
{
    // No version_e line at all is reported as a server ini error.
    publish("");
    EXPECT_EQ(runCheck(), CheckStatus::Failed);
    EXPECT_EQ(m_ui.told, QStringList{message(kServerIniError)});

    m_ui = ScriptedUi();
    publish("306");
    // With the server fine but no local version.ini, the check fails before any installer request.
    QFile::remove(m_program + QStringLiteral("version.ini"));
    EXPECT_EQ(runCheck(), CheckStatus::Failed);
    EXPECT_EQ(m_ui.told, QStringList{message(kLocalIniError)});
    EXPECT_FALSE(installerAsked());
}

TEST_F(Worker, AnInstallerThatDoesNotMatchItsChecksumIsRemovedAndNeverRun)
{
    publish("306");
    // The served bytes differ from those whose hash was published.
    m_server.answer(QStringLiteral("/update/") + kInstallerName,
                    {200, m_installer + "# changed on the way\n"});
    m_ui.answers = {true};
    EXPECT_EQ(runCheck(), CheckStatus::Failed);
    EXPECT_EQ(m_ui.told, QStringList{message(kChecksumMismatch)});
    EXPECT_FALSE(QFile::exists(m_patchet + kInstallerName));
    EXPECT_EQ(m_ui.hidden, 0);
    // Gives a wrongly started script time to leave its marker, so its absence shows nothing ran.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(m_marker));
}

TEST_F(Worker, WithoutAPublishedChecksumNoInstallerIsFetched)
{
    // Empty, 64 non-hex characters (the length of a SHA-256 hex string) and a short valid hex
    // string: each fails with a checksum mismatch before the installer is requested.
    for (const QByteArray& sha : {QByteArray(), QByteArray(64, 'x'), QByteArray("abcd")}) {
        m_ui = ScriptedUi();
        m_ui.answers = {true};
        m_server.answer(QStringLiteral("/update/update.ini"),
                        {200, "[Info]\nversion_e=306\nsha256=" + sha + "\n"});
        EXPECT_EQ(runCheck(), CheckStatus::Failed);
        EXPECT_EQ(m_ui.told, QStringList{message(kChecksumMismatch)});
        EXPECT_FALSE(installerAsked());
    }
}

TEST_F(Worker, AnUnreachableServerIsReportedAndFails)
{
    // The first address uses closedPort(); the second is the fixture's own server with nothing
    // published.
    const QString closed =
        QStringLiteral("http://127.0.0.1:%1/update").arg(LoopbackServer::closedPort());
    // A server that answers with an error is as good as none. Only the user's own check says
    // so in a message; a scheduled one only logs it.
    for (const bool scheduled : {false, true})
        for (const QString& server : {closed, m_server.base()}) {
            SCOPED_TRACE(server.toStdString() + (scheduled ? " scheduled" : " asked"));
            m_ui = ScriptedUi();
            EXPECT_EQ(runCheck(server, scheduled), CheckStatus::Failed);
            EXPECT_EQ(m_ui.told,
                      scheduled ? QStringList() : QStringList{message(kServerUnreachableBox)});
            // Both the asked and the scheduled check log the same two lines, each ended by CRLF.
            EXPECT_EQ(m_ui.logText, message(kChecking) + QStringLiteral("\r\n") +
                                        message(kServerUnreachableLog) + QStringLiteral("\r\n"));
            // A failed manifest download leaves no update.ini behind.
            EXPECT_FALSE(QFile::exists(m_patchet + QStringLiteral("update.ini")));
        }
}

TEST_F(Worker, ACancelDuringTheDownloadEndsItQuietlyAndLeavesNoFile)
{
    publish("306");
    // 200000 bytes served with stall set, so the transfer does not end by itself.
    m_server.answer(QStringLiteral("/update/") + kInstallerName,
                    {200, QByteArray(200000, 'z'), /*stall=*/true});
    m_ui.answers = {true};
    // The first sign of the installer arriving cancels, from inside the transfer.
    m_ui.onProgressChanged = [this] {
        // Only the installer's size is 200000, so the manifest download is never cancelled.
        if (m_state.total() == 200000)
            m_state.requestAbort();
    };
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(runCheck(), CheckStatus::Failed);
    EXPECT_LT(took.elapsed(), 20000); // not the library's stall timeout
    EXPECT_TRUE(m_ui.told.isEmpty()) << m_ui.told.join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(m_patchet + kInstallerName));
    // The completed manifest is the only file left; the cancelled installer leaves nothing.
    EXPECT_EQ(QDir(m_patchet).entryList(QDir::Files), QStringList{QStringLiteral("update.ini")});
}

TEST_F(Worker, AServerVersionThatIsNoNumberFailsTheCheck)
{
    // Letters, a number with a suffix, a dotted version and a negative number are all rejected as
    // a server ini error.
    for (const char* version : {"abc", "306abc", "3.0.6", "-306"}) {
        SCOPED_TRACE(version);
        m_ui = ScriptedUi();
        // m_state persists from the previous pass, so each pass starts it from Running.
        m_state.setStatus(CheckStatus::Running);
        publish(version);
        EXPECT_EQ(runCheck(), CheckStatus::Failed);
        EXPECT_EQ(m_ui.told, QStringList{message(kServerIniError)});
        EXPECT_FALSE(installerAsked());
    }
}

// A manifest that never ends, claims 1.9 GB or drips, and an installer past its limit: each
// ends the check as failed, is told, and leaves no file, partial or whole.
TEST_F(Worker, DownloadsPastTheirLimitsEndTheCheckAndLeaveNothingBehind)
{
    using Answer = LoopbackServer::Answer;
    // Each answer is 100 bytes of 'i' with the given flow and declared length.
    const auto answer = [](Answer::Flow flow, qint64 declared = -1) {
        Answer a{200, QByteArray(100, 'i')};
        a.flow = flow;
        a.declaredLength = declared;
        return a;
    };
    struct Case {
        const char* name;
        bool installer;
        Answer served;
    };
    const Case cases[] = {
        {"endless manifest", false, answer(Answer::Flow::Endless)},
        {"huge declared manifest", false, answer(Answer::Flow::Whole, qint64(1900) << 20)},
        {"dripping manifest", false, answer(Answer::Flow::Drip)},
        {"stalled manifest", false, Answer{200, QByteArray(100, 'i'), /*stall=*/true}},
        {"endless installer", true, answer(Answer::Flow::Endless)},
    };
    // Manifests get 1.5 s. The installer gets 1 MiB (1,048,576 bytes) and 20 s, which the endless
    // installer exceeds by size first.
    m_adjust = [](WorkerSetup& setup) {
        setup.manifestLimit.time = std::chrono::milliseconds(1500);
        setup.installerLimit = {qint64(1) << 20, std::chrono::seconds(20)};
    };
    // What a killed check left: gone at the next download of that file.
    const QString abandoned = m_patchet + QStringLiteral("update.ini.partQ1w2E3");
    // Dated a day back. The manifest cases expect an empty folder, so this file must be gone after
    // the first manifest download.
    writeTestFile(abandoned, QByteArray("old"));
    {
        QFile file(abandoned);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui = ScriptedUi();
        m_ui.answers = {true};
        m_state.setStatus(CheckStatus::Running);
        publish("306");
        m_server.answer(c.installer ? QStringLiteral("/update/") + kInstallerName
                                    : QStringLiteral("/update/update.ini"),
                        c.served);
        // Removes the complete manifest from the previous pass so that an empty folder proves this
        // pass left nothing, partial or whole.
        if (!c.installer)
            QFile::remove(m_patchet + QStringLiteral("update.ini"));
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(runCheck(), CheckStatus::Failed);
        EXPECT_LT(took.elapsed(), 15000);
        EXPECT_EQ(m_ui.told, QStringList{message(kDownloadOutOfBounds)});
        // Hidden is included so that leftover files with hidden names would also be counted.
        const QStringList left = QDir(m_patchet).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, c.installer ? QStringList{QStringLiteral("update.ini")} : QStringList{})
            << left.join(u' ').toStdString();
    }
}

TEST_F(Worker, ANewMajorVersionIsOfferedEvenAfterNoToTheUpgrade)
{
    // The path alone is 1100 characters long.
    const std::string longAddress =
        "new_major_version=5\nnew_major_version_web=https://example.com/" + std::string(1100, 'a') +
        "\n";
    struct Case {
        const char* purchase;
        bool offered;
    };
    const Case cases[] = {
        {"new_major_version=4\nnew_major_version_web=https://example.com/v4\n", true},
        {"new_major_version=3\nnew_major_version_web=https://example.com/v4\n", false},
        {"new_major_version=5\n", false},
        // The address comes from the server: nothing but a web page goes to the browser.
        {"new_major_version=5\nnew_major_version_web=file:///etc/passwd\n", false},
        // Too long an address is refused, never cut to one that leads elsewhere.
        {longAddress.c_str(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purchase);
        m_ui = ScriptedUi();
        // No to the upgrade, then Yes to the major version offer.
        m_ui.answers = {false, true};
        publish("306", QByteArray("[PurchaseInfo]\n") + c.purchase);
        EXPECT_EQ(runCheck(), CheckStatus::Done);
        if (c.offered) {
            ASSERT_EQ(m_ui.questions.size(), 2);
            EXPECT_EQ(m_ui.questions[1],
                      message(kAskMajorVersion).replace(QStringLiteral("%d"), QStringLiteral("4")));
            EXPECT_EQ(m_ui.shown, 1);
            // Accepting shows the window once and opens exactly the published address.
            EXPECT_EQ(m_ui.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/v4"))});
        } else {
            EXPECT_EQ(m_ui.questions.size(), 1);
            EXPECT_TRUE(m_ui.opened.isEmpty());
        }
    }
}

TEST(ProgressReports, FillTheBarAndReportTheEnd)
{
    CheckState state;
    ScriptedUi ui;
    // A library from the test root and a default setup: the worker is only used to call onProgress
    // directly, which returns 1 on every report.
    FetchkitLibrary none{testRoot()};
    UpdateWorker worker(state, ui, none, {});
    const auto report = [&](std::uint32_t received, std::uint32_t size, int failed = 0,
                            int complete = 0) {
        FetchkitProgress p{};
        p.received = received;
        p.size = size;
        p.failed = failed;
        p.complete = complete;
        EXPECT_EQ(worker.onProgress(p), 1);
    };
    report(0, 0); // size not known yet: the bar stays empty
    EXPECT_EQ(state.barFraction(), 0.0);
    report(25, 100);
    EXPECT_DOUBLE_EQ(state.barFraction(), 0.25);
    report(50, 400); // the total is the first known size of the file
    EXPECT_DOUBLE_EQ(state.barFraction(), 0.5);
    // complete=1 logs the file as complete and fills the bar.
    report(100, 100, 0, 1);
    EXPECT_EQ(ui.logText, message(kFileComplete));
    EXPECT_DOUBLE_EQ(state.barFraction(), 1.0);

    // The next file counts on from the bytes completed, and the bar never overflows.
    state.startFile();
    EXPECT_EQ(state.barFraction(), 0.0);
    state.setTotal(150);
    state.setReceived(25);
    // 25 received plus the 100 bytes completed before, against a total of 150.
    EXPECT_DOUBLE_EQ(state.barFraction(), 125.0 / 150.0);
    state.setReceived(140);
    // 140 + 100 = 240 is more than 150, capped at 1.0.
    EXPECT_DOUBLE_EQ(state.barFraction(), 1.0);

    // failed=1 both shows the unreachable box and logs the unreachable line.
    report(0, 0, 1);
    EXPECT_EQ(ui.told, QStringList{message(kServerUnreachableBox)});
    EXPECT_TRUE(ui.logText.endsWith(QStringLiteral("\r\n") + message(kServerUnreachableLog) +
                                    QStringLiteral("\r\n")));
}

TEST(ServerAddress, OnlyHttpsOrLoopbackIsAccepted)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://update.example.com/update", true},
        {"http://127.0.0.1:8080/update", true},
        {"http://127.1.2.3/update", true},
        {"http://[::1]:99/update", true},
        {"http://localhost/update", true},
        {"http://update.example.com/update", false},
        {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1/update", false},
        {"file:///tmp/update", false},
        {"update.example.com", false},
    };
    for (const auto& [address, accepted] : cases)
        EXPECT_EQ(checkServerAddress(QUrl(QString::fromLatin1(address))).ok(), accepted) << address;
}

TEST(ServerAddress, ComesFromTheScheduleFileWithTheMakersServerAsDefault)
{
    const QString file = testRoot() + QStringLiteral("/server.ini");
    QFile::remove(file);
    // With no file, the address is the default server.
    auto address = serverAddress(file);
    ASSERT_TRUE(address.ok());
    EXPECT_EQ(*address, QUrl(kDefaultServer));
    EXPECT_EQ(address->scheme(), QStringLiteral("https"));
    EXPECT_EQ(fileAddress(*address, QStringLiteral("update.ini")).toString(),
              kDefaultServer + QStringLiteral("/update.ini"));

    writeTestFile(file, "[Info]\nserver=http://updates.example.com/x\n");
    // An http server that is not loopback makes the file's address fail.
    EXPECT_FALSE(serverAddress(file).ok());
    writeTestFile(file, "[Info]\nserver=http://127.0.0.1:1234/x/\n");
    address = serverAddress(file);
    ASSERT_TRUE(address.ok());
    // A base that already ends with a slash gets no second one.
    EXPECT_EQ(fileAddress(*address, QStringLiteral("update.ini")).toString(),
              QStringLiteral("http://127.0.0.1:1234/x/update.ini"));
}

TEST(RequestRecord, HoldsTheAddressesAndKeepsACancel)
{
    CheckState state;
    ASSERT_TRUE(state.prepareRequest("http://a/b", "/tmp/c"));
    EXPECT_STREQ(state.request().source, "http://a/b");
    EXPECT_STREQ(state.request().destination, "/tmp/c");
    // A cancel made before the next request is prepared is kept in that request's abortFlag.
    state.requestAbort();
    ASSERT_TRUE(state.prepareRequest("http://a/d", "/tmp/e"));
    EXPECT_EQ(state.request().abortFlag, 1);
    EXPECT_STREQ(state.request().source, "http://a/d");
    // A 260-byte destination and a 2024-byte source are refused.
    EXPECT_FALSE(state.prepareRequest("x", QByteArray(260, 'p')));
    EXPECT_FALSE(state.prepareRequest(QByteArray(2024, 's'), "/tmp/e"));
}

} // namespace
