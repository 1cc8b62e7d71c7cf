#include "SelectTool.h"

#include "shapeeditor/ShapeDocument.h"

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
        document.push();
    }
    m_dragged.reset();
    m_moved = false;
    return true;
}

} // namespace shapeeditor
