#pragma once

#include "document/VectorRecords.h"
#include "uikit/UIFontList.h"

#include <optional>

namespace shell::settings {

// The panel state's font record and the font window's description hold the same fields; the
// record keeps the face name in 31 Windows-1252 characters, the description as text.
[[nodiscard]] ui::UIFontDescription fontDescription(const LogFont& font);
// None when the face name cannot be stored exactly (too long, or characters outside
// Windows-1252): a changed name would name another face or none.
[[nodiscard]] std::optional<LogFont> logFont(const ui::UIFontDescription& font);

} // namespace shell::settings
