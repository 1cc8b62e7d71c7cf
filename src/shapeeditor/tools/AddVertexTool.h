#pragma once

#include "Tool.h"

namespace shapeeditor {

struct Figure;

// Inserts a point where the pointer presses on a figure's outline: on a line at the ratio of
// the distances to its ends, on a Bezier by splitting the curve (de Casteljau) near the press.
class AddVertexTool final : public Tool {
public:
    bool press(ShapeDocument& document, const ToolInput& input) override;
    [[nodiscard]] ToolCursor cursor(const ShapeDocument&, const ToolInput&, bool) const override
    {
        return {ShapeCursorId::AddVertex, {}};
    }
};

// Inserts a point into segment `index` of the figure near `point`; `index` equal to the segment
// count (a closed figure's closing stretch) appends `point` itself.
void insertPoint(Figure& figure, int index, QPointF point, double tolerance);

} // namespace shapeeditor
