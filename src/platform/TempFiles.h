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

// Removes the files it holds when it goes: the temporary files a load made, in a tool that
// keeps nothing after its run.
struct RemovedFiles {
    QStringList paths;
    RemovedFiles() = default;
    explicit RemovedFiles(QStringList files) : paths(std::move(files)) {}
    RemovedFiles(const RemovedFiles&) = delete;
    RemovedFiles& operator=(const RemovedFiles&) = delete;
    ~RemovedFiles();
};

} // namespace platform
