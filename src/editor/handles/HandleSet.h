#pragma once

#include "editor/view/ViewTransform.h"

#include <QPointF>
#include <QRect>

#include <array>
#include <optional>

class LogoObject;

namespace editor {

// Which handle the pointer is over: a box handle in the order c0, e0, c1, e1, c2, e2, c3, e3,
// the rotate handle, or a projective corner.
inline constexpr int kNoHandle = -1;
inline constexpr int kRotateHandle = 8;
inline constexpr int kFirstProjectiveHandle = 32;

// The screen geometry of an object's (or the selection's) rotated box and its handles.
struct HandleSet {
    std::array<QPointF, 4> corners; // c0 top-left, c1 top-right, c2 bottom-right, c3 bottom-left
    std::array<QPointF, 4> edges;   // e0 top, e1 right, e2 bottom, e3 left
    QPointF rotatePoint;
    QPointF centre;
    bool projective = false;
    std::array<QPointF, 4> projectivePoints;
    std::array<QRect, 4> projectiveRects;
    int hovered = kNoHandle;
    std::array<QRect, 4> cornerRects;
    std::array<QRect, 4> edgeRects;
    QRect rotateRect;

    // Box handle k (0..7) in the order above.
    [[nodiscard]] QPointF boxPoint(int k) const { return k % 2 ? edges[k / 2] : corners[k / 2]; }
    [[nodiscard]] const QRect& boxRect(int k) const
    {
        return k % 2 ? edgeRects[k / 2] : cornerRects[k / 2];
    }
    // Inside the quadrilateral c0 -> c1 -> c2 -> c3, edges included.
    [[nodiscard]] bool contains(QPointF point) const;
    // Moves every point and rectangle.
    void translate(QPointF delta);
    // Recomputes the centre, the edge midpoints, the rotate point and the hit rectangles from
    // the corners; `rotation` is the box's angle in degrees.
    void finishFromCorners(float rotation);
};

// The 7 x 7 hit rectangle of a handle point.
[[nodiscard]] QRect handleRect(QPointF point);

// The object's box at the view's zoom, its displayed size multiplied by (sx, sy); for
// projective text also the four warp corners.
[[nodiscard]] HandleSet buildHandleSet(const LogoObject& object, const ViewTransform& view,
                                       float sx = 1.0f, float sy = 1.0f,
                                       std::optional<float> rotation = {});
// The displayed width and height of an object: its drawing inside its bitmap.
[[nodiscard]] QSizeF displayedSize(const LogoObject& object);

// The corners of the object's box in document coordinates, in the order c0..c3.
[[nodiscard]] std::array<QPointF, 4> documentCorners(const LogoObject& object);

// A box of the given size around a screen centre at an angle, like an object's.
[[nodiscard]] HandleSet boxHandleSet(QPointF centre, QSizeF size, float rotation);

} // namespace editor
