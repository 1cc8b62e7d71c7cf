/*
 * Lets the bar be dragged by any spot that is not a button and, on a release inside the parent's
 * client area, docks it at the parent edge closest to the pointer.
 */
#include "CanvasToolBar.h"

#include <algorithm>

namespace editor {

// Distances to the left, right, top and bottom edges; the first minimum wins ties, so left beats
// right, which beats top. Example: point (10, 50) in 200x100 gives {10, 190, 50, 50}, index 0,
// edge 1.
int CanvasToolBar::nearestEdge(QPoint point, QSize area)
{
    const int distances[4] = {point.x(), area.width() - point.x(), point.y(),
                              area.height() - point.y()};
    return int(std::min_element(distances, distances + 4) - distances) + 1;
}

ui::UIResult CanvasToolBar::onLButtonDown(const ui::UIMessage& m)
{
    if (itemAt(ui::pointOf(m)) >= 0)
        return UIWindowToolBar::onLButtonDown(m);
    m_dragging = true;
    setCapture();
    setWindowCursor(QCursor(Qt::SizeAllCursor));
    return 0;
}

ui::UIResult CanvasToolBar::onMouseMove(const ui::UIMessage& m)
{
    if (!m_dragging)
        return UIWindowToolBar::onMouseMove(m);
    return 0;
}

ui::UIResult CanvasToolBar::onLButtonUp(const ui::UIMessage& m)
{
    if (!m_dragging)
        return UIWindowToolBar::onLButtonUp(m);
    m_dragging = false;
    releaseCapture();
    setWindowCursor(QCursor(Qt::ArrowCursor));
    ui::UIWindow* parent = parentWindow();
    if (!parent)
        return 0;
    const QPoint global = mapToGlobal(clientOrigin() + ui::pointOf(m));
    const QPoint inParent = parent->mapFromGlobal(global) - parent->clientOrigin();
    const QSize area = parent->clientRect().size();
    // A release outside the parent keeps the old edge and sends nothing.
    if (!QRect(QPoint(0, 0), area).contains(inParent))
        return 0;
    m_edge = nearestEdge(inParent, area);
    notify(kMovedNotification, m_edge);
    return 0;
}

} // namespace editor
