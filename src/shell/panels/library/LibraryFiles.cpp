/*
 * Builds the sorted name lists the library pages show and derives file names from listed ones.
 * Categories and files both pass through one case-insensitive sort, so they order alike.
 */
#include "LibraryFiles.h"

#include "platform/FileHelpers.h"

#include <algorithm>
#include <array>

namespace shell::library {

namespace {

void sortWithoutCase(QStringList& names)
{
    // std::sort is not stable, so names that differ only in case, such as "a.bmp" and "A.bmp", may
    // come out in either order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

QStringList listCategories(const QString& folder)
{
    QStringList names =
        platform::listFolder(folder, QStringLiteral("*"), platform::ListKind::Folders);
    names.removeAll(QString(kTestCategory));
    sortWithoutCase(names);
    return names;
}

QStringList listFiles(const QString& folder, const QString& pattern)
{
    QStringList names = platform::listFolder(folder, pattern, platform::ListKind::Files);
    sortWithoutCase(names);
    return names;
}

QString withExtension(const QString& name, const QString& extension)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.b.bmp" becomes "a.b.png", and a name without a dot, such as
    // "star", becomes "star.png".
    return (dot < 0 ? name : name.left(dot)) + QLatin1Char('.') + extension;
}

int textOperationFor(int position)
{
    static constexpr std::array<int, 5> kOperations{3, 5, 6, 4, 7};
    // Position 2 gives 6, while a negative position or one such as 5 past the end gives 0.
    return position >= 0 && position < int(kOperations.size()) ? kOperations[size_t(position)] : 0;
}

} // namespace shell::library
