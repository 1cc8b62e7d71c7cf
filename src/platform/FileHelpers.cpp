/*
 * Wraps a QFile in FileHandle so that callers get -1 or false, never an error, when no file is
 * open, and adds POSIX advisory byte-range locks through fcntl on the QFile's descriptor. The free
 * functions test whether another process locks a file, read a file whole through readWholeFile
 * with a zero tail, and list a folder's names filtered by a wildcard or by picture extensions.
 */
#include "FileHelpers.h"

#include "FileIo.h"
#include "PathUtil.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>

namespace platform {

bool FileHandle::create(const QString& path)
{
    close();
    m_file.setFileName(path);
    // Truncate empties an existing file, and ReadWrite creates a missing one.
    return m_file.open(QIODevice::ReadWrite | QIODevice::Truncate);
}

bool FileHandle::open(const QString& path, bool forWriting)
{
    close();
    m_file.setFileName(path);
    // A folder or a missing name is refused here, so asking for writing never creates a file; only
    // create does.
    if (!QFileInfo(path).isFile())
        return false;
    return m_file.open(forWriting ? QIODevice::ReadWrite : QIODevice::ReadOnly);
}

void FileHandle::close()
{
    if (m_file.isOpen())
        m_file.close();
}

qint64 FileHandle::read(char* buffer, qint64 count)
{
    return m_file.isOpen() && count >= 0 ? m_file.read(buffer, count) : -1;
}

qint64 FileHandle::write(const char* buffer, qint64 count)
{
    return m_file.isOpen() && count >= 0 ? m_file.write(buffer, count) : -1;
}

qint64 FileHandle::seek(qint64 offset, Origin origin)
{
    if (!m_file.isOpen())
        return -1;
    // End counts from the current size, so seek(-4, Origin::End) on a 10-byte file moves to 6 and
    // returns 6.
    const qint64 base = origin == Origin::Begin     ? 0
                        : origin == Origin::Current ? m_file.pos()
                                                    : m_file.size();
    // A target before the start is refused, and the position does not move.
    if (base + offset < 0 || !m_file.seek(base + offset))
        return -1;
    return m_file.pos();
}

qint64 FileHandle::size() const
{
    return m_file.isOpen() ? m_file.size() : -1;
}

int FileHandle::flush()
{
    return m_file.isOpen() && m_file.flush() ? 0 : -1;
}

namespace {

bool setLock(QFile& file, short type, qint64 offset, qint64 length)
{
    if (!file.isOpen())
        return false;
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(offset);
    range.l_len = off_t(length);
    // F_SETLK does not wait: a range another process holds makes it fail at once. A length of 0
    // covers everything from offset to the end of the file, however far the file grows.
    return ::fcntl(file.handle(), F_SETLK, &range) == 0;
}

} // namespace

bool FileHandle::lock(qint64 offset, qint64 length)
{
    // A write lock needs a descriptor open for writing, so a read-only handle takes a shared read
    // lock instead.
    const bool writable = m_file.openMode() & QIODevice::WriteOnly;
    return setLock(m_file, writable ? F_WRLCK : F_RDLCK, offset, length);
}

bool FileHandle::unlock(qint64 offset, qint64 length)
{
    return setLock(m_file, F_UNLCK, offset, length);
}

bool FileHandle::readLine(QByteArray& line)
{
    line.clear();
    if (!m_file.isOpen() || m_file.atEnd())
        return false;
    line = m_file.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    // The '\n' is chopped first, which leaves the '\r' before it for this check, so "ab\r\n"
    // becomes "ab". A lone '\r' at the end is removed too.
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

bool fileInUse(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_GETLK with a zero start and length asks about the whole file. It rewrites probe with the
    // first conflicting lock, or sets l_type to F_UNLCK when there is none. Locks this process
    // holds itself never conflict, so they are not reported.
    if (::fcntl(file.handle(), F_GETLK, &probe) != 0)
        return true;
    return probe.l_type != F_UNLCK;
}

bool deleteFile(const QString& path)
{
    return QFile::remove(path);
}

bool readWholeFileTerminated(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    // An empty file fails too, so success always means at least one byte before the ten zeros.
    if (!readWholeFile(path, bytes) || bytes.isEmpty()) {
        bytes.clear();
        return false;
    }
    bytes.append(10, '\0');
    return true;
}

bool isGraphicsFileName(const QString& name)
{
    static const char* const extensions[] = {".jpg", ".jp",  ".jpeg", ".bmp",
                                             ".gif", ".png", ".tif",  ".tiff"};
    for (const char* extension : extensions) {
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList listFolder(const QString& folder, const QString& pattern, ListKind kind)
{
    QDir dir(folder);
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    if (kind == ListKind::Files)
        filters |= QDir::Files;
    else if (kind == ListKind::Folders)
        filters |= QDir::Dirs;
    else
        filters |= QDir::AllEntries;
    const bool graphics = pattern.compare(QLatin1String("graphics"), Qt::CaseInsensitive) == 0;
    // A wildcard filters only file listings. "graphics", in any case, is matched by extension in
    // the loop instead.
    if (kind == ListKind::Files && !graphics && !pattern.isEmpty())
        dir.setNameFilters({pattern});
    QStringList names;
    for (const QString& name : dir.entryList(filters, QDir::Name | QDir::IgnoreCase)) {
        if (graphics && kind == ListKind::Files && !isGraphicsFileName(name))
            continue;
        // The limit is counted after the graphics filter, so skipped names do not use up any of
        // the 60000.
        if (names.size() >= kMaximumListedEntries)
            break;
        names << name;
    }
    return names;
}

} // namespace platform
