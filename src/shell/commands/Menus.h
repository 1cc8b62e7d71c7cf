#pragma once

#include "uikit/UIWindowMenuBar.h"

#include <vector>

namespace shell {

// Menu 1000 (logo editor, templates, online resources) and menu 1001 (shape editor).
[[nodiscard]] std::vector<ui::UIMenuItem> logoEditorMenu();
[[nodiscard]] std::vector<ui::UIMenuItem> shapeEditorMenu();

} // namespace shell
