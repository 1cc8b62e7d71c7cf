#pragma once

#include <platform/Outcome.h>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// Where updates come from and what a downloaded installer must match.
namespace updater {

// The maker's update server, used unless patchet.ini says otherwise ([Info] server).
inline const QString kDefaultServer =
    QStringLiteral("https://update.orvanto.com/update/vexilla/retail/version3");
inline const QString kUpdateIniName = QStringLiteral("update.ini");
// A self-extracting program, started as one.
inline const QString kInstallerName = QStringLiteral("emblemist-update.run");

// The server's base address from the schedule file, or why it may not be used: only https is
// accepted, and plain http only for a loopback host (a test's or a developer's local server).
Result<QUrl> serverAddress(const QString& scheduleFile);
Outcome checkServerAddress(const QUrl& address);
// base + "/" + name.
[[nodiscard]] QUrl fileAddress(const QUrl& base, const QString& name);

// A web address the updater may hand to the browser: http or https, nothing else.
[[nodiscard]] bool isWebPageAddress(const QUrl& address);

// [Info] sha256 of a downloaded update.ini as 32 bytes; none when missing or not 64 hex digits.
[[nodiscard]] std::optional<QByteArray> publishedChecksum(const QString& updateIni);
// The SHA-256 of a file; none when it cannot be read.
[[nodiscard]] std::optional<QByteArray> fileChecksum(const QString& path);

} // namespace updater
