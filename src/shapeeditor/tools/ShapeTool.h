#pragma once

#include "Tool.h"

namespace shapeeditor {

// The square, rectangle, circle, ellipse, polygon and star tools: a drag previews the outline
// in the drawing figure once both sides exceed the drag threshold; release adds it.
class ShapeTool final : public Tool {
public:
    // `count` is the polygon's sides or the star's points.
    ShapeTool(ToolMode mode, int count) : m_mode(mode), m_count(count) {}

    bool press(ShapeDocument& document, const ToolInput& input) override;
    bool drag(ShapeDocument& document, const ToolInput& input) override;
    bool release(ShapeDocument& document, const ToolInput& input) override;
    [[nodiscard]] ToolCursor cursor(const ShapeDocument&, const ToolInput&, bool) const override
    {
        return {ShapeCursorId::ShapeTool, {}};
    }

private:
    ToolMode m_mode;
    int m_count;
    QPointF m_press;
    bool m_pressed = false;
};

} // namespace shapeeditor
