#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace platform {

// Creates a new, empty file named folder + prefix + random + "." + extension, exclusively (no
// other process can have made or be handed the same name), and returns its path.
std::optional<QString> createUniqueFile(const QString& folder, const QString& prefix,
                                        const QString& extension);

// A new temporary file "tmp*.tmp" in the Temp user folder (the system's temporary folder when
// that cannot be made). The Temp folder is emptied when the designer exits.
std::optional<QString> createTempFile(const QString& prefix = QStringLiteral("tmp"));

// A new, empty shape file "shp*.shp" in the user's MyShapes folder.
std::optional<QString> createShapeFile();

// Removes the files it holds when it goes, unless they were released to a new owner first: the
// temporary files a load made in a tool that keeps nothing after its run, or the intermediate
// file of one step.
class RemovedFiles {
public:
    RemovedFiles() = default;
    explicit RemovedFiles(QStringList files) : m_paths(std::move(files)) {}
    explicit RemovedFiles(const QString& file) : m_paths{file} {}
    RemovedFiles(const RemovedFiles&) = delete;
    RemovedFiles& operator=(const RemovedFiles&) = delete;
    ~RemovedFiles();

    void add(const QString& file) { m_paths.append(file); }
    void add(const QStringList& files) { m_paths.append(files); }
    const QStringList& paths() const { return m_paths; }
    // The files, which the guard no longer removes.
    QStringList release() { return std::exchange(m_paths, {}); }

private:
    QStringList m_paths;
};

} // namespace platform
