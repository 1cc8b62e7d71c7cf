/*
 * Drawing and geometry helpers shared by the gestures: contrast outlines and handles over the
 * cached canvas, the client area they cover, grid snapping of a drag and angles for the rotate
 * handle. outlineBounds widens to every pixel drawOutline can reach, so a handle added to one
 * needs the same in the other or repaints leave traces.
 */
#include "Gesture.h"

#include <QPainter>

#include <cmath>

namespace editor {

namespace {

// Outlines and handles are light shapes edged in dark, so that they read on any colour beneath
// them; inverting the pixels instead leaves magenta and green fringes on coloured art.
const QColor kLight(0xFF, 0xFF, 0xFF);
const QColor kDark(0x1E, 0x1E, 0x1E);

// The light square is inset one pixel, leaving a one-pixel dark rim.
void drawContrastHandle(QPainter& painter, const QRect& r)
{
    painter.fillRect(r, kDark);
    painter.fillRect(r.adjusted(1, 1, -1, -1), kLight);
}

} // namespace

void drawContrastPolygon(QPainter& painter, const QPolygonF& polygon)
{
    painter.save();
    // Without antialiasing the 3 pixel dark pen and the 1 pixel light pen land on the same pixels,
    // so the light line keeps a dark pixel on each side.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kDark, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolygon(polygon);
    painter.setPen(QPen(kLight, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolygon(polygon);
    painter.restore();
}

QPoint snapDelta(QPoint delta, const CanvasSettings& canvas, float zoom)
{
    if (!canvas.snap || canvas.gridSpacing <= 0)
        return delta;
    const float step = float(canvas.gridSpacing) * zoom;
    // Rounds to the nearest step: grid 10 at zoom 2 gives a 20 px step, and a 31 px drag becomes
    // floor(1.55 + 0.5) x 20 = 40.
    auto snap = [step](int d) { return int(std::floor(float(d) / step + 0.5f) * step); };
    return {snap(delta.x()), snap(delta.y())};
}

void drawOutline(QPainter& painter, const HandleSet& set, bool handles)
{
    drawContrastPolygon(
        painter, QPolygonF({set.corners[0], set.corners[1], set.corners[2], set.corners[3]}));
    if (!handles)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 4; ++i) {
        drawContrastHandle(painter, set.cornerRects[i]);
        drawContrastHandle(painter, set.edgeRects[i]);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kDark, 1));
    painter.setBrush(kLight);
    painter.drawEllipse(QRectF(set.rotateRect).adjusted(0.5, 0.5, -0.5, -0.5));
    if (set.projective) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const QRect& r : set.projectiveRects) {
            const QPoint c = r.center();
            // Each projective handle is a diamond reaching one pixel past its rect.
            painter.drawPolygon(
                QPolygon({QPoint(c.x(), r.top() - 1), QPoint(r.right() + 1, c.y()),
                          QPoint(c.x(), r.bottom() + 1), QPoint(r.left() - 1, c.y())}));
        }
    }
    painter.restore();
}

QRect outlineBounds(const HandleSet& set)
{
    QRectF box =
        QPolygonF({set.corners[0], set.corners[1], set.corners[2], set.corners[3]}).boundingRect();
    QRect bounds = box.toAlignedRect().adjusted(-1, -1, 1, 1);
    bounds |= set.rotateRect;
    for (int i = 0; i < 4; ++i) {
        bounds |= set.cornerRects[i];
        bounds |= set.edgeRects[i];
        if (set.projective)
            bounds |= set.projectiveRects[i].adjusted(-1, -1, 1, 1);
    }
    return bounds.adjusted(-2, -2, 2, 2);
}

float directionAngle(QPointF centre, QPointF pointer)
{
    const QPointF v = pointer - centre;
    const double length = std::hypot(v.x(), v.y());
    if (length == 0)
        return 0.0f;
    // acos gives 0..180 degrees from the +x axis, the sign of y makes it signed, and adding 90
    // measures from straight up: a pointer right above the centre gives 0, one to its right 90.
    double a = std::acos(std::clamp(v.x() / length, -1.0, 1.0));
    if (v.y() < 0)
        a = -a;
    return float(a * 57.29578 + 90.0);
}

float normalisedDegrees(float degrees)
{
    // fmod keeps the dividend's sign, so -30 comes out as 330.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0)
        d += 360.0f;
    return d;
}

} // namespace editor
