/*
 * Keeps a filter list as raw byte records, each led by an int32 type and an int32 total byte size.
 * Built-in types take a fixed size from the type table, and findOrAdd returns an existing record
 * of the type before adding one. Plugin records share one type and are told apart by a
 * Windows-1252 name field, matched without regard to case, with the plugin's own data after the
 * plugin header.
 */
#include "FilterList.h"

#include "platform/TextCodec.h"

#include <cstring>

std::optional<int> builtinFilterSize(std::int32_t type)
{
    if (const FilterTypeInfo* info = filterTypeInfo(type))
        return info->recordSize;
    return std::nullopt;
}

namespace {

// memcpy allows unaligned offsets in the byte array; values are in native byte order.
void writeInt(char* at, std::int32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

std::int32_t readInt(const char* at)
{
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

FilterItem::FilterItem(std::int32_t type, int size)
    : m_bytes(std::max(size, kFilterHeaderSize), '\0')
{
    writeInt(m_bytes.data(), type);
    writeInt(m_bytes.data() + 4, std::int32_t(m_bytes.size()));
}

std::optional<FilterItem> FilterItem::fromBytes(QByteArray bytes)
{
    // Rejects a block shorter than the header or whose stored size differs from its real length.
    if (bytes.size() < kFilterHeaderSize || readInt(bytes.constData() + 4) != bytes.size())
        return std::nullopt;
    return FilterItem(std::move(bytes));
}

std::int32_t FilterItem::type() const
{
    return readInt(m_bytes.constData());
}

QString FilterItem::pluginName() const
{
    if (type() != kPluginFilterType || size() < kPluginHeaderSize)
        return {};
    return platform::fromWindows1252(parameters(), kPluginNameSize);
}

QByteArray FilterItem::pluginData() const
{
    if (type() != kPluginFilterType || size() < kPluginHeaderSize)
        return {};
    return m_bytes.mid(kPluginHeaderSize);
}

FilterItem* FilterList::find(std::int32_t type)
{
    for (auto& item : m_items)
        if (item.type() == type)
            return &item;
    return nullptr;
}

const FilterItem* FilterList::find(std::int32_t type) const
{
    // Reuses the mutable search; nothing is changed through the cast.
    return const_cast<FilterList*>(this)->find(type);
}

FilterItem* FilterList::findOrAdd(std::int32_t type)
{
    const auto size = builtinFilterSize(type);
    // A type with no size in the table cannot be added here.
    if (!size)
        return nullptr;
    if (FilterItem* existing = find(type))
        return existing;
    m_items.emplace_back(type, *size);
    return &m_items.back();
}

bool FilterList::remove(std::int32_t type)
{
    // Searches from the back, so only the last record of the type is removed; std::next(it).base()
    // is the forward iterator to that same element.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->type() == type) {
            m_items.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

const FilterItem* FilterList::findPlugin(const QString& name) const
{
    for (const auto& item : m_items)
        if (item.type() == kPluginFilterType &&
            item.pluginName().compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

bool FilterList::setPlugin(const QString& name, const QByteArray& data)
{
    const QByteArray encodedName = platform::toWindows1252(name);
    // The encoded name must be shorter than its field, so at least one zero byte follows it in the
    // zero-filled record.
    if (name.isEmpty() || encodedName.size() >= kPluginNameSize || data.size() > kMaxPluginDataSize)
        return false;
    FilterItem record(kPluginFilterType, kPluginHeaderSize + int(data.size()));
    std::memcpy(record.parameters(), encodedName.constData(), std::size_t(encodedName.size()));
    std::memcpy(record.parameters() + kPluginNameSize, data.constData(), std::size_t(data.size()));
    // An existing plugin of the same name is replaced in place, keeping its position in the list;
    // otherwise the new record is appended.
    for (auto& item : m_items) {
        if (item.type() == kPluginFilterType &&
            item.pluginName().compare(name, Qt::CaseInsensitive) == 0) {
            item = std::move(record);
            return true;
        }
    }
    m_items.push_back(std::move(record));
    return true;
}

std::optional<FilterItem> FilterList::takePlugin(const QString& name)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->type() == kPluginFilterType &&
            it->pluginName().compare(name, Qt::CaseInsensitive) == 0) {
            // Moved out before erase, which destroys the element.
            FilterItem item = std::move(*it);
            m_items.erase(it);
            return item;
        }
    }
    return std::nullopt;
}

void FilterList::removePlugins()
{
    std::erase_if(m_items, [](const FilterItem& item) { return item.type() == kPluginFilterType; });
}

bool FilterList::hasPlugins() const
{
    return find(kPluginFilterType) != nullptr;
}
