/*
 * Inserts a vertex into a figure's outline where the pointer presses. press() finds the first
 * figure whose whole path passes within the tolerance of the press, then the first of its segments
 * that does; segmentPath() isolates each segment and strokeContains() is the hit test.
 * insertPoint() then edits the figure's flat point list and segment starts directly and rebuilds
 * its path. Segments index into the shared point list, so each insertion must shift the starts of
 * every later segment by the number of points added.
 */
#include "AddVertexTool.h"

#include "shapeeditor/ShapeDocument.h"

#include <QLineF>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace shapeeditor {
namespace {

QPointF lerp(QPointF a, QPointF b, double u)
{
    return a + (b - a) * u;
}

// A stroke of `width` reaches width/2 on each side of the path, so passing 2 × tolerance tests for
// points within tolerance of the outline.
bool strokeContains(const QPainterPath& path, double width, QPointF point)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    return stroker.createStroke(path).contains(point);
}

// The segment's own path: from the point before it through its points; the closing stretch
// (index = segment count) runs from the last point back to the first.
QPainterPath segmentPath(const Figure& figure, int index)
{
    QPainterPath path;
    if (index == int(figure.segments.size())) {
        path.moveTo(figure.points.back());
        path.lineTo(figure.points.front());
        return path;
    }
    const Segment segment = figure.segments[std::size_t(index)];
    const auto at = [&](int i) { return figure.points[std::size_t(segment.start + i)]; };
    path.moveTo(at(-1));
    if (segment.kind == gfx::Bezier)
        path.cubicTo(at(0), at(1), at(2));
    else
        path.lineTo(at(0));
    return path;
}

void shiftSegmentsAfter(Figure& figure, int index, int by)
{
    for (std::size_t i = std::size_t(index) + 1; i < figure.segments.size(); ++i)
        figure.segments[i].start += by;
}

} // namespace

void insertPoint(Figure& figure, int index, QPointF point, double tolerance)
{
    // Appending the press point as a new last point puts it on the closing stretch, which then
    // runs from it back to the first point.
    if (index == int(figure.segments.size())) {
        figure.addLine(point);
        return;
    }
    const Segment segment = figure.segments[std::size_t(index)];
    const int s = segment.start;
    const QPointF a = figure.points[std::size_t(s - 1)];
    if (segment.kind != gfx::Bezier) {
        const QPointF b = figure.points[std::size_t(s)];
        const double da = QLineF(point, a).length(), db = QLineF(point, b).length();
        // The new point lies on the segment, not at the press: for a=(0,0), b=(10,0) and a press
        // at (3,1), da≈3.16 and db≈7.07 give ratio≈0.31 and a point at (3.09,0). A zero-length
        // segment takes its midpoint.
        const double ratio = da + db > 0 ? da / (da + db) : 0.5;
        figure.points.insert(figure.points.begin() + s, lerp(a, b, ratio));
        // The old segment now ends at the inserted point at s, and the new segment takes over the
        // old end point, now at s+1.
        figure.segments.insert(figure.segments.begin() + index + 1, {s + 1, gfx::Line});
        shiftSegmentsAfter(figure, index + 1, 1);
        figure.rebuildPath();
        return;
    }
    const QPointF c1 = figure.points[std::size_t(s)], c2 = figure.points[std::size_t(s + 1)],
                  b = figure.points[std::size_t(s + 2)];
    // The first split whose first half passes the press point, scanning from the start.
    double u = 499.0 / 500.0;
    for (int i = 1; i < 500; ++i) {
        const double t = i / 500.0;
        const QPointF a1 = lerp(a, c1, t), m = lerp(c1, c2, t), b1 = lerp(c2, b, t);
        const QPointF a2 = lerp(a1, m, t), b2 = lerp(m, b1, t);
        QPainterPath half(a);
        half.cubicTo(a1, a2, lerp(a2, b2, t));
        // The width is a little wider than the 2 × tolerance press() tested with; if no split
        // qualifies, u stays at 499/500.
        if (strokeContains(half, 2.1 * tolerance, point)) {
            u = t;
            break;
        }
    }
    // The split at u: the first half is a, a1, a2, split and the second split, b2, b1, b. The
    // segment keeps its start and takes the first half, and the new Bezier segment at s+3 takes
    // the rest.
    const QPointF a1 = lerp(a, c1, u), m = lerp(c1, c2, u), b1 = lerp(c2, b, u);
    const QPointF a2 = lerp(a1, m, u), b2 = lerp(m, b1, u);
    const QPointF split = lerp(a2, b2, u);
    figure.points[std::size_t(s)] = a1;
    figure.points[std::size_t(s + 1)] = a2;
    figure.points[std::size_t(s + 2)] = split;
    figure.points.insert(figure.points.begin() + s + 3, {b2, b1, b});
    figure.segments.insert(figure.segments.begin() + index + 1, {s + 3, gfx::Bezier});
    shiftSegmentsAfter(figure, index + 1, 3);
    figure.rebuildPath();
}

bool AddVertexTool::press(ShapeDocument& document, const ToolInput& input)
{
    // Dividing by the zoom keeps the hit distance the same on screen at any zoom.
    const double tolerance = kPointTolerance / input.zoom;
    for (Figure& figure : document.figures()) {
        if (figure.points.size() < 2 ||
            !strokeContains(figure.path.toPainterPath(), 2 * tolerance, input.point))
            continue;
        // A closed figure also tests its closing stretch, indexed by the segment count.
        const int last = int(figure.segments.size()) - (figure.closed ? 0 : 1);
        for (int index = 0; index <= last; ++index) {
            if (!strokeContains(segmentPath(figure, index), 2 * tolerance, input.point))
                continue;
            insertPoint(figure, index, input.point, tolerance);
            figure.selected = true;
            document.push();
            return true;
        }
    }
    return false;
}

} // namespace shapeeditor
