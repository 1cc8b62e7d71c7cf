#pragma once

#include "ExtrusionSource.h"

#include <QImage>

namespace threed {

// Draws the extruded, lit and textured object into `source` (the object's source bitmap, whose
// size is the render's), alpha carrying the coverage. Succeeds when the bitmap holds the
// result, including an object with no fill (nothing drawn). Fails with the reason when the
// off-screen GL library cannot be loaded, the off-screen context cannot be made (the bitmap is left
// untouched), or the fill brush or the face tessellation fails.
Outcome renderExtrusion(const ExtrusionSource& object, QImage& source,
                        ExtrusionResources resources);

} // namespace threed
