#pragma once

#include <QString>

// Small path helpers. Paths read from stored records may use either separator.
namespace platform {

// "C:\a\b.png" and "/a/b.png" both give "b".
QString baseName(const QString& path);
// "b.png".
QString fileName(const QString& path);
// Replaces the text after the last dot of the file name (or appends one): ("a.tmp", "shp") ->
// "a.shp".
QString replaceExtension(const QString& path, const QString& extension);
// Cuts the file name at its last dot: "a/b.c.png" -> "a/b.c".
QString cutExtension(const QString& path);
// True when a file (not a folder) of exactly that name exists.
bool fileExists(const QString& path);
// Removes every double-quote character.
QString stripQuotes(const QString& text);
// Turns backslashes into slashes, so names stored by the Windows program resolve here.
QString toNativeSeparators(const QString& path);
// True when path, once "." and ".." are resolved, lies inside folder. Names read from files
// are checked with it so that they cannot reach outside the library they name.
bool isInsideFolder(const QString& folder, const QString& path);
// Joins folder and name with exactly one slash between them.
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
