/*
 * Loads plug-ins from a folder of shared libraries and applies the one a filter record names to a
 * bitmap. load scans the folder in name order and keeps each library that exports both entry
 * points; for every other file it records why it was skipped. run looks up the record's name
 * without regard to case, and first loads any folder left pending. Problems go into a list without
 * duplicates, which takeProblems hands over and empties. A skipped line lets a missing plug-in be
 * reported together with its cause.
 */
#include "PluginHost.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QImage>

namespace {

// A record holds the name in 259 Windows-1252 bytes; a name that does not survive the trip
// could never be found again.
bool storableName(const QString& name)
{
    const QByteArray encoded = platform::toWindows1252(name);
    // The encoded length must be strictly below kPluginNameSize, and decoding must give back the
    // same text.
    return encoded.size() < kPluginNameSize &&
           platform::fromWindows1252(encoded.constData(), std::size_t(encoded.size())) == name;
}

} // namespace

PluginHost::PluginHost() = default;

PluginHost::~PluginHost()
{
    unload();
}

void PluginHost::load(const QString& folder)
{
    // Reloading starts from nothing: earlier entries, libraries and skip notes are all dropped,
    // including entries given by add.
    unload();
    m_pendingFolder.clear();
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable, QDir::Name);
    // The list is sorted by name, so when two names differ only in case, find returns the one that
    // came first.
    for (const QString& name : names) {
        if (!storableName(name)) {
            // Skip lines start with the file name and ": ", the form missingProblem looks for.
            m_skipped << name + QStringLiteral(": the name does not fit a plug-in record");
            continue;
        }
        Result<SharedLibrary> library = SharedLibrary::load(dir.absoluteFilePath(name));
        if (!library) {
            m_skipped << name + QStringLiteral(": ") + library.reason();
            continue;
        }
        const auto dialog = reinterpret_cast<QZ_DialogFunction>(library->symbol(QZ_DIALOG_SYMBOL));
        const auto render = reinterpret_cast<QZ_RenderFunction>(library->symbol(QZ_RENDER_SYMBOL));
        if (!dialog || !render) {
            m_skipped << name + QStringLiteral(": it does not export both ") +
                             QLatin1String(QZ_DIALOG_SYMBOL) + QStringLiteral(" and ") +
                             QLatin1String(QZ_RENDER_SYMBOL);
            continue;
        }
        m_entries.push_back({library->path(), name, dialog, render});
        m_libraries.push_back(library.take());
    }
}

void PluginHost::unload()
{
    // Entries are dropped before the libraries their function pointers point into.
    m_entries.clear();
    m_libraries.clear();
    m_skipped.clear();
}

void PluginHost::add(Entry entry)
{
    // An entry added directly has no library here, and both of its functions must be set.
    Q_ASSERT(entry.dialog && entry.render);
    m_entries.push_back(std::move(entry));
}

QString PluginHost::displayName(int index) const
{
    const QString& name = at(index).name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // Drops the last extension, so "blur.so" shows as "blur"; a name whose only dot is at index 0,
    // such as ".so", stays as it is.
    return dot > 0 ? name.left(dot) : name;
}

const PluginHost::Entry* PluginHost::find(const QString& name) const
{
    for (const Entry& entry : m_entries)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

void PluginHost::run(QImage& bitmap, const FilterItem& record)
{
    // exchange empties the pending folder before load runs.
    if (!m_pendingFolder.isEmpty())
        load(std::exchange(m_pendingFolder, {}));
    const QString name = record.pluginName();
    const Entry* entry = find(name);
    if (!entry) {
        note(missingProblem(name));
        return;
    }
    // A missing plug-in is reported even for an empty bitmap, but an empty bitmap is never handed
    // to a plug-in.
    if (bitmap.isNull())
        return;
    // The picture handed over is four bytes a pixel in that order whatever reaches us.
    if (bitmap.format() != QImage::Format_ARGB32)
        bitmap.convertTo(QImage::Format_ARGB32);
    // Shares the pixels until bits() below detaches the bitmap: the way back costs nothing.
    const QImage before = bitmap;
    const QZ_Picture picture{bitmap.width(), bitmap.height(), int32_t(bitmap.bytesPerLine()),
                             bitmap.bits()};
    const QByteArray data = record.pluginData();
    // The plug-in writes the pixels in place through the row pointer.
    const int32_t result = entry->render(m_owner, &picture, data.constData(), int32_t(data.size()));
    if (result != 0) {
        // The copy shared before bits() detached still holds the original pixels, so a failing
        // plug-in's partial changes are undone.
        bitmap = before;
        // Failures are counted under the lower-cased name, matching find's lookup that ignores
        // case.
        ++m_failures[entry->name.toLower()];
        note(QStringLiteral("plug-in \"%1\" failed (error %2); its effect is left out")
                 .arg(entry->name)
                 .arg(result));
    }
}

QStringList PluginHost::takeProblems()
{
    return std::exchange(m_problems, {});
}

QString PluginHost::missingProblem(const QString& name) const
{
    const QString prefix = name + QStringLiteral(": ");
    for (const QString& line : m_skipped)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return QStringLiteral("plug-in \"%1\" cannot be used (%2); its effect is left out")
                .arg(name, line.mid(prefix.size()));
    return QStringLiteral("plug-in \"%1\" is not installed; its effect is left out").arg(name);
}

void PluginHost::note(const QString& problem)
{
    // Each text is kept once, so a plug-in failing on every object reports once until takeProblems
    // empties the list.
    if (!m_problems.contains(problem))
        m_problems << problem;
}
