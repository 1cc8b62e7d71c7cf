/*
 * Draws polylines or spline curves point by point and takes up open figure ends to continue them.
 * The first press either takes up an open figure at the end under the pointer or starts the
 * document's drawing figure. The second press moves that drawing into the document as a real
 * figure; later presses append to it until a press on its first point closes it. The document's
 * current state (none, drawing, figure) carries this progress between presses, and cursor()
 * mirrors press()'s decisions.
 */
#include "LineTool.h"

#include "shapeeditor/ShapeDocument.h"

#include <QLineF>

namespace shapeeditor {
namespace {

constexpr double kTension = 0.5;

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

} // namespace

std::optional<EndPointHit> hitEndPoint(const ShapeDocument& document, QPointF point,
                                       double tolerance)
{
    const auto& figures = document.figures();
    for (int i = 0; i < int(figures.size()); ++i) {
        const Figure& figure = figures[std::size_t(i)];
        if (figure.closed || figure.isEmpty())
            continue;
        if (distance(figure.points.front(), point) < tolerance)
            return EndPointHit{i, true};
        if (distance(figure.points.back(), point) < tolerance)
            return EndPointHit{i, false};
    }
    return std::nullopt;
}

void appendSplineSegment(Figure& figure, QPointF end)
{
    const QPointF last = figure.points.back();
    // With no earlier point, both controls lie on the chord at 1/6 and 5/6 of its length: from
    // (0,0) to (12,0) they are (2,0) and (10,0).
    if (figure.segments.empty()) {
        const QPointF tangent = (end - last) * (kTension / 3.0);
        figure.addBezier(last + tangent, end - tangent, end);
        return;
    }
    // The point before `last` on the curve: the previous segment's starting point.
    const Segment previous = figure.segments.back();
    const QPointF before = figure.points[std::size_t(previous.start - 1)];
    const QPointF tangent = (end - before) * (kTension / 3.0);
    // When the segment before this one is a Bezier, its second control is re-aimed so the curve
    // passes through `last` with one tangent; a line before it keeps its shape. The new segment's
    // second control uses its own chord, since no later point is known yet.
    if (previous.kind == gfx::Bezier)
        figure.points[figure.points.size() - 2] = last - tangent;
    figure.addBezier(last + tangent, end - (end - last) * (kTension / 3.0), end);
}

void LineTool::addPoint(Figure& figure, QPointF point) const
{
    if (m_kind == Kind::Line)
        figure.addLine(point);
    else
        appendSplineSegment(figure, point);
}

bool LineTool::press(ShapeDocument& document, const ToolInput& input)
{
    const double tolerance = kPointTolerance / input.zoom;
    const QPointF point = input.point;
    if (document.current() == ShapeDocument::Current::None) {
        document.deselectAll();
        if (const auto hit = hitEndPoint(document, point, tolerance)) {
            Figure& figure = document.figures()[std::size_t(hit->figure)];
            figure.selected = true;
            // New points are always appended, so the end that was hit must become the last.
            if (hit->first)
                figure.reverse();
            document.setCurrentFigure(hit->figure);
        } else {
            document.drawing().start(point);
            document.setCurrentDrawing();
        }
        document.push();
        return true;
    }

    Figure* current = document.currentFigure();
    if (!current)
        return false;
    const bool drawing = document.current() == ShapeDocument::Current::Drawing;
    const bool onFirst = distance(point, current->points.front()) < tolerance;
    // Closing needs at least two segments; in spline mode the figure first curves back to its
    // first point.
    if (!drawing && onFirst && current->segments.size() > 1) {
        if (m_kind == Kind::Bezier)
            appendSplineSegment(*current, current->points.front());
        current->closed = true;
        current->rebuildPath();
        document.clearCurrent();
        document.push();
        return true;
    }
    // While only the start point exists, a press on it again does nothing.
    if (drawing && onFirst)
        return false;
    // On the second point the drawing is copied into the document as a selected figure and becomes
    // the current one.
    if (drawing) {
        Figure figure = document.drawing();
        figure.selected = true;
        document.drawing().clear();
        document.setCurrentFigure(document.append(std::move(figure)));
        current = document.currentFigure();
    }
    addPoint(*current, point);
    document.push();
    return true;
}

ToolCursor LineTool::cursor(const ShapeDocument& document, const ToolInput& input, bool) const
{
    // The close cursor where a press would take up an open figure's end or close the figure
    // being extended, as press() decides.
    const double tolerance = kPointTolerance / input.zoom;
    if (document.current() == ShapeDocument::Current::None) {
        if (hitEndPoint(document, input.point, tolerance))
            return {ShapeCursorId::CloseFigure, {}};
    } else if (document.current() == ShapeDocument::Current::Figure) {
        const auto& figures = document.figures();
        const int index = document.currentIndex();
        if (index >= 0 && index < int(figures.size())) {
            const Figure& figure = figures[std::size_t(index)];
            if (figure.segments.size() > 1 &&
                distance(input.point, figure.points.front()) < tolerance)
                return {ShapeCursorId::CloseFigure, {}};
        }
    }
    return {ShapeCursorId::Draw, {}};
}

} // namespace shapeeditor
