#pragma once

#include <QStringList>

#include <functional>

namespace shell {

// The logos opened or saved last, newest first, as File › Recent files lists them. The list
// lives in the settings file, one key per place, so it outlasts the run.
class RecentFiles {
public:
    static constexpr int kLimit = 10;

    explicit RecentFiles(QStringList paths = {});
    // Reads the list from the settings; an empty list when there is none.
    [[nodiscard]] static RecentFiles load();
    void save() const;

    // Puts the path at the top, once, and lets the oldest beyond the limit go.
    void add(const QString& path);
    // Drops the paths whose file is gone; true when any was dropped.
    bool dropMissing(const std::function<bool(const QString&)>& exists);
    [[nodiscard]] const QStringList& paths() const { return m_paths; }

private:
    QStringList m_paths;
};

} // namespace shell
