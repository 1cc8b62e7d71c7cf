/*
 * Builds closed `Figure` outlines for the shape tools, either as straight-line polygons or as four
 * Bezier quarters, and works out the box a drag spans. The polygon and star place their corners on
 * a unit circle mapped into the box by `placed`. `dragBox` keeps a free rectangle for the
 * rectangle and ellipse modes and a d x d square for the others.
 */
#include "ShapeOutlines.h"

#include "shapeeditor/Figure.h"

#include <cmath>
#include <numbers>

namespace shapeeditor {
namespace {

Figure closedPolyline(const std::vector<QPointF>& points)
{
    Figure figure;
    // `points` must hold at least one point, since its first point starts the figure.
    figure.start(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        figure.addLine(points[i]);
    figure.closed = true;
    figure.rebuildPath();
    return figure;
}

// Points on the unit circle at radius r placed in the box the way the polygon and star are.
QPointF placed(const QRectF& box, double angle, double radius)
{
    // For example, angle 0 and radius 1 give u = 1, v = 0, which places the point at (x + 0.75 w,
    // y + 0.25 h).
    const double u = std::cos(angle) * radius, v = std::sin(angle) * radius;
    return {box.x() + (u + 0.5) * box.width() / 2, box.y() + (v + 0.5) * box.height() / 2};
}

} // namespace

Figure rectangleOutline(const QRectF& box)
{
    return closedPolyline({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()});
}

Figure ellipseOutline(const QRectF& box)
{
    // The usual four-arc approximation: control points at 4 (sqrt 2 - 1) / 3 of each radius.
    constexpr double kappa = 0.5522847498307936;
    const double rx = box.width() / 2, ry = box.height() / 2;
    const QPointF c = box.center();
    const double kx = rx * kappa, ky = ry * kappa;
    Figure figure;
    figure.start({c.x() + rx, c.y()});
    figure.addBezier({c.x() + rx, c.y() + ky}, {c.x() + kx, c.y() + ry}, {c.x(), c.y() + ry});
    figure.addBezier({c.x() - kx, c.y() + ry}, {c.x() - rx, c.y() + ky}, {c.x() - rx, c.y()});
    figure.addBezier({c.x() - rx, c.y() - ky}, {c.x() - kx, c.y() - ry}, {c.x(), c.y() - ry});
    figure.addBezier({c.x() + kx, c.y() - ry}, {c.x() + rx, c.y() - ky}, {c.x() + rx, c.y()});
    figure.closed = true;
    figure.rebuildPath();
    return figure;
}

Figure polygonOutline(const QRectF& box, int sides)
{
    std::vector<QPointF> points;
    for (int k = 0; k < sides; ++k)
        points.push_back(placed(box, k * 2 * std::numbers::pi / sides, 1.0));
    return closedPolyline(points);
}

Figure starOutline(const QRectF& box, int points)
{
    std::vector<QPointF> corners;
    for (int k = 0; k < 2 * points; ++k)
        corners.push_back(placed(box, k * std::numbers::pi / points, k % 2 == 0 ? 1.0 : 0.5));
    return closedPolyline(corners);
}

QRectF dragBox(ToolMode mode, QPointF press, QPointF pointer)
{
    const double w = std::fabs(pointer.x() - press.x()), h = std::fabs(pointer.y() - press.y());
    // These two modes take the free rectangle. For example, a press at (10, 10) and pointer at (4,
    // 30) give (4, 10, 6, 20).
    if (mode == ToolMode::Rectangle || mode == ToolMode::Ellipse)
        return {std::min(press.x(), pointer.x()), std::min(press.y(), pointer.y()), w, h};
    const double d = std::min(w, h);
    // The square grows from the press point toward the pointer. The same drag gives d = 6 and the
    // box (4, 10, 6, 6).
    return {press.x() > pointer.x() ? press.x() - d : press.x(),
            press.y() > pointer.y() ? press.y() - d : press.y(), d, d};
}

} // namespace shapeeditor
