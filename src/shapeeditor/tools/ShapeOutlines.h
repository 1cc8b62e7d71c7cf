#pragma once

#include "Tool.h"

#include <QRectF>

namespace shapeeditor {

struct Figure;

// The closed outlines of the shape tools in a box (document pixels).
[[nodiscard]] Figure rectangleOutline(const QRectF& box);
// Four Bezier quarters, starting at the right and running clockwise on screen.
[[nodiscard]] Figure ellipseOutline(const QRectF& box);
// n corners at angles k x 360 / n from the right, clockwise on screen. The unit circle is
// placed at (x + (u + 0.5) w / 2, y + (v + 0.5) h / 2), so the centre sits a quarter of the box
// from its top-left corner, as the stored shapes expect.
[[nodiscard]] Figure polygonOutline(const QRectF& box, int sides);
// 2n corners alternating between radius 1 and 0.5, placed like the polygon.
[[nodiscard]] Figure starOutline(const QRectF& box, int points);

// The box a drag from `press` to `pointer` spans for `mode`: the square, circle, polygon and
// star take a d x d box (d the smaller side) anchored at the press point.
[[nodiscard]] QRectF dragBox(ToolMode mode, QPointF press, QPointF pointer);

} // namespace shapeeditor
