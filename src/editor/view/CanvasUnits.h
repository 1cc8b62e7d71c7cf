#pragma once

#include "document/CanvasRecords.h"

#include <QString>

namespace editor {

// The unit the canvas record asks for and the resolution it is measured at. A unit outside the
// four, or a resolution that is not a positive number, falls back to pixels: a damaged record
// must not divide by zero in every paint.
struct DisplayUnit {
    CanvasUnit unit = CanvasUnit::Pixels;
    double resolution = 72.0;

    [[nodiscard]] double fromPixels(double pixels) const;
    [[nodiscard]] double toPixels(double units) const;
    [[nodiscard]] QString suffix() const; // "px", "in", "cm" or "mm"
};
[[nodiscard]] DisplayUnit displayUnit(const CanvasSettings& canvas);

} // namespace editor
