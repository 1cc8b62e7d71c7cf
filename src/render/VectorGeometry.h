#pragma once

#include "document/VectorObject.h"

#include "platform/Outcome.h"

#include <QString>

#include <functional>
#include <vector>

// The three steps that turn a vector object's text or shape into the path it is drawn from:
// the source outline, the warp of its text mode, and the placement into the object's bitmap
// with a margin (16 pixels at the canvas's scale). Each step stores its path and bounds in the
// object.

constexpr float kBitmapMargin = 16.0f;

// Told the points of a text's glyph outlines before they are united (the union's work grows
// with them); a failure it returns fails the build with its reason.
using OutlineCharge = std::function<Outcome(qint64 points)>;

Outcome buildSourcePath(VectorObject& object, const OutlineCharge& charge = {});
Outcome warpPath(VectorObject& object);
void placePath(VectorObject& object, float margin = kBitmapMargin);
// All three when the outline changed, warp and place when the warp changed, place alone when
// only the size changed. Building a text's outline is first charged to `charge`, if given.
Outcome rebuildGeometry(VectorObject& object, bool outlineChanged, bool warpChanged,
                        bool sizeChanged, const OutlineCharge& charge = {},
                        float margin = kBitmapMargin);
bool hasOpenFigures(const VectorObject& object);

// A grid of nx x ny control points, G[i][j] at index j * nx + i (i across, j down).
struct WarpGrid {
    int nx = 2;
    int ny = 2;
    std::vector<QPointF> points;
    QPointF at(int i, int j) const { return points[std::size_t(j * nx + i)]; }
};
// Maps every point of `path` through the grid spread over `bounds`; the result keeps the types.
gfx::Path warpThroughGrid(const gfx::Path& path, const QRectF& bounds, const WarpGrid& grid);
