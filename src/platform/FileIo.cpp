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

Outcome refuseUnlessRegular(const struct stat& status, qint64 maxBytes)
{
    if (!S_ISREG(status.st_mode))
        return fail(
            QStringLiteral("the name is %1, not a regular file").arg(kindOf(status.st_mode)));
    if (status.st_size > maxBytes)
        return fail(QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
    return Outcome::success();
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
Outcome resolveLinks(QByteArray& target)
{
    for (int depth = 0;; ++depth) {
        struct stat status;
        if (::lstat(target.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return Outcome::success();
        if (depth == 40)
            return fail(QStringLiteral("too many levels of symbolic links"));
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.constData(), link.data(), std::size_t(PATH_MAX));
        if (length < 0 || length >= PATH_MAX)
            return fail(QStringLiteral("cannot read the symbolic link"));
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
Outcome fillAndClose(int fd, const DeviceWriter& write, bool sync)
{
    DescriptorDevice device(fd);
    const Outcome written = write(device);
    bool ok = written.ok();
    QString why = written.reason();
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
        return fail(why.isEmpty() ? QStringLiteral("the contents could not be written") : why);
    return Outcome::success();
}

Outcome writeDirectly(const QByteArray& target, const DeviceWriter& write)
{
    // Without a reader a FIFO refuses a non-blocking open instead of waiting for one.
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(systemError(errno));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int code = errno;
        ::close(fd);
        return fail(systemError(code));
    }
    return fillAndClose(fd, write, false);
}

} // namespace

Outcome openRegularFile(QFile& file, const QString& path, qint64 maxBytes)
{
    if (file.isOpen())
        file.close();
    if (path.isEmpty())
        return fail(QStringLiteral("no file is named"));
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return fail(systemError(errno));
    if (Outcome regular = refuseUnlessRegular(status, maxBytes); !regular)
        return regular;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(systemError(errno));
    if (::fstat(fd, &status) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(systemError(code));
    }
    if (Outcome regular = refuseUnlessRegular(status, maxBytes); !regular) {
        ::close(fd);
        return regular;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return Outcome::success();
}

Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    QFile file;
    if (Outcome opened = openRegularFile(file, path, maxBytes); !opened)
        return opened;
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
        return fail(QStringLiteral("the file could not be read whole"));
    return contents;
}

bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxBytes)
{
    Result<QByteArray> contents = readRegularFile(path, maxBytes);
    if (!contents)
        return false;
    bytes = contents.take();
    return true;
}

Outcome writeFileAtomically(const QString& path, const DeviceWriter& write)
{
    if (path.isEmpty())
        return fail(QStringLiteral("no file is named"));
    QByteArray target = QFile::encodeName(path);
    if (Outcome resolved = resolveLinks(target); !resolved)
        return resolved;
    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(QStringLiteral("the name is a folder"));
    if (exists && !S_ISREG(existing.st_mode))
        return writeDirectly(target, write);
    // Write permission bits count even for a user whom the system would let write anyway, so
    // that a file marked read-only is kept whoever runs the program.
    if (exists && (::access(target.constData(), W_OK) != 0 || (existing.st_mode & 0222) == 0))
        return fail(QStringLiteral("the file is read-only"));

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : slash == 0 ? "/" : ".";
    QByteArray temporary = folder + "/.emblemist-save-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(
            QStringLiteral("cannot create a temporary file beside it: %1").arg(systemError(errno)));
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~creationMask());
    Outcome written = Outcome::success();
    if (::fchmod(fd, mode) != 0) {
        written = fail(systemError(errno));
        ::close(fd);
    } else {
        // Only a privileged user can hand a file to its earlier owner; others own it already.
        // Should that fail, the file stays the writer's, as a new one would.
        if (exists && ::geteuid() == 0) {
            [[maybe_unused]] const int handedBack = ::fchown(fd, existing.st_uid, existing.st_gid);
        }
        written = fillAndClose(fd, write, true);
    }
    if (written && ::rename(temporary.constData(), target.constData()) != 0)
        written = fail(systemError(errno));
    if (!written)
        ::unlink(temporary.constData());
    return written;
}

Outcome writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeFileAtomically(path, [&bytes](QIODevice& device) {
        if (device.write(bytes) != bytes.size())
            return fail(device.errorString());
        return Outcome::success();
    });
}

} // namespace platform
