/*
 * Keeps one editable figure as points plus segments that mark which points form lines and which
 * form Bezier curves, and derives a gfx::Path from them. Every edit changes the points or segments
 * and then calls rebuildPath, so path always matches them. fromPath splits a stored outline into
 * figures, and combinedPath joins figures back into one path.
 */
#include "Figure.h"

#include <algorithm>

namespace shapeeditor {

void Figure::clear()
{
    points.clear();
    segments.clear();
    closed = false;
    path = {};
}

void Figure::start(QPointF point)
{
    clear();
    points.push_back(point);
    rebuildPath();
}

void Figure::addLine(QPointF end)
{
    // The segment's start is the index its point is about to take, so in a figure begun with start
    // the first segment is at 1.
    segments.push_back({int(points.size()), gfx::Line});
    points.push_back(end);
    rebuildPath();
}

void Figure::addBezier(QPointF control1, QPointF control2, QPointF end)
{
    segments.push_back({int(points.size()), gfx::Bezier});
    points.insert(points.end(), {control1, control2, end});
    rebuildPath();
}

void Figure::reverse()
{
    std::reverse(points.begin(), points.end());
    // The points a segment adds, [s, s + n), mirror to [count - s - n, count - s); the reversed
    // segment runs from the old end point and adds the mirror of [s - 1, s + n - 1).
    const int count = int(points.size());
    std::vector<Segment> reversed;
    reversed.reserve(segments.size());
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        const int n = it->kind == gfx::Bezier ? 3 : 1;
        // Example: a start point, a line and a Bezier give five points, with segments at 1 and 2.
        // Reversed, the Bezier starts at 5 - 2 - 3 + 1 = 1 and the line at 5 - 1 - 1 + 1 = 4, so
        // the curve now runs from the old end point.
        reversed.push_back({count - it->start - n + 1, it->kind});
    }
    segments = std::move(reversed);
    rebuildPath();
}

void Figure::transform(const QTransform& transform)
{
    for (QPointF& point : points)
        point = transform.map(point);
    rebuildPath();
}

void Figure::translate(QPointF delta)
{
    for (QPointF& point : points)
        point += delta;
    rebuildPath();
}

void Figure::rebuildPath()
{
    path = {};
    if (points.empty())
        return;
    // Points that no segment covers stay lines, and index 0 is the figure's start. A segment that
    // reaches past the last point is cut short by the bound below.
    std::vector<std::uint8_t> types(points.size(), gfx::Line);
    types[0] = gfx::Start;
    for (const Segment& segment : segments) {
        const int n = segment.kind == gfx::Bezier ? 3 : 1;
        for (int i = segment.start; i < segment.start + n && i < int(types.size()); ++i)
            types[std::size_t(i)] = segment.kind;
    }
    // A figure of a single point is never marked closed.
    if (closed && types.size() > 1)
        types.back() |= gfx::CloseFlag;
    path = gfx::Path(points, std::move(types), gfx::FillMode::Alternate);
}

QRectF Figure::bounds() const
{
    return path.bounds();
}

std::vector<Figure> Figure::fromPath(const gfx::Path& path)
{
    std::vector<Figure> figures;
    const auto& points = path.points();
    const auto& types = path.types();
    for (const gfx::Figure& span : path.figures()) {
        Figure figure;
        figure.points.push_back(points[std::size_t(span.first)]);
        for (int i = span.first + 1; i < span.first + span.count;) {
            // A Bezier type with fewer than three points left in the figure is read as a one-point
            // line, so a cut-off curve still loads.
            const bool bezier = (types[std::size_t(i)] & gfx::TypeMask) == gfx::Bezier &&
                                i + 2 < span.first + span.count;
            const int n = bezier ? 3 : 1;
            figure.segments.push_back(
                {int(figure.points.size()), bezier ? gfx::Bezier : gfx::Line});
            for (int k = 0; k < n; ++k)
                figure.points.push_back(points[std::size_t(i + k)]);
            i += n;
        }
        figure.closed = span.closed;
        figure.rebuildPath();
        figures.push_back(std::move(figure));
    }
    return figures;
}

gfx::Path combinedPath(const std::vector<Figure>& figures)
{
    std::vector<QPointF> points;
    std::vector<std::uint8_t> types;
    for (const Figure& figure : figures) {
        // Each figure's path begins with its own start point, so appending them keeps the figures
        // as separate subpaths. Empty figures add nothing.
        points.insert(points.end(), figure.path.points().begin(), figure.path.points().end());
        types.insert(types.end(), figure.path.types().begin(), figure.path.types().end());
    }
    return gfx::Path(std::move(points), std::move(types), gfx::FillMode::Alternate);
}

} // namespace shapeeditor
