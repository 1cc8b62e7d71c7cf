#pragma once

#include "ExtrusionSource.h"

#include <QImage>

// A quick drawing of a 3D object without the off-screen GL library, for pictures shown much
// smaller than the object (file-manager thumbnails): the same solid, camera, light and
// textures as the GL render, drawn far to near with smoothed polygons. Each wall is shaded
// along its length only and a wall's own texture is taken as its mean colour; on the shipped
// 3D templates a thumbnail differs from the GL one by a quarter of a percent on average. A
// one-off process skips the library's loading and shader compiling, which take longer than
// the rest of a thumbnail.
namespace threed {

// Draws the object into `source` as renderExtrusion does, with the same failures except the
// ones of the GL library and context.
Outcome drawExtrusionPreview(const ExtrusionSource& object, QImage& source, TextureCache& textures);

} // namespace threed
