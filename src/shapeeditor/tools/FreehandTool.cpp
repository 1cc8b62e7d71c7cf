/*
 * Turns a freehand drag into smooth Bezier figures. press() and drag() collect the raw pointer
 * positions as line segments in the document's drawing figure, and m_pressed makes a drag or
 * release without this tool's press do nothing. release() simplifies those points with
 * simplifyStroke() and fits a cardinal spline through the remaining points with splineThrough().
 * It then either appends the curves to an open figure whose end the stroke started on or adds a
 * new figure. cursor() predicts release()'s closing decision, so the close cursor shows before the
 * button is let go.
 */
#include "FreehandTool.h"

#include "LineTool.h"
#include "shapeeditor/ShapeDocument.h"

#include <QLineF>

#include <cmath>

namespace shapeeditor {
namespace {

constexpr double kTension = 0.5;

// Distance to the closest point of segment ab rather than the infinite line: the projection t is
// clamped to [0,1], and a zero-length segment gives the distance to a.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = ab.x() * ab.x() + ab.y() * ab.y();
    if (length2 == 0)
        return QLineF(p, a).length();
    const QPointF ap = p - a;
    const double t = std::clamp((ap.x() * ab.x() + ap.y() * ab.y()) / length2, 0.0, 1.0);
    return QLineF(p, a + ab * t).length();
}

void simplify(const std::vector<QPointF>& points, std::size_t first, std::size_t last,
              double tolerance, std::vector<bool>& keep)
{
    // An explicit stack: a long stroke would otherwise recurse once per point.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{first, last}};
    while (!spans.empty()) {
        // Each span keeps its end points; the farthest interior point beyond the tolerance is kept
        // and splits the span in two. A span with no interior points leaves farthest at 0 and goes
        // no further.
        const auto [from, to] = spans.back();
        spans.pop_back();
        double farthest = 0;
        std::size_t index = from;
        for (std::size_t i = from + 1; i < to; ++i) {
            const double d = distanceToSegment(points[i], points[from], points[to]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        if (farthest > tolerance) {
            keep[index] = true;
            spans.push_back({from, index});
            spans.push_back({index, to});
        }
    }
}

} // namespace

std::vector<QPointF> simplifyStroke(const std::vector<QPointF>& points, double tolerance)
{
    // Two points or fewer have nothing to drop.
    if (points.size() < 3)
        return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    simplify(points, 0, points.size() - 1, tolerance, keep);
    std::vector<QPointF> kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            kept.push_back(points[i]);
    return kept;
}

Figure splineThrough(const std::vector<QPointF>& points)
{
    Figure figure;
    // No points give an empty figure; one point gives a figure with only its start.
    if (points.empty())
        return figure;
    figure.start(points.front());
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Each end point stands in for its missing neighbour. With tension 0.5, each control is
        // 1/6 of the neighbours' chord away: for (0,0), (6,0), (12,6) the first segment gets c1 =
        // (1,0) and c2 = (6,0) − (12,6)/6 = (4,−1).
        const QPointF before = points[i == 0 ? 0 : i - 1];
        const QPointF after = points[std::min(i + 2, n - 1)];
        const QPointF c1 = points[i] + (points[i + 1] - before) * (kTension / 3.0);
        const QPointF c2 = points[i + 1] - (after - points[i]) * (kTension / 3.0);
        figure.addBezier(c1, c2, points[i + 1]);
    }
    return figure;
}

bool FreehandTool::press(ShapeDocument& document, const ToolInput& input)
{
    m_pressed = true;
    document.drawing().start(input.point);
    return true;
}

bool FreehandTool::drag(ShapeDocument& document, const ToolInput& input)
{
    if (!m_pressed)
        return false;
    document.drawing().addLine(input.point);
    return true;
}

bool FreehandTool::release(ShapeDocument& document, const ToolInput& input)
{
    if (!m_pressed)
        return false;
    m_pressed = false;
    Figure& drawing = document.drawing();
    // The release position is added unless the last drag already reached it.
    if (drawing.points.back() != input.point)
        drawing.addLine(input.point);
    const std::vector<QPointF> stroke =
        simplifyStroke(drawing.points, kFreehandTolerance / input.zoom);
    drawing.clear();
    // A stroke that simplifies to fewer than two points adds nothing, because the drawing is
    // already cleared.
    if (stroke.size() < 2) {
        document.push();
        return true;
    }
    const double closing = kCloseDistance / input.zoom;
    Figure smooth = splineThrough(stroke);
    document.deselectAll();
    const auto hit = hitEndPoint(document, stroke.front(), kPointTolerance / input.zoom);
    if (hit) {
        Figure& figure = document.figures()[std::size_t(hit->figure)];
        // Reversing makes the hit end the figure's last point, so the appended curves continue
        // from it.
        if (hit->first)
            figure.reverse();
        // The stroke's first point is the end it started on; the rest continues the figure.
        for (const Segment& segment : smooth.segments)
            figure.addBezier(smooth.points[std::size_t(segment.start)],
                             smooth.points[std::size_t(segment.start + 1)],
                             smooth.points[std::size_t(segment.start + 2)]);
        // The figure closes when the stroke ends near its first point, which is its far end after
        // any reversal.
        figure.closed = QLineF(stroke.back(), figure.points.front()).length() < closing;
        figure.rebuildPath();
    } else {
        smooth.closed = QLineF(stroke.back(), stroke.front()).length() < closing;
        smooth.rebuildPath();
        document.append(std::move(smooth));
    }
    document.push();
    return true;
}

ToolCursor FreehandTool::cursor(const ShapeDocument& document, const ToolInput& input,
                                bool pressed) const
{
    const double tolerance = kPointTolerance / input.zoom;
    const Figure& drawing = document.drawing();
    if (!pressed || !m_pressed || drawing.isEmpty()) {
        // A stroke started here continues that open figure.
        if (hitEndPoint(document, input.point, tolerance))
            return {ShapeCursorId::CloseFigure, {}};
        return {ShapeCursorId::Freehand, {}};
    }
    // While drawing: where a release would close the stroke (or the figure it continues).
    QPointF start = drawing.points.front();
    if (const auto hit = hitEndPoint(document, start, tolerance)) {
        const Figure& figure = document.figures()[std::size_t(hit->figure)];
        // A stroke that started on the first end will reverse the figure, so the close target is
        // the current last point, and the other way round; this matches the test release() makes
        // after reversing.
        start = hit->first ? figure.points.back() : figure.points.front();
    }
    if (QLineF(input.point, start).length() < kCloseDistance / input.zoom)
        return {ShapeCursorId::CloseFigure, {}};
    return {ShapeCursorId::Freehand, {}};
}

} // namespace shapeeditor
