#pragma once

#include <QString>

namespace shell {

inline constexpr const char* kApplicationTitle = "Emblemist";
// The version shown by the about box and --version.
[[nodiscard]] QString programVersion();

} // namespace shell
