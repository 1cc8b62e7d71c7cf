/*
 * Wraps a dlopen handle that exactly one object owns. load opens the library, a move hands the
 * handle on and leaves the source empty, and the destructor or a move assignment closes it.
 */
#include "SharedLibrary.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

Result<SharedLibrary> SharedLibrary::load(const QString& absolutePath)
{
    if (!QDir::isAbsolutePath(absolutePath))
        return fail(QStringLiteral("%1 is not an absolute path").arg(absolutePath));
    // Every symbol is resolved now, so that a library missing one fails here rather than in
    // the middle of a call.
    void* handle = ::dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        // dlerror gives the loader's reason; the path alone is the fallback when it returns null.
        return fail(error ? QString::fromLocal8Bit(error)
                          : QStringLiteral("%1 cannot be loaded").arg(absolutePath));
    }
    return SharedLibrary(handle, absolutePath);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        // The handle held before is closed first, or it would stay loaded with nothing left to
        // close it.
        if (m_handle)
            ::dlclose(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle)
        ::dlclose(m_handle);
}

void* SharedLibrary::symbol(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}
