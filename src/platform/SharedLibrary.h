#pragma once

#include "Outcome.h"

#include <QString>

// A shared library loaded from one absolute path, unloaded when this goes away. Nothing is
// searched for: a relative name, which the dynamic loader would look up on its search path,
// is refused. Symbols stay private to the library, so libraries exporting the same names do
// not see each other's.
class SharedLibrary {
public:
    [[nodiscard]] static Result<SharedLibrary> load(const QString& absolutePath);

    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // The address of an exported symbol, or null when the library has none of that name.
    [[nodiscard]] void* symbol(const char* name) const;
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    SharedLibrary(void* handle, QString path) : m_handle(handle), m_path(std::move(path)) {}

    void* m_handle = nullptr;
    QString m_path;
};
