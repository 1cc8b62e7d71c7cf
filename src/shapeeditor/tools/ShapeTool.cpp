/*
 * Drags a shape outline into the document's drawing figure and commits it at release. `press`
 * records the start and empties the drawing. Each `drag` rebuilds the whole outline from the press
 * point and the pointer. `release` runs one last drag, moves the drawing out and appends it as the
 * only selected figure with one history step.
 */
#include "ShapeTool.h"

#include "ShapeOutlines.h"
#include "shapeeditor/ShapeDocument.h"

#include <cmath>

namespace shapeeditor {

bool ShapeTool::press(ShapeDocument& document, const ToolInput& input)
{
    m_press = input.point;
    m_pressed = true;
    document.drawing().clear();
    return false;
}

bool ShapeTool::drag(ShapeDocument& document, const ToolInput& input)
{
    if (!m_pressed)
        return false;
    // The drag is measured in screen pixels. For example, at zoom 2 a move of 3 document pixels is
    // 6 screen pixels, which passes the threshold of 5.
    const QPointF delta = (input.point - m_press) * input.zoom;
    // Both sides must exceed the threshold, so a drag along one axis previews nothing.
    if (std::fabs(delta.x()) <= kDragThreshold || std::fabs(delta.y()) <= kDragThreshold)
        return false;
    const QRectF box = dragBox(m_mode, m_press, input.point);
    switch (m_mode) {
    case ToolMode::Rectangle:
    case ToolMode::Square:
        document.drawing() = rectangleOutline(box);
        break;
    case ToolMode::Ellipse:
    case ToolMode::Circle:
        document.drawing() = ellipseOutline(box);
        break;
    case ToolMode::Polygon:
        document.drawing() = polygonOutline(box, m_count);
        break;
    case ToolMode::Star:
        document.drawing() = starOutline(box, m_count);
        break;
    default:
        return false;
    }
    return true;
}

bool ShapeTool::release(ShapeDocument& document, const ToolInput& input)
{
    if (!m_pressed)
        return false;
    drag(document, input);
    m_pressed = false;
    Figure figure = std::move(document.drawing());
    document.drawing().clear();
    // A drag that never passed the threshold leaves the drawing empty, so nothing is added.
    if (figure.isEmpty())
        return true;
    document.deselectAll();
    figure.selected = true;
    document.append(std::move(figure));
    document.push();
    return true;
}

} // namespace shapeeditor
