/*
 * Draws the editor's own cursor pictures with QPainter and builds the per-view table that maps a
 * cursor role to a QCursor. Each picture is painted on a 32-unit canvas sized for the pixel ratio.
 * White is drawn under black, so the picture reads on any background. The table pairs each picture
 * with a hot spot at its arrow tip or at the centre it is drawn around. The eight resize
 * directions reuse four system shapes.
 */
#include "CanvasCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace editor {

namespace {

constexpr int kCursorSize = 32;

QPixmap canvasFor(double ratio)
{
    // The pixmap is sized in device pixels and then given the ratio, so painting still uses 32
    // logical units; a ratio of 1.5 gives a 48-pixel pixmap.
    QPixmap pixmap(int(std::ceil(kCursorSize * ratio)), int(std::ceil(kCursorSize * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Black shapes with a white rim, readable on any canvas.
void strokeAndFill(QPainter& painter, const QPainterPath& path)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    // The second pass fills without a pen and covers the inner half of the white stroke, so only a
    // rim about one unit wide shows outside the black.
    painter.setPen(Qt::NoPen);
    painter.drawPath(path);
}

// A four-way arrow cross centred on c with arms of the given reach.
QPainterPath fourWayArrow(QPointF c, double reach, double shaft, double head)
{
    QPainterPath path;
    // Winding fill joins the four arms, which overlap at the centre, into one shape instead of
    // cancelling where they cross.
    path.setFillRule(Qt::WindingFill);
    for (int k = 0; k < 4; ++k) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(90.0 * k);
        QPolygonF arm;
        // One arm pointing up: a shaft from the centre out to reach minus head, then a head as
        // wide as head on each side, closing at the tip.
        arm << QPointF(-shaft / 2, 0) << QPointF(-shaft / 2, -(reach - head))
            << QPointF(-head, -(reach - head)) << QPointF(0, -reach)
            << QPointF(head, -(reach - head)) << QPointF(shaft / 2, -(reach - head))
            << QPointF(shaft / 2, 0);
        path.addPolygon(t.map(arm));
        path.closeSubpath();
    }
    return path;
}

} // namespace

QPixmap CanvasCursors::movePicture(double ratio)
{
    QPixmap pixmap = canvasFor(ratio);
    QPainter painter(&pixmap);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10.5, 19);
    arrow.lineTo(7.5, 12);
    arrow.lineTo(13, 12);
    arrow.closeSubpath();
    strokeAndFill(painter, arrow);
    // Centre 20 with reach 8 keeps the cross between 12 and 28, inside the 32-unit canvas.
    strokeAndFill(painter, fourWayArrow(QPointF(20, 20), 8, 2, 3));
    return pixmap;
}

QPixmap CanvasCursors::rotatePicture(double ratio)
{
    QPixmap pixmap = canvasFor(ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(10, 9);
    const double radius = 6.5;
    QPainterPath arcs;
    for (int k = 0; k < 2; ++k) {
        // Two 130-degree arcs half a turn apart, starting at 20 and 200 degrees, leave gaps
        // between their ends.
        const double start = 20.0 + 180.0 * k;
        QPainterPath arc;
        arc.arcMoveTo(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), start);
        arc.arcTo(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), start, 130.0);
        arcs.addPath(arc);
    }
    // The wide white pass goes first and the narrower black pass on top, giving the same white rim
    // as strokeAndFill.
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
        const double width = colour == Qt::white ? 4.0 : 2.0;
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arcs);
        // Arrow heads at the end of each arc, pointing along it (clockwise on screen).
        for (int k = 0; k < 2; ++k) {
            // End angles are 150 and 330 degrees; the sine is subtracted from y because screen y
            // grows downward while the arc angles count upward.
            const double end = (20.0 + 180.0 * k + 130.0) * M_PI / 180.0;
            const QPointF tip(c.x() + radius * std::cos(end), c.y() - radius * std::sin(end));
            // along is the unit tangent in the arc's direction of travel and across is
            // perpendicular to it; the head's point lies 3.5 ahead of the arc end, and its base
            // 3.5 to each side.
            const QPointF along(-std::sin(end), -std::cos(end));
            const QPointF across(along.y(), -along.x());
            QPolygonF head;
            head << tip + along * 3.5 << tip - across * 3.5 << tip + across * 3.5;
            painter.setBrush(colour);
            // A pen of 2.5 for white or 0.5 for black rounds the head's outline without widening
            // it as much as the arc pen.
            painter.setPen(QPen(colour, width - 1.5));
            painter.drawPolygon(head);
        }
    }
    return pixmap;
}

QPixmap CanvasCursors::controlPointPicture(double ratio)
{
    QPixmap pixmap = canvasFor(ratio);
    QPainter painter(&pixmap);
    strokeAndFill(painter, fourWayArrow(QPointF(15, 14), 11, 2, 4));
    return pixmap;
}

// Hot spots 10,9 and 15,14 are the centres the rotate and control-point pictures are drawn around;
// the move hot spot sits at the corner where its arrow starts.
CanvasCursors::CanvasCursors(double ratio)
    : m_idle(Qt::ArrowCursor), m_rubberBand(Qt::CrossCursor), m_move(movePicture(ratio), 0, 0),
      m_rotate(rotatePicture(ratio), 10, 9), m_controlPoint(controlPointPicture(ratio), 15, 14)
{
    const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                      Qt::SizeHorCursor};
    // Index i and index i + 4 share a shape, because opposite directions use the same
    // double-headed cursor.
    for (int i = 0; i < 8; ++i)
        m_resize[std::size_t(i)] = QCursor(shapes[i % 4]);
}

const QCursor& CanvasCursors::cursor(CanvasCursor c) const
{
    switch (c.role) {
    case CursorRole::Idle:
        return m_idle;
    case CursorRole::RubberBand:
        return m_rubberBand;
    case CursorRole::Move:
        return m_move;
    case CursorRole::Resize:
        // Wraps any int into 0..7: -1 gives 7 and 9 gives 1.
        return m_resize[std::size_t(((c.resize % 8) + 8) % 8)];
    case CursorRole::Rotate:
        return m_rotate;
    case CursorRole::ControlPoint:
        return m_controlPoint;
    }
    // Reached only for a role value outside the enum.
    return m_idle;
}

} // namespace editor
