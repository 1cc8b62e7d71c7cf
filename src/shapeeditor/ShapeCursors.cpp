/*
 * Builds the shape editor's cursor pictures with QPainter into 32-unit pixmaps drawn at a given
 * device pixel ratio, and keeps one QCursor per id in a map. Each picture is either a filled
 * arrow, for ids whose hot spot is (0, 0), or cross hairs centred on the hot spot, with an
 * outlined tool badge added in both cases. The drag point cursor is drawn as its own filled marker
 * with four arrow heads and has no badge. The constructor builds every id in kAll once, and
 * cursor() looks them up with map::at, which throws std::out_of_range for an id that was not
 * built.
 */
#include "ShapeCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace shapeeditor {
namespace {

// Logical size; the pixmap gets ceil(32 * ratio) device pixels per side, so a ratio of 1.25 gives
// 40.
constexpr int kCursorSize = 32;
// Lists every ShapeCursorId enumerator; the constructor builds a cursor for exactly these.
constexpr ShapeCursorId kAll[] = {
    ShapeCursorId::DeleteVertex, ShapeCursorId::CloseFigure, ShapeCursorId::Draw,
    ShapeCursorId::Freehand,     ShapeCursorId::JoinFigures, ShapeCursorId::AddVertex,
    ShapeCursorId::ShapeTool,    ShapeCursorId::DragPoint,
};

// Thin black lines over a white rim, readable on the white area and on the grey fill.
void outlined(QPainter& painter, const QPainterPath& path, double width = 1.0)
{
    painter.setBrush(Qt::NoBrush);
    // The white stroke is two units wider and drawn first, so the black line on top keeps a
    // one-unit white rim on each side.
    painter.setPen(QPen(Qt::white, width + 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
}

void filled(QPainter& painter, const QPainterPath& path)
{
    // The path is drawn twice: first with a white round-joined stroke, then again without a pen.
    // The second black fill covers the inner half of the stroke, leaving only the outer white rim.
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.drawPath(path);
}

// Cross hairs whose centre pixel is the hot spot, with a gap so the point under it shows.
QPainterPath crossHairs(QPoint c)
{
    // The +0.5 puts the lines through pixel centres so one-unit lines stay sharp. For c = (7, 7),
    // m is (7.5, 7.5), the left arm runs from 1.5 to 5.5 and the right arm from 9.5 to 13.5.
    const QPointF m(c.x() + 0.5, c.y() + 0.5);
    QPainterPath path;
    path.moveTo(m.x() - 6, m.y());
    path.lineTo(m.x() - 2, m.y());
    path.moveTo(m.x() + 2, m.y());
    path.lineTo(m.x() + 6, m.y());
    path.moveTo(m.x(), m.y() - 6);
    path.lineTo(m.x(), m.y() - 2);
    path.moveTo(m.x(), m.y() + 2);
    path.lineTo(m.x(), m.y() + 6);
    path.moveTo(m.x(), m.y()); // the centre pixel itself
    // A near-zero segment; under the square cap used by outlined() it still paints a dot on the
    // centre pixel.
    path.lineTo(m.x() + 0.01, m.y());
    return path;
}

QPainterPath arrow()
{
    QPainterPath path;
    // The tip sits on pixel (0, 0), which is the hot spot hotSpot() returns for the arrow cursors.
    path.moveTo(0.5, 0.5);
    path.lineTo(0.5, 15);
    path.lineTo(4.5, 11.5);
    path.lineTo(7.5, 18);
    path.lineTo(9.5, 17);
    path.lineTo(6.5, 10.5);
    path.lineTo(11.5, 10.5);
    path.closeSubpath();
    return path;
}

// The badge each tool adds beside its pointer, in the lower right quarter.
QPainterPath badge(ShapeCursorId id)
{
    // DragPoint falls through with an empty path, since picture() returns before any badge is
    // drawn.
    QPainterPath path;
    switch (id) {
    case ShapeCursorId::Draw: // a line between two points
        path.addRect(QRectF(14.5, 24.5, 3, 3));
        path.moveTo(17.5, 24.5);
        path.lineTo(25.5, 16.5);
        path.addRect(QRectF(25.5, 13.5, 3, 3));
        break;
    case ShapeCursorId::CloseFigure: // a ring: the figure closes here
        path.addEllipse(QRectF(14.5, 14.5, 8, 8));
        break;
    case ShapeCursorId::Freehand: { // a squiggle
        path.moveTo(13.5, 22.5);
        path.cubicTo(16, 14, 20, 28, 22.5, 20);
        path.cubicTo(24, 15, 27, 18, 28.5, 15.5);
        break;
    }
    case ShapeCursorId::JoinFigures: // two ends meeting
        path.moveTo(12.5, 18.5);
        path.lineTo(18.5, 18.5);
        path.moveTo(20.5, 18.5);
        path.lineTo(26.5, 18.5);
        path.addRect(QRectF(17.5, 16.5, 4, 4));
        break;
    case ShapeCursorId::AddVertex: // plus
        path.moveTo(16.5, 19.5);
        path.lineTo(24.5, 19.5);
        path.moveTo(20.5, 15.5);
        path.lineTo(20.5, 23.5);
        break;
    case ShapeCursorId::DeleteVertex: // minus
        path.moveTo(16.5, 19.5);
        path.lineTo(24.5, 19.5);
        break;
    case ShapeCursorId::ShapeTool: // a box
        path.addRect(QRectF(15.5, 15.5, 10, 8));
        break;
    case ShapeCursorId::DragPoint:
        break;
    }
    return path;
}

// A point marker with four short arrows around it, centred on the hot spot.
QPainterPath dragPoint(QPoint c)
{
    const QPointF m(c.x() + 0.5, c.y() + 0.5);
    QPainterPath path;
    // Winding fill keeps the square and the arrow heads filled wherever they touch.
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(m.x() - 2.5, m.y() - 2.5, 5, 5));
    for (int k = 0; k < 4; ++k) {
        QTransform t;
        t.translate(m.x(), m.y());
        // Rotating the head (tip 9 units above the centre) by 0, 90, 180 and 270 degrees places
        // one arrow on each side of the marker.
        t.rotate(90.0 * k);
        QPolygonF head;
        head << QPointF(-3, -5) << QPointF(0, -9) << QPointF(3, -5);
        path.addPolygon(t.map(head));
        path.closeSubpath();
    }
    return path;
}

} // namespace

QPoint ShapeCursors::hotSpot(ShapeCursorId id)
{
    switch (id) {
    case ShapeCursorId::CloseFigure:
    case ShapeCursorId::JoinFigures:
        return {6, 7};
    case ShapeCursorId::Draw:
    case ShapeCursorId::Freehand:
    case ShapeCursorId::ShapeTool:
        return {7, 7};
    case ShapeCursorId::DragPoint:
        return {9, 9};
    case ShapeCursorId::AddVertex:
    case ShapeCursorId::DeleteVertex:
        return {0, 0};
    }
    // Reached only for a value outside the listed enumerators.
    return {0, 0};
}

QPixmap ShapeCursors::picture(ShapeCursorId id, double ratio)
{
    QPixmap pixmap(int(std::ceil(kCursorSize * ratio)), int(std::ceil(kCursorSize * ratio)));
    // The painter then works in the 32-unit logical coordinates that every path here uses.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPoint hot = hotSpot(id);
    if (id == ShapeCursorId::DragPoint) {
        filled(painter, dragPoint(hot));
        return pixmap;
    }
    // A (0, 0) hot spot selects the arrow form, which applies to AddVertex and DeleteVertex; every
    // other id gets cross hairs.
    if (hot == QPoint(0, 0))
        filled(painter, arrow());
    else
        outlined(painter, crossHairs(hot));
    outlined(painter, badge(id));
    return pixmap;
}

ShapeCursors::ShapeCursors(double ratio)
{
    for (ShapeCursorId id : kAll) {
        const QPoint hot = hotSpot(id);
        // The hot spot is given in logical pixels, matching the device pixel ratio set on the
        // pixmap.
        m_cursors.emplace(id, QCursor(picture(id, ratio), hot.x(), hot.y()));
    }
}

const QCursor& ShapeCursors::cursor(ShapeCursorId id) const
{
    return m_cursors.at(id);
}

} // namespace shapeeditor
