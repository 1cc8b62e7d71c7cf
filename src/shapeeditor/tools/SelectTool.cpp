#include "SelectTool.h"

#include "shapeeditor/ShapeDocument.h"

#include <QLineF>
#include <QPainterPathStroker>

namespace shapeeditor {

std::optional<PointHit> hitSelectedPoint(const ShapeDocument& document, QPointF point,
                                         double tolerance)
{
    const auto& figures = document.figures();
    for (int f = 0; f < int(figures.size()); ++f) {
        const Figure& figure = figures[std::size_t(f)];
        if (!figure.selected)
            continue;
        for (int i = 0; i < int(figure.points.size()); ++i) {
            const QPointF d = figure.points[std::size_t(i)] - point;
            if (d.x() * d.x() + d.y() * d.y() < tolerance * tolerance)
                return PointHit{f, i};
        }
    }
    return std::nullopt;
}

int hitFigure(const ShapeDocument& document, QPointF point, double tolerance)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * tolerance);
    const auto& figures = document.figures();
    for (int f = 0; f < int(figures.size()); ++f)
        if (stroker.createStroke(figures[std::size_t(f)].path.toPainterPath()).contains(point))
            return f;
    // The topmost filled figure wins when no outline is near.
    for (int f = int(figures.size()) - 1; f >= 0; --f) {
        const Figure& figure = figures[std::size_t(f)];
        if (figure.closed && figure.path.toPainterPath().contains(point))
            return f;
    }
    return -1;
}

std::vector<int> hoveredFigures(const ShapeDocument& document, QPointF point, double tolerance)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * tolerance);
    const auto& figures = document.figures();
    for (int f = 0; f < int(figures.size()); ++f)
        if (stroker.createStroke(figures[std::size_t(f)].path.toPainterPath()).contains(point))
            return {f};
    std::vector<int> inside;
    for (int f = 0; f < int(figures.size()); ++f) {
        const Figure& figure = figures[std::size_t(f)];
        if (!figure.selected && figure.closed && figure.path.toPainterPath().contains(point))
            inside.push_back(f);
    }
    return inside;
}

std::optional<JoinTarget> findJoin(const ShapeDocument& document, int index, int point, float zoom)
{
    const auto& figures = document.figures();
    const Figure& figure = figures[std::size_t(index)];
    const int last = int(figure.points.size()) - 1;
    if (figure.closed || last < 1 || (point != 0 && point != last))
        return std::nullopt;
    const QPointF at = figure.points[std::size_t(point)];
    const QPointF otherEnd = figure.points[std::size_t(point == 0 ? last : 0)];
    if (QLineF(at, otherEnd).length() < kCloseDistance / zoom)
        return JoinTarget{-1, false};
    const double tolerance = kPointTolerance / zoom;
    for (int other = 0; other < int(figures.size()); ++other) {
        const Figure& target = figures[std::size_t(other)];
        if (other == index || target.closed || target.isEmpty())
            continue;
        if (QLineF(at, target.points.front()).length() < tolerance)
            return JoinTarget{other, false};
        if (QLineF(at, target.points.back()).length() < tolerance)
            return JoinTarget{other, true};
    }
    return std::nullopt;
}

void joinDraggedEnd(ShapeDocument& document, int index, int point, const ToolInput& input)
{
    const auto join = findJoin(document, index, point, input.zoom);
    if (!join)
        return;
    auto& figures = document.figures();
    Figure& figure = figures[std::size_t(index)];
    if (join->figure < 0) {
        figure.closed = true;
        figure.rebuildPath();
        return;
    }
    Figure& target = figures[std::size_t(join->figure)];
    // The dragged end becomes the joined figure's middle: it ends the dragged figure and takes
    // the place of the other figure's first point.
    if (point == 0)
        figure.reverse();
    if (join->onLast)
        target.reverse();
    const int offset = int(figure.points.size()) - 1;
    for (const Segment& segment : target.segments)
        figure.segments.push_back({segment.start + offset, segment.kind});
    figure.points.insert(figure.points.end(), target.points.begin() + 1, target.points.end());
    figure.selected = true;
    figure.rebuildPath();
    document.remove(join->figure);
}

bool SelectTool::press(ShapeDocument& document, const ToolInput& input)
{
    const double tolerance = kPointTolerance / input.zoom;
    m_moved = false;
    if (const auto hit = hitSelectedPoint(document, input.point, tolerance)) {
        m_dragged = DraggedPoint{hit->figure, hit->point};
        return false;
    }
    m_dragged.reset();
    const int figure = hitFigure(document, input.point, tolerance);
    if (figure < 0) {
        m_bandStart = input.point;
        m_bandEnd = input.point;
        if (input.extend)
            return false;
        document.deselectAll();
        return true;
    }
    if (!input.extend)
        document.deselectAll();
    document.figures()[std::size_t(figure)].selected = true;
    return true;
}

std::optional<QRectF> SelectTool::rubberBand() const
{
    if (!m_bandStart)
        return std::nullopt;
    return QRectF(*m_bandStart, m_bandEnd).normalized();
}

bool SelectTool::drag(ShapeDocument& document, const ToolInput& input)
{
    if (m_bandStart) {
        m_bandEnd = input.point;
        return true;
    }
    if (!m_dragged)
        return false;
    Figure& figure = document.figures()[std::size_t(m_dragged->figure)];
    figure.points[std::size_t(m_dragged->point)] = input.point;
    figure.rebuildPath();
    document.rebuildCombined();
    m_moved = true;
    return true;
}

bool SelectTool::release(ShapeDocument& document, const ToolInput& input)
{
    if (m_bandStart) {
        m_bandEnd = input.point;
        const QRectF band = *rubberBand();
        m_bandStart.reset();
        // A click on empty space is no band.
        if (band.width() <= 0 || band.height() <= 0)
            return false;
        for (Figure& figure : document.figures())
            if (band.contains(figure.bounds()))
                figure.selected = true;
        return true;
    }
    if (!m_dragged)
        return false;
    // A press on a point without a move changes nothing and records nothing.
    if (m_moved) {
        drag(document, input);
        joinDraggedEnd(document, m_dragged->figure, m_dragged->point, input);
        document.push();
    }
    m_dragged.reset();
    m_moved = false;
    return true;
}

ToolCursor SelectTool::cursor(const ShapeDocument& document, const ToolInput& input,
                              bool pressed) const
{
    if (pressed && m_dragged) {
        if (m_moved && findJoin(document, m_dragged->figure, m_dragged->point, input.zoom))
            return {ShapeCursorId::JoinFigures, {}};
        return {ShapeCursorId::DragPoint, {}};
    }
    if (pressed && m_bandStart)
        return {std::nullopt, {editor::CursorRole::RubberBand, 0}};
    if (!pressed && hitSelectedPoint(document, input.point, kPointTolerance / input.zoom))
        return {ShapeCursorId::DragPoint, {}};
    return {};
}

} // namespace shapeeditor
