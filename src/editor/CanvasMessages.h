#pragma once

#include "uikit/UIMessage.h"

namespace editor {

// The scroll frame's reports to the view, lParam = the new position in document pixels.
inline constexpr std::uint32_t kScrollHorizontal = ui::WM_USER + 2;
inline constexpr std::uint32_t kScrollVertical = ui::WM_USER + 3;

// A WM_COMMAND whose low word is this marker is a canvas operation: the high word is the
// operation, lParam its argument, and the answer its result.
inline constexpr std::uint16_t kCanvasOperationMarker = 6888;
[[nodiscard]] constexpr std::uint32_t canvasOperation(int operation)
{
    return std::uint32_t(operation) * 65536u + kCanvasOperationMarker;
}

// Commands of the menus and tool bars the view answers itself.
namespace command {
inline constexpr int kZoomIn = 1100;
inline constexpr int kZoomOut = 1101;
inline constexpr int kZoomOneToOne = 1102;
inline constexpr int kFitToWindow = 1103;
inline constexpr int kNudgeLeft = 1600;
inline constexpr int kNudgeRight = 1601;
inline constexpr int kNudgeUp = 1602;
inline constexpr int kNudgeDown = 1603;
} // namespace command

} // namespace editor
