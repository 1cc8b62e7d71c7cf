#pragma once

#include "Camera.h"
#include "Extrusion.h"
#include "ExtrusionSource.h"

#include <QImage>

#include <array>
#include <vector>

// The solid of one 3D render, seen from its camera: what both renderers draw.
namespace threed {

struct ExtrusionScene {
    int width = 0;
    int height = 0;
    double depth = 0;
    ExtrusionMesh mesh;
    Camera camera;
    // Every border edge, nearest first; only the facing ones are drawn.
    std::vector<BoundaryEdge> edges;
    std::vector<std::array<double, 2>> normals;
    // Per vertex: 1 where a crease line is drawn up the wall.
    std::vector<int> creases;
    bool frontVisible = false;
    bool backVisible = false;
};

// The fill the face is textured with, reduced to a square of this side.
constexpr int kBrushTextureSide = 32;

// Fills `source` with the object's fill brush and builds the solid for a render of the
// bitmap's size. `filled` is false, with success and the bitmap untouched, when the object has
// no fill. Fails with the reason when the brush cannot be built or the outline is too complex.
Outcome buildExtrusionScene(const ExtrusionSource& object, QImage& source, ExtrusionScene& scene,
                            bool& filled);

} // namespace threed
