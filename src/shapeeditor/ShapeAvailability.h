#pragma once

#include "ShapeEdits.h"
#include "editor/Availability.h"

namespace shapeeditor {

class ShapeDocument;

// The shape editor's values for the logo editor's table layout: lock, hide, order and group
// entries are always off; the changed flag is left 0.
[[nodiscard]] editor::AvailabilityTable availability(const ShapeDocument& document,
                                                     const Clipboard& clipboard, float zoom);

} // namespace shapeeditor
