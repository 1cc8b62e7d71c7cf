#include "FetchkitLibrary.h"

namespace updater {

namespace {

// The library's callback carries no context of its own; it runs inside the call on the
// calling thread, so the handler of that thread's running download is the one to ask.
thread_local const FetchkitLibrary::ProgressHandler* t_handler = nullptr;

int forwardProgress(const FetchkitProgress* progress)
{
    return t_handler && progress ? (*t_handler)(*progress) : 1;
}

} // namespace

FetchkitLibrary::FetchkitLibrary(const QString& folder)
{
    // A full path: the library is ours, never one found on the system's search path.
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    m_library.setFileName(path + QStringLiteral(FETCHKIT_LIBRARY_NAME));
    // Never unloaded: the transfer library may leave a name-lookup thread running after an
    // aborted download, and its code must still be there when that thread finishes.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (m_library.load())
        m_download = reinterpret_cast<FetchkitDownloadFileFunction>(
            m_library.resolve(FETCHKIT_DOWNLOAD_FILE_SYMBOL));
}

QString FetchkitLibrary::loadError() const
{
    if (!m_library.isLoaded())
        return m_library.errorString();
    return m_download ? QString()
                      : QStringLiteral("%1 has no %2")
                            .arg(m_library.fileName(), FETCHKIT_DOWNLOAD_FILE_SYMBOL);
}

bool FetchkitLibrary::download(FetchkitRequest& request, const ProgressHandler& handler) const
{
    Q_ASSERT(m_download);
    const ProgressHandler* previous = std::exchange(t_handler, &handler);
    const bool complete = m_download(&request, forwardProgress) != 0;
    t_handler = previous;
    return complete;
}

} // namespace updater
