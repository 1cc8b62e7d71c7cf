#pragma once

#include <QString>
#include <QStringList>

// The file lists behind the library panels and the templates browser, and the rules that turn
// a listed name into the file a drop or an activation hands on.
namespace shell::library {

// The folder a category of test content ships in; never shown to the user.
inline constexpr QLatin1StringView kTestCategory{"( _Test_ )"};

// The sub-folders of a folder without the test category, sorted without regard to case.
[[nodiscard]] QStringList listCategories(const QString& folder);
// The files of a folder matching a wildcard or "graphics", sorted without regard to case.
[[nodiscard]] QStringList listFiles(const QString& folder, const QString& pattern);
// The name with its extension (the part after the last dot) replaced.
[[nodiscard]] QString withExtension(const QString& name, const QString& extension);
// The canvas operation a text-style thumbnail creates by its position in the sorted list: simple,
// circular, concave, projective or wavy text; 0 for any other position.
[[nodiscard]] int textOperationFor(int position);

} // namespace shell::library
