#pragma once

#include "document/Colour.h"
#include "document/PropertyRecords.h"
#include "document/VectorRecords.h"

#include "gfx/Path.h"
#include "platform/Outcome.h"

#include <QBrush>

#include <functional>

namespace threed {

class OffscreenRenderer;
class TextureCache;

// Builds the object's fill brush for the render: the brush, a null brush when the object has
// no fill, or the reason it cannot be built.
using FillBrushBuilder = std::function<Result<const QBrush*>()>;

// What a 3D render draws with: the off-screen context and the texture pictures.
struct ExtrusionResources {
    OffscreenRenderer& context;
    TextureCache& textures;
};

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

} // namespace threed
