/*
 * Geometry helpers that build QPainterPath outlines for the shape builders. Arcs and ellipses
 * become cubic Béziers of at most 90 degrees each, polygon corners can be rounded, and a centre
 * line with a width function becomes a closed stroke outline. withoutSelfOverlap and merged turn
 * overlapping figures into plain areas, so results survive an even-odd fill.
 */
#include "Outline.h"

#include <QLineF>

#include <cmath>

namespace outline {

namespace {

constexpr double kDegree = M_PI / 180.0;

QPointF unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    // A zero vector maps to (0,0), so a degenerate edge adds no offset.
    return length > 0 ? v / length : QPointF();
}

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

} // namespace

QPointF polar(QPointF centre, double rx, double ry, double degrees)
{
    // With Qt's y axis pointing down, growing angles turn clockwise on screen.
    return centre + QPointF(rx * std::cos(degrees * kDegree), ry * std::sin(degrees * kDegree));
}

void arcTo(QPainterPath& path, QPointF centre, double rx, double ry, double from, double to)
{
    // No moveTo is issued, so the path must already stand at the arc's start. The 1e-9 keeps exact
    // quarters whole: 360 gives 4 pieces, with k near 0.552. A negative span runs backward, k
    // taking the sign of step.
    const int pieces = std::max(1, int(std::ceil(std::fabs(to - from) / 90.0 - 1e-9)));
    const double step = (to - from) / pieces;
    // Control points at 4/3 tan(step / 4) of the radius along the tangents give the usual
    // cubic approximation of a circular arc (an ellipse is a scaled circle).
    const double k = 4.0 / 3.0 * std::tan(step * kDegree / 4.0);
    for (int i = 0; i < pieces; ++i) {
        const double a0 = (from + step * i) * kDegree, a1 = (from + step * (i + 1)) * kDegree;
        const QPointF p0 = centre + QPointF(rx * std::cos(a0), ry * std::sin(a0));
        const QPointF p3 = centre + QPointF(rx * std::cos(a1), ry * std::sin(a1));
        const QPointF d0(-rx * std::sin(a0), ry * std::cos(a0));
        const QPointF d1(-rx * std::sin(a1), ry * std::cos(a1));
        path.cubicTo(p0 + d0 * k, p3 - d1 * k, p3);
    }
}

QPainterPath polygon(const std::vector<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

QPainterPath roundedPolygon(const std::vector<QPointF>& points, double radius)
{
    const std::size_t n = points.size();
    std::vector<QPointF> before(n), after(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF v = points[i], a = points[(i + n - 1) % n], b = points[(i + 1) % n];
        // Cuts are capped at half an edge so two roundings sharing it never cross: a 10-unit
        // square with radius 8 gets cuts of 5, meeting at midpoints.
        const double cutA = std::min(radius, length(a - v) / 2);
        const double cutB = std::min(radius, length(b - v) / 2);
        before[i] = v + unit(a - v) * cutA;
        after[i] = v + unit(b - v) * cutB;
    }
    QPainterPath path;
    path.moveTo(after[0]);
    // i wraps back to 0 on the last pass, so the outline ends at after[0] where it began.
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t i = k % n;
        path.lineTo(before[i]);
        // 0.55 toward the corner approximates a quarter circle when a right angle has equal cuts.
        path.cubicTo(before[i] + (points[i] - before[i]) * 0.55,
                     after[i] + (points[i] - after[i]) * 0.55, after[i]);
    }
    path.closeSubpath();
    return path;
}

std::vector<QPointF> regularPolygon(int sides, double radius, double rotation)
{
    std::vector<QPointF> points;
    // Four sides give angles -90, 0, 90 and 180 plus rotation.
    for (int i = 0; i < sides; ++i)
        points.push_back(polar(radius, -90.0 + rotation + 360.0 * i / sides));
    return points;
}

std::vector<QPointF> starPoints(int points, double outer, double inner, double rotation)
{
    std::vector<QPointF> result;
    // Even indices use the outer radius, odd the inner; five points make ten vertices 36 degrees
    // apart.
    for (int i = 0; i < 2 * points; ++i)
        result.push_back(polar(i % 2 ? inner : outer, -90.0 + rotation + 180.0 * i / points));
    return result;
}

QPainterPath circle(QPointF centre, double radius)
{
    return ellipse(centre, radius, radius);
}

QPainterPath ellipse(QPointF centre, double rx, double ry)
{
    QPainterPath path;
    path.moveTo(polar(centre, rx, ry, 0));
    arcTo(path, centre, rx, ry, 0, 360);
    path.closeSubpath();
    return path;
}

QPainterPath merged(const QPainterPath& path)
{
    // Figure by figure: a union does not depend on which way each figure runs, where the
    // winding rule would cut a hole wherever a figure overlaps its mirror image.
    QPainterPath result, figure;
    const auto flush = [&] {
        if (!figure.isEmpty())
            result = result.united(withoutSelfOverlap(figure));
        figure = QPainterPath();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            flush();
            figure.moveTo(e);
            break;
        case QPainterPath::LineToElement:
            figure.lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic as a CurveToElement with the first control point, followed by two
            // CurveToDataElements consumed here.
            figure.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    flush();
    return result.simplified();
}

QPainterPath withoutSelfOverlap(QPainterPath figure)
{
    // Nonzero winding fills every wrapped region whichever way the figure runs, and simplified
    // returns that area as a plain outline.
    figure.setFillRule(Qt::WindingFill);
    return figure.simplified();
}

QPainterPath taperedStroke(const std::function<QPointF(double)>& centre,
                           const std::function<double(double)>& width, int steps)
{
    std::vector<QPointF> left, right;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // With steps = 4, dt is 0.125; at the ends the clamp makes the difference one-sided.
        const double dt = 0.5 / steps;
        const QPointF tangent = unit(centre(std::min(1.0, t + dt)) - centre(std::max(0.0, t - dt)));
        const QPointF normal(-tangent.y(), tangent.x());
        const double half = width(t) / 2;
        left.push_back(centre(t) + normal * half);
        right.push_back(centre(t) - normal * half);
    }
    // Left edge forward then right edge backward closes one loop; folds at tight bends are removed
    // below.
    std::vector<QPointF> points = left;
    points.insert(points.end(), right.rbegin(), right.rend());
    return withoutSelfOverlap(polygon(points));
}

QPointF bezierPoint(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    const double s = 1 - t;
    // t = 0.5 weighs the points 1/8, 3/8, 3/8, 1/8.
    return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
}

} // namespace outline
