#pragma once

#include "CheckState.h"
#include "CheckUi.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace updater {

class FetchkitLibrary;

struct WorkerSetup {
    QUrl server;           // checked base address (serverAddress)
    QString patchetFolder; // downloads land here; ends with '/'
    QString programFolder; // holds version.ini; ends with '/'
    // How long the log stays readable after "newest installed", and how long the installer
    // gets to come up before the updater goes on.
    std::chrono::milliseconds newestPause{3000};
    std::chrono::milliseconds installerPause{1000};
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

    // The download library's progress report; answers 1.
    int onProgress(const FetchkitProgress& report);

private:
    void check();
    [[nodiscard]] bool download(const QString& name);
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
};

// [Info] version_e of a version file; none when the key is missing or empty.
[[nodiscard]] std::optional<int> readVersion(const QString& path);

// Makes the verified installer executable for its owner and starts it without waiting.
[[nodiscard]] bool startInstaller(const QString& path);

} // namespace updater
