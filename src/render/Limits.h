#pragma once

#include "document/LogoObject.h"
#include "gfx/Path.h"

#include <QString>

// What the engine refuses to draw. Files come from anyone: every number they hold is checked
// before a stage uses it, and the work a stage may be asked for is bounded by limits no real
// logo comes near. A refusal fails that object with the reason; the rest of the logo still
// draws.
namespace limits {

// Positions, offsets, sizes and warp parameters in pixels, and angles in degrees, beyond this
// no longer describe anything a canvas shows; within it every grid, path and camera stays
// finite and its work bounded.
constexpr double kMaxCoordinate = 1e6;
// Scale factors, gradient cycles and colour factors.
constexpr double kMaxFactor = 1e4;
// The concave warp's depth is a fraction of the height (the panel offers -1 to 1).
constexpr double kMaxConcaveDepth = 100;
// Every point a warp produces lies within this, or the warp fails.
constexpr double kMaxWarpedCoordinate = 1e7;

// Points of a shape file's outline and figures in it (the library's largest shapes have a few
// hundred points in a handful of figures).
constexpr int kMaxShapePoints = 100000;
constexpr int kMaxShapeFigures = 10000;
// Glyphs of a text after shaping, and points of its outline before the union of the glyphs.
constexpr int kMaxGlyphs = 1000;
constexpr int kMaxTextOutlinePoints = 1000000;
// Records of one object's filter list (the panels add at most one of each of the sixteen types
// and one per plug-in).
constexpr int kMaxFilters = 64;
// Pixels the built-in filters of one object may pass over together: each filter is one pass
// over the object's bitmap, and the displacing ones cost tens of nanoseconds a pixel. All
// sixteen fit on a 2048 x 2048 bitmap.
constexpr qint64 kMaxFilterWork = qint64(1) << 26;

// Work of drawing an outline on a bitmap, in the outline's own pixels: the rows each edge
// spans (at least one each; curves by their control points) and a bound of the places where
// edges cross. The rasterizer passes over every active edge on every row and reorders them at
// every crossing, so a self-crossing outline of many points costs minutes on a tall bitmap
// while staying under the point limit; real outlines, long texts included, stay far below.
constexpr qint64 kMaxOutlineEdgeRows = qint64(1) << 23;
// The crossing bound counts edges sharing cells of a grid over the outline: a long text's
// glyphs share cells without crossing, up to about fifteen times their points.
constexpr qint64 kMinOutlineCrossings = qint64(1) << 18;
constexpr qint64 kMaxOutlineCrossingsPerPoint = 32;

// Why filling and stroking the outline (in bitmap pixels) is more work than the limits above
// allow, or an empty text when it is not.
QString outlineDrawProblem(const gfx::Path& outline);

// Why the object's stored numbers cannot be drawn (not a number, infinite, or out of the
// ranges above), or an empty text when they can. Only what the object's kind and settings use
// is looked at: the warp parameters of its text mode, its 3D settings when 3D is on.
QString numbersProblem(const LogoObject& object);

} // namespace limits
