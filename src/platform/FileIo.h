#pragma once

#include "Outcome.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <functional>

namespace platform {

// Opens a file for reading only when it is a regular file of at most maxBytes: a device, FIFO,
// socket or folder is refused before anything is opened (opening a FIFO blocks until a writer
// comes, reading /dev/zero never ends). The open itself does not block and the file is checked
// again once open, so a name swapped between the check and the open gains nothing. Paths read
// from documents are only ever opened through here.
Outcome openRegularFile(QFile& file, const QString& path, qint64 maxBytes);

// A whole regular file (see openRegularFile), or why it cannot be read: it cannot be opened or
// read, is no regular file, or is larger than maxBytes.
Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);
// The same without the reason.
[[nodiscard]] bool readWholeFile(const QString& path, QByteArray& bytes,
                                 qint64 maxBytes = qint64(1) << 31);

// Fills the device with a file's contents, or says why it cannot.
using DeviceWriter = std::function<Outcome(QIODevice& device)>;

// Writes a file whole or not at all. The contents go to a new temporary file in the target's
// folder that replaces the target only once every write, the sync and the close have
// succeeded; any failure, a full disk included, leaves an earlier file of that name byte for byte
// as it was. Every output treats an existing target alike: a symbolic link keeps pointing where
// it did and the file it names is replaced, a file keeps its permissions, a read-only file or a
// folder is refused, and a target that exists but is no regular file (a device such as
// /dev/null, a FIFO with a reader) is written directly, with the same checks.
Outcome writeFileAtomically(const QString& path, const DeviceWriter& write);
Outcome writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace platform
