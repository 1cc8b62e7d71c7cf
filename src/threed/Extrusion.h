#pragma once

#include "platform/Outcome.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The solid a 3D vector object is drawn as: its closed outline as a flat front face at z = 0,
// the same face again at z = -depth, and one wall per border edge between them. Built afresh
// for every render from the flattened outline.
namespace threed {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct Contour {
    int first = 0; // vertex index
    int count = 0;
};

struct ExtrusionMesh {
    std::vector<int> triangles; // three vertex indices each
    // The flattened outline points (y turned upward) first, then the points the tessellator
    // made where contours cross.
    std::vector<Vec3> vertices;
    std::vector<Contour> contours;
    int pathPointCount = 0;
    double depth = 0;
};

struct BoundaryEdge {
    int from = 0;
    int to = 0;
    // The vertex whose averaged normal the end shades with, or -1 for a sharp corner.
    int smoothFrom = -1;
    int smoothTo = -1;
    std::array<double, 2> normal{}; // outward, in the face plane
    double sortKey = 0;
    bool facing = false;
};

// The text the build fails with when no tessellator can be made.
QString tessellatorFailureText();

// Fills the mesh from a flattened outline (points as x, y pairs in bitmap pixels, one type
// byte each: 0 starts a figure): contours, vertices, and the face's triangles under the odd
// winding rule. Fails when no tessellator can be made.
Outcome buildMesh(const float* points, const std::uint8_t* types, int count, double depth,
                  ExtrusionMesh& mesh);

// An upper bound of the number of places where the outline's edges (the same points and types
// as buildMesh takes) cross one another: the pairs of edges that pass through a common cell of a
// 1024 x 1024 grid over the outline. The tessellator's work grows with the crossings, and an
// outline's crossings can grow with the square of its points, so a render refuses an outline
// over a limit; counting stops once the count passes `limit`.
std::int64_t crossingBound(const float* points, const std::uint8_t* types, int count,
                           std::int64_t limit);

// Makes every triangle run counter-clockwise seen from +z.
void orientTriangles(ExtrusionMesh& mesh);

// The edges that belong to one triangle only, in ascending key order, directed
// counter-clockwise around the material, with their outward normals. Each outline end adds
// its edge's normal to `normalSums` (sized to pathPointCount).
std::vector<BoundaryEdge> collectBoundaryEdges(const ExtrusionMesh& mesh,
                                               std::vector<std::array<double, 2>>& normalSums);

void normalizeNormals(std::vector<std::array<double, 2>>& normals);

// Marks an outline end smooth when its averaged normal lies within about 25.8 degrees of the
// edge's own; every sharp end's crease counter becomes 1.
void classifyCorners(const ExtrusionMesh& mesh, std::vector<BoundaryEdge>& edges,
                     const std::vector<std::array<double, 2>>& normals, std::vector<int>& creases);

// The normal a wall shades its end with: the averaged vertex normal of a smooth end, the
// edge's own for a sharp one.
std::array<double, 2> shadingNormal(const BoundaryEdge& edge, bool atFrom,
                                    const std::vector<std::array<double, 2>>& normals);

} // namespace threed
