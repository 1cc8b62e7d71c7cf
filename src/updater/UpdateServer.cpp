/*
 * Validates the update server's address, builds file addresses under it, and checks downloaded
 * files against a published SHA-256. serverAddress takes an override from the Info section of the
 * schedule file or falls back to the built-in default. It then runs checkServerAddress, so it only
 * ever answers https, or http to a loopback host. publishedChecksum and fileChecksum both give
 * 32-byte digests that can be compared directly.
 */
#include "UpdateServer.h"

#include <platform/FileIo.h>
#include <platform/IniFile.h>

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>

namespace updater {

namespace {

bool isLoopbackHost(const QString& host)
{
    // Only the name localhost in any case, or a literal IP address in a loopback range, passes.
    // Any other host name parses to a null address and fails.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

Outcome checkServerAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return fail(QStringLiteral("The update server address \"%1\" is not an address.")
                        .arg(address.toString()));
    // Lower-cased first, so HTTPS passes like https.
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return Outcome::success();
    if (scheme == QLatin1String("http") && isLoopbackHost(address.host()))
        return Outcome::success();
    return fail(QStringLiteral("The update server address \"%1\" is not a secure (https) address.")
                    .arg(address.toString()));
}

Result<QUrl> serverAddress(const QString& scheduleFile)
{
    const auto stored = platform::IniFile::load(scheduleFile)
                            .value(QStringLiteral("Info"), QStringLiteral("server"));
    // In StrictMode malformed text gives an invalid URL, which checkServerAddress then rejects.
    const QUrl address(stored && !stored->isEmpty() ? *stored : kDefaultServer, QUrl::StrictMode);
    if (Outcome checked = checkServerAddress(address); !checked)
        return checked;
    return address;
}

QUrl fileAddress(const QUrl& base, const QString& name)
{
    QUrl address = base;
    // Example: base path /a/b with update.ini gives /a/b/update.ini. A base path that already ends
    // in / does not get a second one.
    QString path = address.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    address.setPath(path + name);
    return address;
}

bool isWebPageAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

std::optional<QByteArray> publishedChecksum(const QString& updateIni)
{
    const auto text =
        platform::IniFile::load(updateIni).value(QStringLiteral("Info"), QStringLiteral("sha256"));
    // 64 hex digits are the 32 bytes of a SHA-256. Each character is checked first because fromHex
    // skips invalid characters without failing.
    if (!text || text->size() != 64)
        return std::nullopt;
    for (const QChar c : *text) {
        const char digit = c.toLatin1();
        if (!(digit >= '0' && digit <= '9') && !(digit >= 'a' && digit <= 'f') &&
            !(digit >= 'A' && digit <= 'F'))
            return std::nullopt;
    }
    return QByteArray::fromHex(text->toLatin1());
}

std::optional<QByteArray> fileChecksum(const QString& path)
{
    QFile file;
    if (!platform::openRegularFile(file, path, qint64(1) << 32))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error part way gives none rather than a digest of part of the file.
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

} // namespace updater
