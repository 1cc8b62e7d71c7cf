#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Reads a whole file. Fails when it cannot be opened or read, or is larger than maxBytes.
[[nodiscard]] bool readWholeFile(const QString& path, QByteArray& bytes,
                                 qint64 maxBytes = qint64(1) << 31);

// Writes a file through a temporary file in the target's folder and a rename, so a failure at
// any step leaves the previous file untouched.
[[nodiscard]] bool writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace platform
