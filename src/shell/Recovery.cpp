#include "Recovery.h"

#include "ProgramInfo.h"
#include "ShellHelpers.h"

#include "document/ProjectFile.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"
#include "platform/TempFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <new>
#include <sys/stat.h>

namespace shell {

namespace {

RecoveryChooser g_chooser;

QString sibling(const QString& file, const QString& suffix)
{
    QString path = file;
    path.chop(4); // ".qzl"
    return path + suffix;
}

QString sibling(const QString& file, const char* suffix)
{
    return sibling(file, QLatin1String(suffix));
}

constexpr qint64 kMaxInfoBytes = 64 * 1024;
// A lock holds a process id, a program name and a host name.
constexpr qint64 kMaxLockBytes = 4096;

// Locks written after this moment may belong to a run starting alongside this one.
const QDateTime g_processStart = QDateTime::currentDateTimeUtc();

// Whether a live run holds the lock. The folder is untrusted input: a lock that is no small
// regular file, or one that cannot be parsed and is older than this run (what a power cut
// leaves), is stale; no lock is ever opened in a way that could block.
bool lockIsHeld(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxLockBytes)
        return false;
    const Result<QByteArray> text = platform::readRegularFile(path, kMaxLockBytes);
    bool parsed = false;
    qint64 processId = 0;
    if (text)
        processId = text->left(text->indexOf('\n')).trimmed().toLongLong(&parsed);
    if (!parsed || processId <= 0)
        return QFileInfo(path).lastModified().toUTC() >= g_processStart;
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return true;
    lock.unlock();
    return false;
}

// Where a Save of the designer could have written: an absolute .qzl path whose folder exists
// and which, when it exists, is a regular file. Anything else in an info file is taken for
// forged, and the copy comes back untitled rather than saved over that file.
bool isSavePath(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return false;
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control)
            return false;
    const QFileInfo file(path);
    if (file.suffix().compare(QLatin1String("qzl"), Qt::CaseInsensitive) != 0)
        return false;
    if (file.isSymLink() || (file.exists() && !file.isFile()))
        return false;
    return QFileInfo(file.absolutePath()).isDir();
}

} // namespace

QByteArray recoveryInfo(const QString& originalPath, const QDateTime& saved)
{
    // One key a line; a path with a line break in it cannot be stored and is left out.
    QByteArray text = "Saved=" + saved.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n';
    if (!originalPath.contains(u'\n'))
        text += "Path=" + originalPath.toUtf8() + '\n';
    return text;
}

RecoveryEntry readRecoveryEntry(const QString& file)
{
    RecoveryEntry entry{file, {}, QFileInfo(file).lastModified()};
    QByteArray info;
    if (!platform::readWholeFile(sibling(file, ".info"), info, kMaxInfoBytes))
        return entry;
    for (const QByteArray& line : info.split('\n')) {
        if (line.startsWith("Path=")) {
            const QString path = QString::fromUtf8(line.mid(5));
            entry.originalPath = isSavePath(path) ? path : QString();
        } else if (line.startsWith("Saved=")) {
            const QDateTime saved =
                QDateTime::fromString(QString::fromUtf8(line.mid(6)), Qt::ISODateWithMs);
            if (saved.isValid())
                entry.saved = saved.toLocalTime();
        }
    }
    return entry;
}

std::vector<RecoveryEntry> orphanedRecoveries()
{
    std::vector<RecoveryEntry> entries;
    QDir folder(platform::recoveryFolder());
    const QStringList names =
        folder.entryList({QStringLiteral("*.qzl")}, QDir::Files | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (name.contains(QLatin1String(".failed-")))
            continue;
        const QString file = folder.filePath(name);
        // A lock nobody holds is stale: its run ended without removing its recovery file.
        if (lockIsHeld(sibling(file, ".lock")))
            continue;
        entries.push_back(readRecoveryEntry(file));
    }
    std::sort(entries.begin(), entries.end(),
              [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.saved > b.saved; });
    return entries;
}

void discardRecovery(const RecoveryEntry& entry)
{
    QFile::remove(entry.file);
    QFile::remove(sibling(entry.file, ".info"));
    QFile::remove(sibling(entry.file, ".lock"));
}

QString setRecoveryAside(const RecoveryEntry& entry)
{
    for (int n = 1; n < 1000; ++n) {
        const QString suffix = QStringLiteral(".failed-%1").arg(n);
        const QString aside = sibling(entry.file, suffix + QStringLiteral(".qzl"));
        if (QFileInfo::exists(aside))
            continue;
        if (!QFile::rename(entry.file, aside))
            return {};
        (void)QFile::rename(sibling(entry.file, ".info"),
                            sibling(entry.file, suffix + QStringLiteral(".info")));
        QFile::remove(sibling(entry.file, ".lock"));
        return aside;
    }
    return {};
}

QString recoveryQuestion(const RecoveryEntry& entry)
{
    const QString name = entry.originalPath.isEmpty()
                             ? QStringLiteral("an untitled logo")
                             : QStringLiteral("\"%1\"").arg(entry.originalPath);
    return QStringLiteral("Emblemist did not end normally last time. Changes to %1 were saved "
                          "automatically on %2.\n\nRecover them now, discard them, or decide "
                          "later?")
        .arg(name, QLocale().toString(entry.saved, QLocale::LongFormat));
}

RecoveryChoice askAboutRecovery(QWidget* owner, const RecoveryEntry& entry)
{
    if (g_chooser)
        return g_chooser(entry);
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle),
                    recoveryQuestion(entry), QMessageBox::NoButton, owner);
    QPushButton* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover)
        return RecoveryChoice::Recover;
    return box.clickedButton() == discard ? RecoveryChoice::Discard : RecoveryChoice::Later;
}

std::optional<RecoveryEntry> chooseRecovery(QWidget* owner)
{
    for (const RecoveryEntry& entry : orphanedRecoveries()) {
        switch (askAboutRecovery(owner, entry)) {
        case RecoveryChoice::Later:
            continue;
        case RecoveryChoice::Discard:
            discardRecovery(entry);
            continue;
        case RecoveryChoice::Recover:
            break;
        }
        Document document;
        platform::RemovedFiles temporary;
        ProjectResult loaded;
        try {
            loaded = loadProject(document, entry.file);
        } catch (const std::bad_alloc&) {
            loaded.error = QStringLiteral("not enough memory");
        }
        temporary.add(loaded.temporaryFiles);
        if (loaded)
            return entry;
        const QString aside = setRecoveryAside(entry);
        information(owner, QStringLiteral("The automatically saved logo could not be "
                                          "recovered: %1.\n\nIt was kept as %2.")
                               .arg(loaded.error, aside.isEmpty() ? entry.file : aside));
    }
    return std::nullopt;
}

ScopedRecoveryChoices::ScopedRecoveryChoices(RecoveryChooser chooser)
    : m_previous(std::exchange(g_chooser, std::move(chooser)))
{
}

ScopedRecoveryChoices::~ScopedRecoveryChoices()
{
    g_chooser = std::move(m_previous);
}

} // namespace shell
