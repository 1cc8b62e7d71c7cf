// The drawing area's paint steps, in the order the figures, markers and handles overlap.

#include "ShapeCanvas.h"

#include "editor/gestures/Gesture.h"
#include "shapeeditor/tools/GroupHandles.h"
#include "shapeeditor/tools/SelectTool.h"
#include "uikit/UIPaintDC.h"

#include <QPainter>

#include <algorithm>

namespace shapeeditor {
namespace {

constexpr QColor kFill(180, 180, 180);
constexpr QColor kHighlight(255, 0, 0);
// Markers keep this size on screen at any zoom, because every caller divides it by the zoom.
constexpr double kMarkerSize = 5.0; // screen pixels

// A cosmetic pen keeps its width in screen pixels under the document-to-screen transform set in
// paintView.
QPen cosmeticPen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCosmetic(true);
    return pen;
}

void drawMarkers(QPainter& painter, const Figure& figure, double zoom)
{
    // Half the side in document units: at zoom 2 this is 5 / 2 / 2 = 1.25, so the square spans 2.5
    // document units, which is 5 screen pixels.
    const double half = kMarkerSize / 2 / zoom;
    for (QPointF point : figure.points)
        painter.drawRect(QRectF(point.x() - half, point.y() - half, 2 * half, 2 * half));
}

} // namespace

void ShapeCanvas::paint(ui::UIPaintDC& dc)
{
    if (dc.painter())
        paintView(*dc.painter());
}

void ShapeCanvas::paintView(QPainter& painter) const
{
    // Paired with the restore at the end, so the transform, pen, brush and render hint do not leak
    // into the caller's painter.
    painter.save();
    // Filled before the transform is set, so the whole client area turns white in screen
    // coordinates.
    painter.fillRect(QRect(QPoint(0, 0), m_view.client()), Qt::white);
    painter.setTransform(m_view.documentToScreen());
    const double zoom = m_view.zoom();

    // The area's bottom and right edges, from the view's own left and top edges.
    painter.setPen(cosmeticPen(Qt::black, 1));
    const QPoint scroll = m_view.scroll();
    painter.drawLine(QPointF(scroll.x(), kAreaSize), QPointF(kAreaSize, kAreaSize));
    painter.drawLine(QPointF(kAreaSize, scroll.y()), QPointF(kAreaSize, kAreaSize));

    // The edges stay crisp; the figures are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Closed figures are filled once, as the combined path; open figures are split out so they get
    // no fill.
    gfx::Path closed, open;
    m_document.combined().splitFigures(closed, open);
    if (!closed.isEmpty())
        painter.fillPath(closed.toPainterPath(), kFill);

    // With no brush, the per-figure drawPath calls below only stroke.
    painter.setBrush(Qt::NoBrush);
    const auto& figures = m_document.figures();
    for (int index = 0; index < int(figures.size()); ++index) {
        const Figure& figure = figures[std::size_t(index)];
        // The highlight applies only in Select mode, to figures whose index is listed in
        // m_hovered.
        const bool hovered =
            m_mode == ToolMode::Select &&
            std::find(m_hovered.begin(), m_hovered.end(), index) != m_hovered.end();
        painter.setPen(hovered ? cosmeticPen(kHighlight, 2) : cosmeticPen(Qt::black, 1));
        painter.drawPath(figure.path.toPainterPath());
        if (figure.selected) {
            painter.setPen(cosmeticPen(Qt::black, 1)); // the markers never take the highlight
            drawMarkers(painter, figure, zoom);
        }
    }

    // Drawing tools are every mode except Select, AddVertex and DeleteVertex. They show every
    // figure's markers when nothing is selected and no figure is current; Freehand shows them
    // always.
    const bool drawingTool = m_mode != ToolMode::Select && m_mode != ToolMode::AddVertex &&
                             m_mode != ToolMode::DeleteVertex;
    const bool idle =
        m_document.selectedCount() == 0 && m_document.current() == ShapeDocument::Current::None;
    if (drawingTool && (idle || m_mode == ToolMode::Freehand)) {
        painter.setPen(cosmeticPen(Qt::black, 1));
        for (const Figure& figure : m_document.figures())
            drawMarkers(painter, figure, zoom);
    }

    if (m_mode == ToolMode::Select) {
        // The cast relies on m_tool holding a SelectTool whenever the mode is Select.
        if (const auto band = static_cast<const SelectTool&>(*m_tool).rubberBand()) {
            QPen dotted = cosmeticPen(Qt::gray, 1);
            dotted.setStyle(Qt::DotLine);
            painter.setPen(dotted);
            painter.drawRect(*band);
        }
    }

    // The figure under construction gets a marker on its first point, followed by its path.
    const Figure& drawing = m_document.drawing();
    if (!drawing.isEmpty()) {
        painter.setPen(cosmeticPen(Qt::black, 1));
        const double half = kMarkerSize / 2 / zoom;
        const QPointF first = drawing.points.front();
        painter.drawRect(QRectF(first.x() - half, first.y() - half, 2 * half, 2 * half));
        painter.drawPath(drawing.path.toPainterPath());
    }

    if (m_mode == ToolMode::Select) {
        // The group handles in screen pixels, at the angle a rotation drag shows.
        const auto& select = static_cast<const SelectTool&>(*m_tool);
        // During a rotation drag the tool's live angle is used; otherwise the document's stored
        // group angle.
        const float angle = select.liveAngle().value_or(m_document.groupAngle());
        if (const auto group = groupHandles(m_document, m_view, angle)) {
            // Reset to the identity transform, so the outline is drawn in the screen coordinates
            // groupHandles computed through m_view.
            painter.setTransform(QTransform());
            editor::drawOutline(painter, *group, true);
        }
    }
    painter.restore();
}

} // namespace shapeeditor
