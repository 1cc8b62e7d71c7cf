/*
 * Runs one update check on the worker thread. It reaches the window only through CheckUi and
 * shares progress and status with it through CheckState. check downloads update.ini and compares
 * its version with the installed version.ini. On the user's yes it downloads the installer,
 * verifies its SHA-256 against the checksum update.ini publishes, and starts it detached; it may
 * then offer a new major version's web page. download bounds each transfer by size and time, both
 * during the transfer in onProgress and once more after it completes.
 */
#include "UpdateWorker.h"

#include "FetchkitLibrary.h"
#include "Messages.h"
#include "UpdateServer.h"

#include <platform/IniFile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <thread>

namespace updater {

namespace {

constexpr int kFirstMajorVersionToAnnounce = 4;
constexpr int kMaximumWebAddress = 1023;

// What a killed run left of a download: the library's "<file>.partXXXXXX" files. Any older than
// the download may last cannot belong to one still running.
void removeAbandonedParts(const QString& destination, std::chrono::milliseconds lasts)
{
    const QFileInfo target(destination);
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-lasts.count());
    const QFileInfoList parts = QDir(target.absolutePath())
                                    .entryInfoList({target.fileName() + QStringLiteral(".part*")},
                                                   QDir::Files | QDir::Hidden | QDir::System);
    // A part modified before now minus the download's time limit is removed. With a 2-minute
    // limit, a part last written 3 minutes ago goes, and one written 1 minute ago stays.
    for (const QFileInfo& part : parts)
        if (part.lastModified() < before)
            QFile::remove(part.absoluteFilePath());
}

} // namespace

std::optional<int> readVersion(const QString& path)
{
    const auto text =
        platform::IniFile::load(path).value(QStringLiteral("Info"), QStringLiteral("version_e"));
    if (!text)
        return std::nullopt;
    // Digits only: a version that is no number must not pass for 0 and end a check as done.
    const QString digits = text->trimmed();
    // Nine digits always fit an int, whose maximum has ten. The code-point test rejects non-ASCII
    // digits that isDigit accepts.
    if (digits.isEmpty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    return platform::parseDecimal(digits);
}

bool startInstaller(const QString& path)
{
    // Sets exactly owner read, write and execute and drops every other permission. If this fails,
    // nothing is started.
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    // Starts with no arguments and the installer's own folder as working directory, and does not
    // wait for it to end.
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

UpdateWorker::UpdateWorker(CheckState& state, CheckUi& ui, const FetchkitLibrary& library,
                           WorkerSetup setup)
    : m_state(state), m_ui(ui), m_library(library), m_setup(std::move(setup))
{
}

void UpdateWorker::run()
{
    check();
    // Every early return from check leaves the status Running, and so does a cancel; here that
    // becomes Failed before the window hears finished.
    if (m_state.status() == CheckStatus::Running)
        m_state.setStatus(CheckStatus::Failed);
    m_ui.finished();
}

void UpdateWorker::check()
{
    m_ui.log(message(kChecking));
    if (!m_library.usable()) {
        // The %s in the message is replaced by the library's load error.
        m_ui.inform(message(kCannotRun).replace(QLatin1String("%s"), m_library.loadError()));
        return;
    }
    // Failures are reported inside download and onProgress, so this only returns.
    if (!download(kUpdateIni, m_setup.manifestLimit))
        return;

    const auto local = readVersion(m_setup.programFolder + QStringLiteral("version.ini"));
    if (!local) {
        m_ui.inform(message(kLocalIniError));
        return;
    }
    const auto remote = readVersion(updateIniPath());
    if (!remote) {
        m_ui.inform(message(kServerIniError));
        return;
    }

    // Compared only as integers: a local version equal to or newer than the remote one skips the
    // installer.
    if (*local < *remote) {
        // A no from the user still goes on to done. Only a failed download, checksum or start ends
        // the check here.
        if (m_ui.askYesNo(message(kAskUpgrade)) && !downloadAndRunInstaller())
            return;
    } else {
        m_ui.log(message(kNewestInstalled) + QStringLiteral("\r\n"));
        pause(m_setup.newestPause);
    }
    // A cancel during the download or the pause returns before done, and run then marks the check
    // failed.
    if (m_state.abortRequested())
        return;
    m_state.setStatus(CheckStatus::Done);
    offerMajorVersion();
}

bool UpdateWorker::download(const QString& name, const DownloadLimit& limit)
{
    const QString destination = m_setup.patchetFolder + name;
    // Old parts are cleared using this download's own time limit as their age.
    removeAbandonedParts(destination, limit.time);
    if (!m_state.prepareRequest(fileAddress(m_setup.server, name).toEncoded(),
                                QFile::encodeName(destination))) {
        m_ui.inform(
            message(kCannotRun)
                .replace(QLatin1String("%s"), QStringLiteral("The address or path is too long.")));
        return false;
    }
    // Bounds are set just before the library call, so onProgress measures this file. The
    // first-report flag lets the bar take this file's size.
    m_firstReport = true;
    m_byteLimit = limit.bytes;
    m_deadline = std::chrono::steady_clock::now() + limit.time;
    m_outOfBounds = false;
    bool complete = m_library.download(
        m_state.request(), [this](const FetchkitProgress& report) { return onProgress(report); });
    // A library that reports no progress still cannot hand over more than the limit.
    if (complete && QFileInfo(destination).size() > limit.bytes) {
        QFile::remove(destination);
        m_outOfBounds = true;
        complete = false;
    }
    if (m_outOfBounds && !m_state.abortRequested()) {
        m_ui.log(QStringLiteral("\r\n") + message(kDownloadOutOfBounds) + QStringLiteral("\r\n"));
        m_ui.inform(message(kDownloadOutOfBounds));
    }
    // Reset afterwards, so a report outside a download is never stopped.
    m_byteLimit = std::numeric_limits<qint64>::max();
    m_deadline = std::chrono::steady_clock::time_point::max();
    // Success needs a complete transfer, no cancel, and a regular file at the destination.
    return complete && !m_state.abortRequested() && QFileInfo(destination).isFile();
}

int UpdateWorker::onProgress(const FetchkitProgress& report)
{
    // Failed and complete reports are never stopped. An in-progress report is stopped when its
    // announced or received size is over the limit or the deadline has passed. Example: with a
    // 65536-byte limit, a server announcing 100000 bytes is stopped at the first report.
    if (!report.failed && !report.complete &&
        (qint64(report.size) > m_byteLimit || qint64(report.received) > m_byteLimit ||
         std::chrono::steady_clock::now() > m_deadline)) {
        m_outOfBounds = true;
        return 0; // the library stops as on an abort and removes what it wrote
    }
    if (report.failed) {
        m_ui.log(QStringLiteral("\r\n") + message(kServerUnreachableLog) + QStringLiteral("\r\n"));
        if (!m_setup.quietWhenUnreachable)
            m_ui.inform(message(kServerUnreachableBox));
    } else if (report.complete) {
        m_ui.log(message(kFileComplete));
        m_state.completeFile(report.size);
        m_ui.progressChanged();
    } else {
        // The first report that knows the size sets the bar's total for this file.
        if (m_firstReport && report.size != 0) {
            m_state.setTotal(report.size);
            m_firstReport = false;
        }
        m_state.setReceived(report.received);
        m_ui.progressChanged();
    }
    return 1;
}

bool UpdateWorker::downloadAndRunInstaller()
{
    m_ui.log(message(kDownloading));
    m_state.startFile();
    m_ui.progressChanged();
    // Nothing is fetched, let alone run, unless the server publishes what it must match.
    const auto expected = publishedChecksum(updateIniPath());
    // A missing or malformed checksum is reported as a mismatch, and nothing is downloaded.
    if (!expected) {
        m_ui.inform(message(kChecksumMismatch));
        return false;
    }
    if (!download(kInstallerName, m_setup.installerLimit))
        return false;
    const QString installer = m_setup.patchetFolder + kInstallerName;
    // An unreadable installer gives none, which never equals the expected digest, so it too is
    // removed and refused.
    if (fileChecksum(installer) != expected) {
        QFile::remove(installer);
        m_ui.inform(message(kChecksumMismatch));
        return false;
    }
    // Hidden before the start and shown again if the start fails.
    m_ui.hideWindow();
    if (!startInstaller(installer)) {
        m_ui.showWindow();
        m_ui.inform(message(kInstallerNotStarted));
        return false;
    }
    // A cancel cuts this pause short, but the installer has already started, so the answer stays
    // true.
    pause(m_setup.installerPause);
    return true;
}

void UpdateWorker::offerMajorVersion()
{
    // update.ini is read again from disk. A missing PurchaseInfo section gives no version and
    // simply returns.
    const auto file = platform::IniFile::load(updateIniPath());
    const auto version =
        file.value(QStringLiteral("PurchaseInfo"), QStringLiteral("new_major_version"));
    const QString web =
        file.value(QStringLiteral("PurchaseInfo"), QStringLiteral("new_major_version_web"))
            .value_or(QString());
    // A longer address is refused whole: a cut one could lead anywhere.
    if (!version || platform::parseDecimal(*version) < kFirstMajorVersionToAnnounce ||
        web.isEmpty() || web.size() > kMaximumWebAddress)
        return;
    const QUrl address(web, QUrl::StrictMode);
    // The address comes from the server: only a web page may go to the browser.
    if (!isWebPageAddress(address))
        return;
    m_ui.showWindow();
    const QString question =
        message(kAskMajorVersion)
            .replace(QLatin1String("%d"), QString::number(platform::parseDecimal(*version)));
    if (m_ui.askYesNo(question))
        m_ui.openAddress(address);
}

void UpdateWorker::pause(std::chrono::milliseconds duration) const
{
    // In steps, so a cancel does not wait out the pause.
    constexpr std::chrono::milliseconds kStep{50};
    // Example: 3000 ms sleeps 60 steps of 50 ms, and 120 ms sleeps 50, 50 and 20. A cancel is
    // noticed within one step.
    for (auto left = duration; left.count() > 0 && !m_state.abortRequested(); left -= kStep)
        std::this_thread::sleep_for(std::min(left, kStep));
}

} // namespace updater
