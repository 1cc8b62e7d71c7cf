/*
 * Tests the whole-file reader and the atomic writer. readWholeFile and readRegularFile must accept
 * only regular files, or links to them, within the size limit, and leave the output untouched when
 * they refuse. writeFileAtomically must keep the file's mode and any symbolic link, and every
 * failure must leave the old bytes and exactly the old folder entries. modeOf and entries let the
 * tests compare permissions and see anything left behind, hidden files included.
 */
#include <platform/FileIo.h>
#include <support/FullDisk.h>
#include <support/TestFolders.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

QString freshFolder(const char* name)
{
    const QString folder = testRoot() + QStringLiteral("/io/") + QLatin1String(name) + u'/';
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

mode_t modeOf(const QString& path)
{
    // If stat fails, the zero-initialised status gives mode 0, which no expected mode equals.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    // Masking with 07777 keeps the permission bits and drops the file-type bits, so a result
    // compares directly with 0640.
    return status.st_mode & 07777;
}

QStringList entries(const QString& folder)
{
    // Hidden and system entries are included, so a leftover temporary file or a stray device node
    // shows up in the comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

TEST(FileIo, ReadsOnlyRegularFilesOfSaneSize)
{
    const QString folder = freshFolder("read");
    writeTestFile(folder + QStringLiteral("plain"), "contents");
    writeTestFile(folder + QStringLiteral("big"), QByteArray(2000, 'x'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("fifo")).constData(), 0600), 0);
    QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("zero-link"));
    // The link to "plain" must be followed, while the link to /dev/zero must be refused, so what
    // counts is the type of the file the link points to.
    QFile::link(folder + QStringLiteral("plain"), folder + QStringLiteral("plain-link"));

    QByteArray bytes;
    // The limit of 100 is well above the 8 bytes of "contents"; "big", at 2000 bytes, is over the
    // limit of 1000 used below.
    ASSERT_TRUE(readWholeFile(folder + QStringLiteral("plain"), bytes, 100));
    EXPECT_EQ(bytes, "contents");
    ASSERT_TRUE(readWholeFile(folder + QStringLiteral("plain-link"), bytes, 100));
    EXPECT_EQ(bytes, "contents");

    // A FIFO nobody writes to would block the open, /dev/zero would never end.
    const QString refused[] = {folder + QStringLiteral("fifo"),
                               QStringLiteral("/dev/zero"),
                               QStringLiteral("/dev/urandom"),
                               QStringLiteral("/dev/stdin"),
                               folder + QStringLiteral("zero-link"),
                               folder,
                               folder + QStringLiteral("big"),
                               folder + QStringLiteral("none"),
                               QString()};
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        // bytes is reset before each case so that the check below proves the failed read did not
        // touch it.
        bytes = "kept";
        EXPECT_FALSE(readWholeFile(path, bytes, 1000));
        EXPECT_EQ(bytes, "kept");
        const Result<QByteArray> read = readRegularFile(path, 1000);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.reason().isEmpty());
    }
}

TEST(FileIo, WritesReplaceTheFileAndKeepWhatItWas)
{
    const QString folder = freshFolder("write");
    const QString path = folder + QStringLiteral("out.bin");
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("first")));
    // umask can only be read by setting it, so it is set to 0 and the old value put back at once;
    // with a mask of 022 a new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(path), 0666 & ~mask);

    ::chmod(QFile::encodeName(path).constData(), 0640);
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("second")));
    EXPECT_EQ(readTestFile(path), "second");
    EXPECT_EQ(modeOf(path), 0640u);

    // A link keeps pointing at its file, which gets the new contents.
    const QString link = folder + QStringLiteral("link.bin");
    // The link target is relative, so it resolves in the link's own folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("out.bin"), link));
    ASSERT_TRUE(writeFileAtomically(link, QByteArray("third")));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(readTestFile(path), "third");
    // Exactly the two names remain: no temporary file, and the link was not replaced by a regular
    // file.
    EXPECT_EQ(entries(folder),
              (QStringList{QStringLiteral("link.bin"), QStringLiteral("out.bin")}));
}

TEST(FileIo, FailedWritesLeaveTheEarlierFileByteForByte)
{
    const QString folder = freshFolder("fail");
    const QString path = folder + QStringLiteral("kept.bin");
    const QByteArray earlier(300, 'e');
    writeTestFile(path, earlier);
    const QString readOnly = folder + QStringLiteral("read-only.bin");
    writeTestFile(readOnly, earlier);
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("fifo")).constData(), 0600), 0);
    const QByteArray large(4096, 'n');

    struct Case {
        const char* name;
        QString target;
        DeviceWriter write;
        rlim_t diskSpace;
    };
    const DeviceWriter writeLarge = [&](QIODevice& device) {
        // A short write becomes a failure carrying the device's own error text.
        return device.write(large) == large.size() ? Outcome::success()
                                                   : fail(device.errorString());
    };
    const Case cases[] = {
        {"the writer fails halfway", path,
         [](QIODevice& device) {
             // The partial bytes must never reach the target, because the writer reports failure
             // afterwards.
             device.write("partial");
             return fail(QStringLiteral("gave up"));
         },
         RLIM_INFINITY},
        // The last writes sit in a buffer until the flush: the failure shows there.
        {"the disk fills", path, writeLarge, 1000},
        {"the disk fills at once", path, writeLarge, 0},
        {"read-only file", readOnly, writeLarge, RLIM_INFINITY},
        {"a folder", folder, writeLarge, RLIM_INFINITY},
        {"a device that is always full", QStringLiteral("/dev/full"), writeLarge, RLIM_INFINITY},
        {"a FIFO nobody reads", folder + QStringLiteral("fifo"), writeLarge, RLIM_INFINITY},
        {"a folder that does not exist", folder + QStringLiteral("none/x.bin"), writeLarge,
         RLIM_INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome written = Outcome::success();
        {
            // The limit applies only within this block, so the files are read back and listed
            // without it.
            FullDisk disk(c.diskSpace);
            written = writeFileAtomically(c.target, c.write);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(written.reason().isEmpty());
        // Both earlier files are checked in every case, and the folder must hold exactly its three
        // original entries.
        EXPECT_EQ(readTestFile(path), earlier);
        EXPECT_EQ(readTestFile(readOnly), earlier);
        EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("fifo"), QStringLiteral("kept.bin"),
                                                QStringLiteral("read-only.bin")}));
    }
    // A device that takes everything is written directly.
    EXPECT_TRUE(writeFileAtomically(QStringLiteral("/dev/null"), large));
}
