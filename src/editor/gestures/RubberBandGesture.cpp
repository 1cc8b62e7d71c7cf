/*
 * Turns a dragged rectangle into a selection change. drag only stores the band for the overlay and
 * notes that the pointer moved. release walks the objects top-most first and selects those whose
 * box lies wholly inside the band. For boxes the band merely crosses, it runs bandTouches, a pixel
 * test against each object. A click, with no drag step, stops at the first object counted.
 */
#include "RubberBandGesture.h"

#include "render/HitTest.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace editor {

namespace {

// Whether the segment a-b meets the rectangle (Liang-Barsky clipping).
bool segmentMeetsRect(QPointF a, QPointF b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A zero p means the segment runs parallel to that side, and it misses only when it lies
        // wholly outside it. For example, (0, 0)-(10, 0) against left 5 and right 8 narrows t to
        // 0.5..0.8, so they meet.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

bool bandTouches(const LogoObject& object, const HandleSet& set, const ViewTransform& view,
                 QRect canvasRect, QRect band)
{
    const QRectF box =
        QPolygonF({set.corners[0], set.corners[1], set.corners[2], set.corners[3]}).boundingRect();
    // The box's bounds are rounded outward to whole pixels so the scan covers every pixel the box
    // touches.
    const int left = int(std::floor(box.left())), top = int(std::floor(box.top()));
    const QRect boxRect(left, top, int(std::ceil(box.right())) - left,
                        int(std::ceil(box.bottom())) - top);
    const QRect scan = band & boxRect;
    if (scan.isEmpty())
        return false;
    // The pixel test of every point, with the object's placement worked out once.
    const ObjectProperties& p = object.properties();
    const QSizeF shown = displayedSize(object);
    // Each screen pixel is mapped to document units, turned back by the object's rotation and
    // divided by its displayed size, giving u and v of 0..1 across the box. At zoom 1, no scroll,
    // centre (100, 50), size 40 x 20 and rotation 0, pixel (110, 50) gives u 0.75 and v 0.5.
    const double r = -p.rotation * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    const double zoom = view.zoom();
    const bool pixels = shown.width() > 0 && shown.height() > 0;
    for (int x = scan.left(); x <= scan.right(); ++x) {
        for (int y = scan.top(); y <= scan.bottom(); ++y) {
            const QPoint point(x, y);
            if (canvasRect.contains(point)) {
                // With an empty displayed size, no on-canvas pixel can count.
                if (!pixels)
                    continue;
                const double dx = view.scroll().x() + x / zoom - p.centreX;
                const double dy = view.scroll().y() + y / zoom - p.centreY;
                const double u = (dx * c - dy * s) / shown.width() + 0.5;
                const double v = (dx * s + dy * c) / shown.height() + 0.5;
                if (hitTest(object, u, v))
                    return true;
            } else if (set.contains(QPointF(point))) {
                return true;
            }
        }
    }
    return false;
}

void RubberBandGesture::drag(GestureContext&, PointerStep step)
{
    m_moved = true;
    const QPoint current = m_press + step.delta;
    m_band = QRect(std::min(m_press.x(), current.x()), std::min(m_press.y(), current.y()),
                   std::abs(step.delta.x()), std::abs(step.delta.y()));
}

bool RubberBandGesture::release(GestureContext& context, PointerStep step)
{
    const bool wasMoved = m_moved;
    const QPoint current = m_press + step.delta;
    // The band is at least 1 x 1, so a click still tests the pixel under the pointer.
    const QRect band(std::min(m_press.x(), current.x()), std::min(m_press.y(), current.y()),
                     std::max(1, std::abs(step.delta.x())), std::max(1, std::abs(step.delta.y())));
    m_band = QRect();
    m_moved = false;
    ObjectList& objects = context.document.objects;
    Selection& selection = context.selection;
    const QRect canvasRect =
        CanvasPicture::canvasRect(context.view, context.document.canvas.settings);
    const QRectF bandF(band);
    for (int i = objects.count() - 1; i >= 0; --i) {
        LogoObject& object = *objects.at(i);
        const ObjectProperties& p = object.properties();
        if (p.locked || p.hidden || i >= selection.count())
            continue;
        const HandleSet& set = selection.set(i);
        bool inside = true;
        for (const QPointF& corner : set.corners)
            inside = inside && bandF.contains(corner);
        if (inside) {
            object.setSelected(true);
            continue;
        }
        // A band lying inside the box has its top-left corner inside it; otherwise, crossing needs
        // a box edge to meet the band.
        bool crosses = set.contains(QPointF(band.topLeft()));
        for (int k = 0; k < 4 && !crosses; ++k)
            crosses = segmentMeetsRect(set.corners[k], set.corners[(k + 1) % 4], bandF);
        if (!crosses)
            continue;
        // An object awaiting an update is not counted. Without Shift or Ctrl, a crossed but
        // uncounted object is deselected.
        const bool counted =
            !object.needsUpdate() && bandTouches(object, set, context.view, canvasRect, band);
        if (counted)
            object.setSelected(true);
        else if (!m_additive)
            object.setSelected(false);
        if (counted && !wasMoved)
            break;
    }
    selection.setGroupAngle(0.0f);
    selection.updateMultiSelection(objects);
    return false;
}

void RubberBandGesture::paintOverlay(QPainter& painter) const
{
    if (m_band.isNull())
        return;
    drawContrastPolygon(painter, QPolygonF(QRectF(m_band)));
}

QRect RubberBandGesture::overlayBounds() const
{
    return m_band.isNull() ? QRect() : m_band.adjusted(-2, -2, 2, 2);
}

} // namespace editor
