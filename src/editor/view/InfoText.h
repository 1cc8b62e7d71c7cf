#pragma once

#include "ViewTransform.h"

#include "document/CanvasRecords.h"

#include <QString>

namespace editor {

// The info bar's text for the pointer at a client point: the zoom, the canvas size and the
// pointer's document position, in the canvas unit.
[[nodiscard]] QString describePosition(const ViewTransform& view, QPoint pointer,
                                       const CanvasSettings& canvas);

} // namespace editor
