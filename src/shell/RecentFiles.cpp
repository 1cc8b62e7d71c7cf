#include "RecentFiles.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

namespace {

const QString kSection = QStringLiteral("RecentFiles");

QString keyOf(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

// One spelling per file, so that the same logo reached two ways is listed once.
QString canonical(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentFiles::RecentFiles(QStringList paths)
{
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        add(*it);
}

RecentFiles RecentFiles::load()
{
    QStringList paths;
    for (int i = 0; i < kLimit; ++i) {
        QString path;
        if (platform::readSettingString(kSection, keyOf(i), path, 4096) && !path.isEmpty())
            paths << path;
    }
    return RecentFiles(paths);
}

void RecentFiles::save() const
{
    // Every place is written, so that a shorter list leaves no stale entry behind.
    for (int i = 0; i < kLimit; ++i)
        platform::writeSettingString(kSection, keyOf(i),
                                     i < m_paths.size() ? m_paths[i] : QString());
}

void RecentFiles::add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString file = canonical(path);
    m_paths.removeAll(file);
    m_paths.prepend(file);
    while (m_paths.size() > kLimit)
        m_paths.removeLast();
}

bool RecentFiles::dropMissing(const std::function<bool(const QString&)>& exists)
{
    return m_paths.removeIf([&](const QString& path) { return !exists(path); }) > 0;
}

} // namespace shell
