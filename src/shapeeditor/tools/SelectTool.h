#pragma once

#include "Tool.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace shapeeditor {

class ShapeDocument;

// The select tool's own part: picking figures and dragging single points of selected figures.
// Moving, resizing and rotating whole selections through the group handles is still to come.
class SelectTool final : public Tool {
public:
    bool press(ShapeDocument& document, const ToolInput& input) override;
    bool drag(ShapeDocument& document, const ToolInput& input) override;
    bool release(ShapeDocument& document, const ToolInput& input) override;
    [[nodiscard]] ToolCursor cursor(const ShapeDocument& document, const ToolInput& input,
                                    bool pressed) const override;
    // The rubber band while one is dragged from empty space, in document pixels.
    [[nodiscard]] std::optional<QRectF> rubberBand() const;

private:
    struct DraggedPoint {
        int figure = -1;
        int point = -1;
    };
    std::optional<DraggedPoint> m_dragged;
    bool m_moved = false;
    std::optional<QPointF> m_bandStart;
    QPointF m_bandEnd;
};

// The point of a selected figure within `tolerance` of `point`, in figure then point order.
struct PointHit {
    int figure = -1;
    int point = -1;
};
[[nodiscard]] std::optional<PointHit> hitSelectedPoint(const ShapeDocument& document, QPointF point,
                                                       double tolerance);
// The figure whose outline passes within `tolerance` of `point`, or else the last closed figure
// whose inside holds it.
[[nodiscard]] int hitFigure(const ShapeDocument& document, QPointF point, double tolerance);
// Where a dragged end point of an open figure would join: its own other end (figure -1, the
// figure closes) or an end of another open figure.
struct JoinTarget {
    int figure = -1;
    bool onLast = false; // the other figure's last point
};
[[nodiscard]] std::optional<JoinTarget> findJoin(const ShapeDocument& document, int figure,
                                                 int point, float zoom);
// After a point drag: an open figure's end dropped near its other end closes the figure; dropped
// on an end of another open figure it joins the two into one selected figure.
void joinDraggedEnd(ShapeDocument& document, int figure, int point, const ToolInput& input);
// The figures the select tool highlights under the pointer: the one whose outline passes
// within `tolerance`, or else every unselected closed figure whose inside holds the point.
[[nodiscard]] std::vector<int> hoveredFigures(const ShapeDocument& document, QPointF point,
                                              double tolerance);

} // namespace shapeeditor
