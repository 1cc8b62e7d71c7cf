#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace platform {

// A file handle with the small interface the library panels and the skin loader use: every
// operation answers -1 (or false) on failure or when no file is open.
class FileHandle {
public:
    enum class Origin { Begin, Current, End };

    // Creates or empties the file, for reading and writing.
    [[nodiscard]] bool create(const QString& path);
    // An existing file, read-only unless writing is asked for.
    [[nodiscard]] bool open(const QString& path, bool forWriting = false);
    void close();
    [[nodiscard]] bool isOpen() const { return m_file.isOpen(); }

    qint64 read(char* buffer, qint64 count);
    qint64 write(const char* buffer, qint64 count);
    qint64 seek(qint64 offset, Origin origin = Origin::Begin);
    [[nodiscard]] qint64 size() const;
    int flush();
    // An advisory lock of a byte range; false when another process holds one over it.
    [[nodiscard]] bool lock(qint64 offset, qint64 length);
    bool unlock(qint64 offset, qint64 length);
    // Up to and including the next line feed; the line comes back without its line end
    // ("\n" or "\r\n"). False at the end of the file.
    [[nodiscard]] bool readLine(QByteArray& line);

private:
    QFile m_file;
};

// True when another process holds a lock on the file, or it cannot be opened at all.
[[nodiscard]] bool fileInUse(const QString& path);
[[nodiscard]] bool deleteFile(const QString& path);

// The whole file, opened read-only, with 10 zero bytes after its contents so text readers
// always meet a terminator. Fails for a missing, unreadable or empty file.
[[nodiscard]] bool readWholeFileTerminated(const QString& path, QByteArray& bytes);

enum class ListKind { Files = 1, Folders = 2, Everything = 3 };
inline constexpr int kMaximumListedEntries = 60000;

// The names in a folder, sorted. Files: those matching the pattern, a wildcard such as "*.upl"
// or "graphics" for the picture extensions; Folders: the sub-folders; Everything: every entry.
// "." and ".." never; at most 60000 names. The process's current folder is never changed.
[[nodiscard]] QStringList listFolder(const QString& folder, const QString& pattern, ListKind kind);
// Whether a file name has one of the picture extensions of the "graphics" pattern.
[[nodiscard]] bool isGraphicsFileName(const QString& name);

} // namespace platform
