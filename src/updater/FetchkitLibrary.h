#pragma once

#include <emblemist/fetchkit.h>

#include <QLibrary>
#include <QString>

#include <functional>

// The download library from the program folder, loaded by name and kept for the process.
namespace updater {

class FetchkitLibrary {
public:
    explicit FetchkitLibrary(const QString& folder);
    FetchkitLibrary(const FetchkitLibrary&) = delete;
    FetchkitLibrary& operator=(const FetchkitLibrary&) = delete;

    [[nodiscard]] bool usable() const { return m_download != nullptr; }
    [[nodiscard]] QString loadError() const;

    // Answers 1 to go on.
    using ProgressHandler = std::function<int(const FetchkitProgress&)>;
    // Runs one prepared request; true when the file arrived whole. The handler sees every
    // report, on the calling thread. Only when usable().
    [[nodiscard]] bool download(FetchkitRequest& request, const ProgressHandler& handler) const;

private:
    QLibrary m_library;
    FetchkitDownloadFileFunction m_download = nullptr;
};

} // namespace updater
