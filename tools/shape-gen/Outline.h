#pragma once

#include <QPainterPath>
#include <QPointF>

#include <functional>
#include <vector>

// Small drawing helpers for the shape builders. Coordinates are screen-like (y down) and
// angles are degrees clockwise from the positive x axis, as the engine measures them.
namespace outline {

QPointF polar(QPointF centre, double rx, double ry, double degrees);
inline QPointF polar(double radius, double degrees)
{
    return polar({}, radius, radius, degrees);
}

// Appends an elliptical arc from the path's current point (which must lie on it at `from`) to
// the point at `to`, as cubic Beziers of at most 90 degrees each.
void arcTo(QPainterPath& path, QPointF centre, double rx, double ry, double from, double to);

QPainterPath polygon(const std::vector<QPointF>& points);
// A closed polygon whose corners are rounded off: each corner is cut back along both of its
// edges by up to `radius` (at most half of each edge) and joined by a curve.
QPainterPath roundedPolygon(const std::vector<QPointF>& points, double radius);
std::vector<QPointF> regularPolygon(int sides, double radius, double rotation = 0);
std::vector<QPointF> starPoints(int points, double outer, double inner, double rotation = 0);
QPainterPath circle(QPointF centre, double radius);
QPainterPath ellipse(QPointF centre, double rx, double ry);

// The union of every figure, as line segments: for shapes assembled from overlapping parts,
// which the even-odd fill of shape files would otherwise cut apart.
QPainterPath merged(const QPainterPath& path);
// One figure's outline with the parts where it runs over itself filled in (winding rule).
QPainterPath withoutSelfOverlap(QPainterPath figure);

// A stroke of varying width along a centre line given as a function of t in [0, 1]; the width
// at t comes from `width`. Sampled into `steps` pieces and closed around both ends.
QPainterPath taperedStroke(const std::function<QPointF(double)>& centre,
                           const std::function<double(double)>& width, int steps = 96);

// A cubic Bezier's point at t.
QPointF bezierPoint(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t);

} // namespace outline
