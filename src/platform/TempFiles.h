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

// A new temporary file "tmp*.tmp" in the Temp folder (the system's temporary folder when that
// cannot be made): the run's own while a TempSession lives.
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

// The running program's own folder under Temp ("run-XXXXXX/"), which tempFolder() names while
// the session lives and which goes with it. A lock held for the run's lifetime tells live runs
// from ended ones: one run ending never takes another's files (the pictures a loaded logo's
// save reads back), and the folders of killed runs are removed when the next run starts.
class TempSession {
public:
    TempSession();
    ~TempSession();
    TempSession(const TempSession&) = delete;
    TempSession& operator=(const TempSession&) = delete;

    // Empty when no folder could be made; tempFolder() is then the shared one.
    [[nodiscard]] const QString& folder() const { return m_folder; }

private:
    QString m_folder;
    QString m_previous; // the enclosing session's, for a tool that nests one
    int m_lock = -1;
};

// Removes the run folders under Temp whose runs have ended; how many went.
int removeEndedRunFolders();

} // namespace platform
