/*
 * Registers font files with Qt's application font database for this process only, either a whole
 * folder at once or lazily from the index that writeIndex writes beside the files.
 * addFolderOnDemand reads that index, registers at once each file the index does not match, and
 * queues the rest in m_pending with their families. registerFamily and registerAll later register
 * queued files and record their ids in m_ids, which clear uses to remove them. The free functions
 * reach the object that last called addFolderOnDemand through g_onDemand, under a mutex, and clear
 * detaches it.
 */
#include "PrivateFonts.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QSaveFile>

#include <mutex>
#include <optional>
#include <utility>

namespace {

// The fonts that requirePrivateFamily serves. Texts are laid out on several threads at once
// in a batch, so the fonts still waiting are registered under a lock.
PrivateFonts* g_onDemand = nullptr;
// Held by requirePrivateFamily and requireAllPrivateFonts while they change the pending list
// through g_onDemand.
std::mutex g_onDemandMutex;

// readIndex treats a file whose trimmed first line differs from this text as no index at all, so
// changing the text disowns every index already written.
constexpr char kIndexHeader[] = "# font index 1: file, size in bytes, families; tab-separated";

// OpenType files with PostScript outlines too: several free families ship only as those.
QFileInfoList fontFiles(const QString& folder)
{
    // Only files directly in the folder, sorted by name without case, so the files register in the
    // same order on every run.
    return QDir(folder).entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                      QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

// One line of the index; families is empty for a file that did not register when the index was
// written.
struct IndexEntry {
    qint64 size = -1;
    QStringList families;
};

// The index's entries by file name; nothing when there is no index or it is not one.
std::optional<QHash<QString, IndexEntry>> readIndex(const QString& folder)
{
    QFile file(QDir(folder).filePath(PrivateFonts::indexFileName()));
    // A missing or unreadable file and a wrong first line both give nullopt, and the caller then
    // registers the whole folder.
    if (!file.open(QIODevice::ReadOnly) || file.readLine().trimmed() != kIndexHeader)
        return std::nullopt;
    QHash<QString, IndexEntry> entries;
    while (!file.atEnd()) {
        // A line reads name, size, families, tab-separated: "Foo.ttf\t51234\tFoo" gives size 51234
        // and families {"Foo"}. One line without a numeric size makes the whole index unusable,
        // not just that entry.
        const QStringList fields = QString::fromUtf8(file.readLine()).remove(u'\n').split(u'\t');
        bool ok = false;
        const qint64 size = fields.value(1).toLongLong(&ok);
        if (fields.size() < 2 || !ok)
            return std::nullopt;
        // A name given twice keeps its last line; a line of only two fields gives an empty family
        // list.
        entries.insert(fields[0], IndexEntry{size, fields.mid(2)});
    }
    return entries;
}

} // namespace

PrivateFonts::~PrivateFonts()
{
    clear();
}

QString PrivateFonts::indexFileName()
{
    return QStringLiteral("fonts.index");
}

bool PrivateFonts::registerFile(const QString& path)
{
    // A negative id means Qt could not register the file; the id is kept so clear can remove the
    // font later.
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return false;
    m_ids.push_back(id);
    return true;
}

int PrivateFonts::addFolder(const QString& folder)
{
    int added = 0;
    for (const QFileInfo& file : fontFiles(folder))
        added += registerFile(file.filePath()) ? 1 : 0;
    return added;
}

int PrivateFonts::addProgramFonts()
{
    // Without a program font folder nothing is registered and the count is 0.
    const auto folder = platform::dataFolder(int(platform::DataKind::Fonts));
    return folder ? addFolder(*folder) : 0;
}

void PrivateFonts::addFolderOnDemand(const QString& folder)
{
    // Set before the index is read, so this object answers requirePrivateFamily even when it falls
    // back to addFolder.
    g_onDemand = this;
    const auto index = readIndex(folder);
    if (!index) {
        addFolder(folder);
        return;
    }
    for (const QFileInfo& file : fontFiles(folder)) {
        const auto entry = index->constFind(file.fileName());
        // A file whose size differs from its index line counts as changed and is registered now:
        // the index says 51234 bytes, the file has 51300, so its families are read from the file
        // itself.
        if (entry == index->cend() || entry->size != file.size())
            registerFile(file.filePath());
        else if (!entry->families.isEmpty()) // empty: a file that does not register
            m_pending.push_back({file.filePath(), entry->families});
    }
}

void PrivateFonts::addProgramFontsOnDemand()
{
    if (const auto folder = platform::dataFolder(int(platform::DataKind::Fonts)))
        addFolderOnDemand(*folder);
}

bool PrivateFonts::registerAll()
{
    // Measured before the exchange, which empties m_pending before any file registers.
    const bool any = !m_pending.empty();
    for (const Pending& file : std::exchange(m_pending, {}))
        registerFile(file.path);
    return any;
}

bool PrivateFonts::registerFamily(const QString& family)
{
    bool any = false;
    // A family may live in several files (regular, bold), so every waiting file that names it is
    // registered and removed while the loop walks the list.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->families.contains(family, Qt::CaseInsensitive)) {
            registerFile(it->path);
            it = m_pending.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

void PrivateFonts::clear()
{
    for (const int id : m_ids)
        QFontDatabase::removeApplicationFont(id);
    m_ids.clear();
    m_pending.clear();
    // Only the object that g_onDemand points at detaches it; clearing another object leaves it
    // alone.
    if (g_onDemand == this)
        g_onDemand = nullptr;
}

QStringList PrivateFonts::families() const
{
    QStringList families;
    // Takes only the first family of each file; value(0) yields an empty string for a file that
    // lists none.
    for (const int id : m_ids)
        families += QFontDatabase::applicationFontFamilies(id).value(0);
    for (const Pending& file : m_pending)
        families += file.families.value(0);
    families.sort(Qt::CaseInsensitive);
    // removeDuplicates compares exactly, so two names that differ only in case both stay.
    families.removeDuplicates();
    return families;
}

bool PrivateFonts::writeIndex(const QString& folder)
{
    // QSaveFile writes to a temporary file and replaces the index only on commit, so a failed
    // write leaves any older index in place.
    QSaveFile out(QDir(folder).filePath(indexFileName()));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(kIndexHeader);
    out.write("\n");
    for (const QFileInfo& file : fontFiles(folder)) {
        // Exactly what a registration at start would make of the file.
        const int id = QFontDatabase::addApplicationFont(file.filePath());
        QStringList fields{file.fileName(), QString::number(file.size())};
        if (id >= 0) {
            fields += QFontDatabase::applicationFontFamilies(id);
            QFontDatabase::removeApplicationFont(id);
        }
        out.write(fields.join(u'\t').toUtf8() + '\n');
    }
    // False when the temporary file cannot take the place of the index.
    return out.commit();
}

void requirePrivateFamily(const QString& family)
{
    const std::lock_guard lock(g_onDemandMutex);
    if (g_onDemand)
        g_onDemand->registerFamily(family);
}

bool requireAllPrivateFonts()
{
    const std::lock_guard lock(g_onDemandMutex);
    // False when no object serves fonts on demand.
    return g_onDemand && g_onDemand->registerAll();
}
