#pragma once

#include "gfx/Path.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <vector>

namespace shapeeditor {

// A segment starts at point index `start`; a line adds one point, a Bezier three (two control
// points and an end point).
struct Segment {
    int start = 0;
    std::uint8_t kind = gfx::Line;
    bool operator==(const Segment&) const = default;
};

// One figure of the drawn shape. Points are document pixels of the drawing area; `path` is
// derived and must be rebuilt after every change of points, segments or the close flag.
struct Figure {
    std::vector<QPointF> points;
    std::vector<Segment> segments;
    bool closed = false;
    bool selected = false;
    gfx::Path path;

    [[nodiscard]] bool isEmpty() const { return points.empty(); }
    void clear();
    void start(QPointF point);
    void addLine(QPointF end);
    void addBezier(QPointF control1, QPointF control2, QPointF end);
    // Reverses the point order (and so the segments) so that what was the first point is last.
    void reverse();
    void transform(const QTransform& transform);
    void translate(QPointF delta);
    void rebuildPath();
    [[nodiscard]] QRectF bounds() const;

    // Splits a stored outline into figures, one per subpath: a Bezier point starts a
    // three-point segment, anything else a one-point line segment.
    [[nodiscard]] static std::vector<Figure> fromPath(const gfx::Path& path);
};

// All figure paths appended as separate subpaths, alternate fill.
[[nodiscard]] gfx::Path combinedPath(const std::vector<Figure>& figures);

} // namespace shapeeditor
