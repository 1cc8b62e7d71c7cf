#pragma once

#include "Tool.h"

#include "editor/handles/HandleSet.h"
#include "shapeeditor/Figure.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace shapeeditor {

class ShapeDocument;

// The select tool: picking figures (click, Shift or Ctrl to add, rubber band), dragging single
// points of selected figures, and moving, resizing and rotating the selected figures through
// the group handle set. Group drags change the points live from a copy taken at the press; a
// move waits out the drag delay; each group drag records one step at the release.
class SelectTool final : public Tool {
public:
    static constexpr qint64 kDragDelay = 100; // milliseconds

    bool press(ShapeDocument& document, const ToolInput& input) override;
    bool drag(ShapeDocument& document, const ToolInput& input) override;
    bool release(ShapeDocument& document, const ToolInput& input) override;
    [[nodiscard]] ToolCursor cursor(const ShapeDocument& document, const ToolInput& input,
                                    bool pressed) const override;
    // A right press: inside the group box the selection stays; on an unselected figure that
    // figure alone is selected; on nothing everything is deselected. True when it changed.
    bool pick(ShapeDocument& document, const ToolInput& input) const;
    // The rubber band while one is dragged from empty space, in document pixels.
    [[nodiscard]] std::optional<QRectF> rubberBand() const;
    // The group box's angle while a rotation is dragged.
    [[nodiscard]] std::optional<float> liveAngle() const { return m_liveAngle; }

private:
    enum class Gesture { None, Point, Band, Move, Resize, Rotate };
    struct DraggedPoint {
        int figure = -1;
        int point = -1;
    };
    // What a press at `input` starts, with the group handle it is on (resize only).
    [[nodiscard]] editor::CanvasCursor groupRole(const ShapeDocument& document,
                                                 const ToolInput& input, int* handle) const;
    void startGroupGesture(const ShapeDocument& document, const ToolInput& input, Gesture gesture);
    // Applies the group gesture for the pointer at `input`; false when it changes nothing.
    bool applyGroupGesture(ShapeDocument& document, const ToolInput& input, Gesture gesture,
                           bool release);

    Gesture m_gesture = Gesture::None;
    std::optional<DraggedPoint> m_dragged;
    bool m_moved = false;
    std::optional<QPointF> m_bandStart;
    QPointF m_bandEnd;
    // The group gestures' state at the press.
    std::vector<Figure> m_before;
    editor::HandleSet m_group;
    float m_angle = 0.0f;
    int m_handle = -1;
    QPointF m_pressScreen;
    qint64 m_pressTime = 0;
    std::optional<QPointF> m_lastGoodScale;
    std::optional<float> m_liveAngle;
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
