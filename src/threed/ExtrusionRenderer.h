#pragma once

#include "document/Colour.h"
#include "document/PropertyRecords.h"
#include "document/VectorRecords.h"

#include "gfx/Path.h"

#include <QBrush>
#include <QImage>
#include <QString>

#include <functional>

namespace threed {

// Builds the object's fill brush for the render: false with the reason when it cannot; a null
// brush when the object has no fill.
using FillBrushBuilder = std::function<bool(const QBrush*& brush, QString* error)>;

// What the 3D render of a vector object needs of it.
struct ExtrusionSource {
    const Object3DSettings& settings;
    const FillSettings& fill;
    FillBrushBuilder buildFillBrush;
    const gfx::Path& outline; // in bitmap pixels; open figures are ignored
    bool outlineOn = false;
    Argb outlineColour = 0;
    float outlineWidth = 0;
};

// Draws the extruded, lit and textured object into `source` (the object's source bitmap, whose
// size is the render's), alpha carrying the coverage. True when the bitmap holds the result,
// including an object with no fill (nothing drawn) and an off-screen context that cannot be
// made (the bitmap is left untouched, so the object shows nothing until a later render
// succeeds). False with the reason when the off-screen GL library cannot be loaded, or the fill
// brush or the face tessellation fails.
[[nodiscard]] bool renderExtrusion(const ExtrusionSource& object, QImage& source,
                                   QString* error = nullptr);

} // namespace threed
