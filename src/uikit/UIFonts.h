#pragma once

#include <QString>

namespace ui {

// Adds the font substitutions of a fontconfig file to the process's configuration (the faces
// the theme names by their Windows names are mapped there to free faces). Loading the same file
// again does nothing. False when the file cannot be read or parsed.
bool loadFontConfiguration(const QString& path);

// The installed family that a face name stands for: the face itself when installed, else the
// first installed family that the font configuration substitutes for it; empty when neither.
[[nodiscard]] QString resolveFontFamily(const QString& face);
// The family fontconfig draws for a face name (its best match among the installed fonts);
// empty when it matches nothing.
[[nodiscard]] QString matchedFontFamily(const QString& face);
// The family that the generic "sans-serif" resolves to.
[[nodiscard]] QString genericSansFamily();

} // namespace ui
