#include "TempFiles.h"

#include "Folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace {

const QString kRunPrefix = QStringLiteral("run-");
const QString kLockName = QStringLiteral(".lock");
// A run's folder is made before its lock; one without a lock is taken as ended only once it is
// clearly older than that moment.
constexpr qint64 kUnlockedGraceSeconds = 600;

// The lock file of a run folder, opened without following links or blocking; -1 when there is
// none or it is not a regular file.
int openLock(const QString& folder, int flags)
{
    const QByteArray path = QFile::encodeName(folder + u'/' + kLockName);
    const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool runHasEnded(const QFileInfo& folder)
{
    const int fd = openLock(folder.absoluteFilePath(), O_RDONLY);
    if (fd < 0)
        return folder.lastModified().secsTo(QDateTime::currentDateTime()) > kUnlockedGraceSeconds;
    // A live run holds the lock for as long as it lives; the system lets go of a killed one's.
    const bool ended = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return ended;
}

} // namespace

int removeEndedRunFolders()
{
    bool exists = false;
    const QString shared = sharedTempFolder(&exists);
    if (!exists)
        return 0;
    int removed = 0;
    const QFileInfoList entries = QDir(shared).entryInfoList(
        {kRunPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !runHasEnded(entry))
            continue;
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

TempSession::TempSession()
{
    (void)removeEndedRunFolders();
    bool exists = false;
    const QString shared = sharedTempFolder(&exists);
    if (!exists)
        return;
    QByteArray pattern = QFile::encodeName(shared + kRunPrefix + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return;
    const QString folder = QFile::decodeName(pattern);
    m_lock = openLock(folder, O_RDWR | O_CREAT | O_EXCL);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
        QDir(folder).removeRecursively();
        return;
    }
    m_folder = folder + u'/';
    m_previous = setRunTempFolder(m_folder);
}

TempSession::~TempSession()
{
    if (m_folder.isEmpty())
        return;
    (void)setRunTempFolder(m_previous);
    QDir(m_folder).removeRecursively();
    ::close(m_lock);
}

RemovedFiles::~RemovedFiles()
{
    for (const QString& path : m_paths)
        QFile::remove(path);
}

} // namespace platform
