#include "FileIo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

bool refuseUnlessRegular(const struct stat& status, qint64 maxBytes, QString* error)
{
    if (!S_ISREG(status.st_mode))
        return fail(
            error,
            QStringLiteral("the name is %1, not a regular file").arg(kindOf(status.st_mode)));
    if (status.st_size > maxBytes)
        return fail(error, QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
    return true;
}

// The mask files are created with. Reading it means setting it; nothing else in the program
// creates files on another thread meanwhile.
mode_t creationMask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Follows symbolic links to the name the contents finally go to, so that a link keeps pointing
// where it did. The name need not exist.
bool resolveLinks(QByteArray& target, QString* error)
{
    for (int depth = 0;; ++depth) {
        struct stat status;
        if (::lstat(target.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        if (depth == 40)
            return fail(error, QStringLiteral("too many levels of symbolic links"));
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.constData(), link.data(), std::size_t(PATH_MAX));
        if (length < 0 || length >= PATH_MAX)
            return fail(error, QStringLiteral("cannot read the symbolic link"));
        link.truncate(length);
        if (!link.startsWith('/')) {
            const qsizetype slash = target.lastIndexOf('/');
            link.prepend(slash >= 0 ? target.left(slash + 1) : QByteArray());
        }
        target = link;
    }
}

// Writes straight to a descriptor, every byte asked for or a failure that keeps the system's
// reason (QFile reports a write that stops short, as on a full disk, without one).
class DescriptorDevice final : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : m_fd(fd)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return m_failed; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        qint64 done = 0;
        while (!m_failed && done < length) {
            const ssize_t n = ::write(m_fd, data + done, std::size_t(length - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_failed = true;
                setErrorString(n < 0 ? systemError(errno)
                                     : QStringLiteral("the file takes no more bytes"));
            } else {
                done += n;
            }
        }
        return m_failed ? -1 : done;
    }

private:
    int m_fd;
    bool m_failed = false;
};

// Hands the open descriptor to the writer as a device, then checks that every write, the sync
// (for files) and the close went through. Closes the descriptor in every case.
bool fillAndClose(int fd, const DeviceWriter& write, bool sync, QString* error)
{
    DescriptorDevice device(fd);
    QString why;
    bool ok = write(device, &why);
    // A failed write is the root of whatever the writer made of it.
    if (device.failed()) {
        why = device.errorString();
        ok = false;
    }
    if (ok && sync && ::fsync(fd) != 0) {
        why = systemError(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        why = systemError(errno);
        ok = false;
    }
    if (!ok)
        return fail(error,
                    why.isEmpty() ? QStringLiteral("the contents could not be written") : why);
    return true;
}

bool writeDirectly(const QByteArray& target, const DeviceWriter& write, QString* error)
{
    // Without a reader a FIFO refuses a non-blocking open instead of waiting for one.
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, systemError(errno));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        return fail(error, systemError(errno));
    }
    return fillAndClose(fd, write, false, error);
}

} // namespace

bool openRegularFile(QFile& file, const QString& path, qint64 maxBytes, QString* error)
{
    if (file.isOpen())
        file.close();
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file is named"));
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return fail(error, systemError(errno));
    if (!refuseUnlessRegular(status, maxBytes, error))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, systemError(errno));
    if (::fstat(fd, &status) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(error, systemError(code));
    }
    if (!refuseUnlessRegular(status, maxBytes, error)) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, file.errorString());
    }
    return true;
}

bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxBytes, QString* error)
{
    QFile file;
    if (!openRegularFile(file, path, maxBytes, error))
        return false;
    const qint64 size = file.size();
    QByteArray contents(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(contents.data() + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != size || file.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("the file could not be read whole"));
    bytes = std::move(contents);
    return true;
}

bool writeFileAtomically(const QString& path, const DeviceWriter& write, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file is named"));
    QByteArray target = QFile::encodeName(path);
    if (!resolveLinks(target, error))
        return false;
    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(error, QStringLiteral("the name is a folder"));
    if (exists && !S_ISREG(existing.st_mode))
        return writeDirectly(target, write, error);
    // Write permission bits count even for a user whom the system would let write anyway, so
    // that a file marked read-only is kept whoever runs the program.
    if (exists && (::access(target.constData(), W_OK) != 0 || (existing.st_mode & 0222) == 0))
        return fail(error, QStringLiteral("the file is read-only"));

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : slash == 0 ? "/" : ".";
    QByteArray temporary = folder + "/.emblemist-save-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(
            error,
            QStringLiteral("cannot create a temporary file beside it: %1").arg(systemError(errno)));
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~creationMask());
    bool ok = ::fchmod(fd, mode) == 0;
    QString why = ok ? QString() : systemError(errno);
    // Only a privileged user can hand a file to its earlier owner; others own it already.
    if (ok && exists && ::geteuid() == 0)
        (void)::fchown(fd, existing.st_uid, existing.st_gid);
    if (ok)
        ok = fillAndClose(fd, write, true, &why);
    else
        ::close(fd);
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        why = systemError(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return fail(error, why);
    }
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeFileAtomically(
        path, [&bytes](QIODevice& device, QString*) { return device.write(bytes) == bytes.size(); },
        error);
}

} // namespace platform
