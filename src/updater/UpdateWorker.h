#pragma once

#include "CheckState.h"
#include "CheckUi.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <limits>
#include <optional>

namespace updater {

class FetchkitLibrary;

// What one download may cost: bytes counted as they arrive, and time from its start.
struct DownloadLimit {
    qint64 bytes;
    std::chrono::milliseconds time;
};

struct WorkerSetup {
    QUrl server;           // checked base address (serverAddress)
    QString patchetFolder; // downloads land here; ends with '/'
    QString programFolder; // holds version.ini; ends with '/'
    // How long the log stays readable after "newest installed", and how long the installer
    // gets to come up before the updater goes on.
    std::chrono::milliseconds newestPause{3000};
    std::chrono::milliseconds installerPause{1000};
    // A server that sends more than a file of its kind can be, or drips it out, ends the check
    // as a failure instead of filling the disk or keeping the check alive for ever.
    DownloadLimit manifestLimit{64 * 1024, std::chrono::minutes(2)};
    DownloadLimit installerLimit{qint64(512) << 20, std::chrono::minutes(30)};
    // A scheduled check: a server it cannot reach is only logged, the window then closes.
    bool quietWhenUnreachable = false;
};

// The check and the download, run once on the worker thread: fetch update.ini, compare
// versions, offer and fetch the installer, verify it against the published checksum and start
// it, tell about a new major version, and leave the status done or failed.
class UpdateWorker {
public:
    UpdateWorker(CheckState& state, CheckUi& ui, const FetchkitLibrary& library, WorkerSetup setup);

    void run();

    // The download library's progress report; answers 1 to go on, 0 once the download is past
    // its limit.
    int onProgress(const FetchkitProgress& report);

private:
    void check();
    [[nodiscard]] bool download(const QString& name, const DownloadLimit& limit);
    [[nodiscard]] bool downloadAndRunInstaller();
    void offerMajorVersion();
    void pause(std::chrono::milliseconds duration) const;
    [[nodiscard]] QString updateIniPath() const { return m_setup.patchetFolder + kUpdateIni; }

    static inline const QString kUpdateIni = QStringLiteral("update.ini");

    CheckState& m_state;
    CheckUi& m_ui;
    const FetchkitLibrary& m_library;
    WorkerSetup m_setup;
    bool m_firstReport = true;
    // Of the running download; no bounds outside one.
    qint64 m_byteLimit = std::numeric_limits<qint64>::max();
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();
    bool m_outOfBounds = false;
};

// [Info] version_e of a version file; none when the key is missing, empty or not a number.
[[nodiscard]] std::optional<int> readVersion(const QString& path);

// Makes the verified installer executable for its owner and starts it without waiting.
[[nodiscard]] bool startInstaller(const QString& path);

} // namespace updater
