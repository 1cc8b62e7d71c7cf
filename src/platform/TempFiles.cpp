#include "TempFiles.h"

#include "Folders.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace platform {

std::optional<QString> createUniqueFile(const QString& folder, const QString& prefix,
                                        const QString& extension)
{
    QString base = folder;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    QByteArray pattern = QFile::encodeName(base + prefix + QStringLiteral("XXXXXX") + suffix);
    const int fd = mkstemps(pattern.data(), static_cast<int>(QFile::encodeName(suffix).size()));
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return QFile::decodeName(pattern);
}

std::optional<QString> createTempFile(const QString& prefix)
{
    bool exists = false;
    const QString folder = tempFolder(&exists);
    return createUniqueFile(exists ? folder : QDir::tempPath(), prefix, QStringLiteral("tmp"));
}

std::optional<QString> createShapeFile()
{
    return createUniqueFile(myShapesFolder(), QStringLiteral("shp"), QStringLiteral("shp"));
}

RemovedFiles::~RemovedFiles()
{
    for (const QString& path : m_paths)
        QFile::remove(path);
}

} // namespace platform
