#pragma once

#include "FilterTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

constexpr std::int32_t kPluginFilterType = std::int32_t(FilterType::Plugin);
constexpr int kFilterHeaderSize = 8;
constexpr int kPluginNameSize = 260;
constexpr int kPluginHeaderSize = kFilterHeaderSize + kPluginNameSize;
// No record is larger: plug-ins keep a few settings, not pictures.
constexpr int kMaxFilterRecordSize = 64 * 1024 * 1024;
constexpr int kMaxPluginDataSize = kMaxFilterRecordSize - kPluginHeaderSize;

// The record size of each built-in filter type; nothing for the plug-in type and unknown types.
std::optional<int> builtinFilterSize(std::int32_t type);

// One filter record: int32 type, int32 total size (including these eight bytes), parameters.
class FilterItem {
public:
    // A record of `size` bytes (at least the header), parameters zeroed.
    FilterItem(std::int32_t type, int size);
    // Takes a whole record as stored; its header must match its length.
    static std::optional<FilterItem> fromBytes(QByteArray bytes);

    std::int32_t type() const;
    int size() const { return int(m_bytes.size()); }
    const QByteArray& bytes() const { return m_bytes; }

    // Parameter bytes after the header.
    char* parameters() { return m_bytes.data() + kFilterHeaderSize; }
    const char* parameters() const { return m_bytes.constData() + kFilterHeaderSize; }
    int parameterSize() const { return size() - kFilterHeaderSize; }

    // Plug-in records: the plug-in's name and its own data.
    QString pluginName() const;
    QByteArray pluginData() const;

private:
    explicit FilterItem(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray m_bytes;
};

class FilterList {
public:
    int count() const { return int(m_items.size()); }
    FilterItem& at(int index) { return m_items.at(std::size_t(index)); }
    const FilterItem& at(int index) const { return m_items.at(std::size_t(index)); }
    bool isEmpty() const { return m_items.empty(); }

    // The first built-in record of that type, or a new zeroed one appended; nothing for the
    // plug-in type and unknown types.
    FilterItem* findOrAdd(std::int32_t type);
    FilterItem* find(std::int32_t type);
    const FilterItem* find(std::int32_t type) const;
    bool contains(std::int32_t type) const { return find(type) != nullptr; }
    // Removes the last record of that type; false when there is none.
    bool remove(std::int32_t type);
    FilterItem* findOrAdd(FilterType type) { return findOrAdd(std::int32_t(type)); }
    FilterItem* find(FilterType type) { return find(std::int32_t(type)); }
    const FilterItem* find(FilterType type) const { return find(std::int32_t(type)); }
    bool contains(FilterType type) const { return contains(std::int32_t(type)); }
    bool remove(FilterType type) { return remove(std::int32_t(type)); }

    // Plug-in records are found by a case-insensitive comparison of their names.
    const FilterItem* findPlugin(const QString& name) const;
    // Replaces the record of that plug-in or appends one. Fails for a name that does not fit
    // and for data beyond kMaxPluginDataSize.
    [[nodiscard]] bool setPlugin(const QString& name, const QByteArray& data);
    // Takes the record of that plug-in out of the list; nothing when there is none.
    std::optional<FilterItem> takePlugin(const QString& name);
    void removePlugins();
    bool hasPlugins() const;

    void append(FilterItem item) { m_items.push_back(std::move(item)); }
    void clear() { m_items.clear(); }

private:
    std::vector<FilterItem> m_items;
};
