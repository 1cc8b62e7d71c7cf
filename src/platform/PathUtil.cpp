/*
 * Path helpers that treat both '/' and '\' as separators when finding a file name and work on the
 * text alone, except fileExists, which asks the file system.
 */
#include "PathUtil.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

qsizetype nameStart(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
}

qsizetype extensionDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot in a folder name is not an extension: "a.b/c" has none.
    return dot >= nameStart(path) ? dot : -1;
}

} // namespace

QString fileName(const QString& path)
{
    return path.mid(nameStart(path));
}

QString baseName(const QString& path)
{
    return fileName(cutExtension(path));
}

QString cutExtension(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

QString replaceExtension(const QString& path, const QString& extension)
{
    return cutExtension(path) + u'.' + extension;
}

bool fileExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

QString stripQuotes(const QString& text)
{
    QString result = text;
    result.remove(u'"');
    return result;
}

QString toNativeSeparators(const QString& path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

bool isInsideFolder(const QString& folder, const QString& path)
{
    // The added slash keeps "/lib/fonts2/x" from counting as inside "/lib/fonts"; the folder
    // itself does not count as inside either.
    const QString root = QDir::cleanPath(folder) + u'/';
    return QDir::cleanPath(path).startsWith(root);
}

QString joinPath(const QString& folder, const QString& name)
{
    // An empty folder gives the bare name.
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

} // namespace platform
