#include "FileIo.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 0 || size > maxBytes)
        return false;
    bytes = file.readAll();
    return bytes.size() == size && file.error() == QFileDevice::NoError;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace platform
