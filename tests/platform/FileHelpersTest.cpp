/*
 * Exercises the platform file helpers: listing a folder by pattern and kind, reading a whole file
 * with a zero terminator, reading lines, the FileHandle calls, and the checks for existing, in-use
 * and deleted files. Each test works in a folder of its own below the test root, which freshFolder
 * empties and creates again, so files from earlier runs cannot change the results.
 */
#include <platform/FileHelpers.h>
#include <platform/PathUtil.h>
#include <support/TestFolders.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace platform;

namespace {

QString freshFolder(const char* name)
{
    const QString folder = testRoot() + QStringLiteral("/files/") + QLatin1String(name) + u'/';
    // Removing the folder first means entries left by an earlier run cannot appear in the
    // listings.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST(FileHelpers, ListsFilesFoldersOrEverythingByPattern)
{
    const QString folder = freshFolder("list");
    // Decoys sit among the pictures: "jpg" has no extension, "k.pngx" only begins with png, and
    // "sub.png" is a folder.
    for (const char* name : {"a.JPG", "b.jp", "c.jpeg", "d.bmp", "e.gif", "f.PNG", "g.tif",
                             "h.tiff", "i.txt", "j.upl", "k.pngx", "jpg"})
        writeTestFile(folder + QLatin1String(name), "x");
    QDir().mkpath(folder + QStringLiteral("sub.png"));
    QDir().mkpath(folder + QStringLiteral("other"));

    struct Case {
        const char* pattern;
        ListKind kind;
        QStringList expected;
    };
    // "graphics" stands for the picture extensions in any case, and so does "GRAPHICS"; "*.png"
    // matches "f.PNG" but neither "k.pngx" nor the folder "sub.png"; an empty pattern with
    // Everything lists files and folders together; every list is expected in name order.
    const Case cases[] = {
        {"graphics",
         ListKind::Files,
         {"a.JPG", "b.jp", "c.jpeg", "d.bmp", "e.gif", "f.PNG", "g.tif", "h.tiff"}},
        {"GRAPHICS",
         ListKind::Files,
         {"a.JPG", "b.jp", "c.jpeg", "d.bmp", "e.gif", "f.PNG", "g.tif", "h.tiff"}},
        {"*.upl", ListKind::Files, {"j.upl"}},
        {"*.png", ListKind::Files, {"f.PNG"}},
        {"*", ListKind::Folders, {"other", "sub.png"}},
        {"",
         ListKind::Everything,
         {"a.JPG", "b.jp", "c.jpeg", "d.bmp", "e.gif", "f.PNG", "g.tif", "h.tiff", "i.txt", "j.upl",
          "jpg", "k.pngx", "other", "sub.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(listFolder(folder, QLatin1String(c.pattern), c.kind), c.expected);
    }
    EXPECT_TRUE(
        listFolder(folder + QStringLiteral("missing"), QStringLiteral("graphics"), ListKind::Files)
            .isEmpty());
}

TEST(FileHelpers, ListingLeavesTheCurrentFolderAlone)
{
    const QString before = QDir::currentPath();
    const QString folder = freshFolder("cwd");
    (void)listFolder(folder, QStringLiteral("*"), ListKind::Everything);
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(FileHelpers, ReadsAWholeReadOnlyFileWithTenZeroBytesAfterIt)
{
    const QString folder = freshFolder("whole");
    const QString path = folder + QStringLiteral("theme.ini");
    writeTestFile(path, "abc");
    // The installed program folder is not writable: reading must not ask for writing.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    QByteArray bytes;
    ASSERT_TRUE(readWholeFileTerminated(path, bytes));
    // The ten zero bytes come after the contents and are part of the returned array, so its size
    // is 13.
    EXPECT_EQ(bytes, QByteArray("abc") + QByteArray(10, '\0'));

    writeTestFile(folder + QStringLiteral("empty"), "");
    // An empty file counts as a failure, and bytes, which still held the earlier result, is
    // cleared.
    EXPECT_FALSE(readWholeFileTerminated(folder + QStringLiteral("empty"), bytes));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(readWholeFileTerminated(folder + QStringLiteral("missing"), bytes));
}

TEST(FileHelpers, ReadsLinesWithEitherLineEnd)
{
    const QString path = freshFolder("lines") + QStringLiteral("lines.txt");
    // The last line has no line end and must still be returned; "\r\n" and "\n" are both removed.
    writeTestFile(path, "one\r\ntwo\nthree");
    FileHandle file;
    ASSERT_TRUE(file.open(path));
    QByteArray line;
    QList<QByteArray> lines;
    while (file.readLine(line))
        lines << line;
    EXPECT_EQ(lines, (QList<QByteArray>{"one", "two", "three"}));
}

TEST(FileHelpers, OperationsWithoutAnOpenFileAnswerMinusOne)
{
    FileHandle file;
    char buffer[4];
    EXPECT_EQ(file.read(buffer, 4), -1);
    EXPECT_EQ(file.write(buffer, 4), -1);
    EXPECT_EQ(file.seek(0), -1);
    EXPECT_EQ(file.size(), -1);
    EXPECT_EQ(file.flush(), -1);
    EXPECT_FALSE(file.open(testRoot() + QStringLiteral("/no-such-file")));
}

TEST(FileHelpers, CreatesWritesSeeksAndDeletes)
{
    const QString path = freshFolder("rw") + QStringLiteral("data.bin");
    FileHandle file;
    ASSERT_TRUE(file.create(path));
    EXPECT_EQ(file.write("hello", 5), 5);
    // Seeking to two bytes before the end of the five written bytes returns the new position, 3.
    EXPECT_EQ(file.seek(-2, FileHandle::Origin::End), 3);
    char tail[2];
    EXPECT_EQ(file.read(tail, 2), 2);
    EXPECT_EQ(QByteArray(tail, 2), "lo");
    EXPECT_EQ(file.size(), 5);
    // A position before the start is refused with -1 instead of being clamped to 0.
    EXPECT_EQ(file.seek(-1, FileHandle::Origin::Begin), -1);
    EXPECT_TRUE(file.lock(0, 5));
    file.close();
    EXPECT_TRUE(fileExists(path));
    // Once the handle is closed, the file can be opened again, so it no longer counts as in use.
    EXPECT_FALSE(fileInUse(path));
    EXPECT_TRUE(deleteFile(path));
    EXPECT_FALSE(fileExists(path));
    EXPECT_TRUE(fileInUse(path)); // a file that cannot be opened counts as in use
}
