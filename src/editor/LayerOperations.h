#pragma once

#include "EditCommands.h"

namespace editor {

// The layer list's toggles, by the codes the settings panel sends with an object index.
namespace layer {
inline constexpr int kToggleVisible = 167;
inline constexpr int kToggleLock = 168;
inline constexpr int kSelectOnly = 169;
inline constexpr int kLockAll = 170; // index 0: unlock all
inline constexpr int kShowAll = 171; // index 0: hide all
inline constexpr int kFreeAll = 172; // index 0: deselect all
inline constexpr int kToggleSelect = 173;
} // namespace layer

struct LayerResult {
    bool ran = false;
    bool changed = false; // the canvas must be rendered again
};

// One layer operation; refused (nothing changes, no record) for an unknown code or an index
// outside the list where the operation names one object.
[[nodiscard]] LayerResult layerOperation(EditContext& context, int code, int index);

} // namespace editor
