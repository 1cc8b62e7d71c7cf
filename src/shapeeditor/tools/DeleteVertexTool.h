#pragma once

#include "Tool.h"

namespace shapeeditor {

struct Figure;

// Removes the first point (in figure order, then point order) under the pointer. A closed
// figure left with one segment opens; a figure left with one point or none goes.
class DeleteVertexTool final : public Tool {
public:
    bool press(ShapeDocument& document, const ToolInput& input) override;
    [[nodiscard]] ToolCursor cursor(const ShapeDocument&, const ToolInput&, bool) const override
    {
        return {ShapeCursorId::DeleteVertex, {}};
    }
};

// Removes point `index` of the figure, keeping the segments consistent: an end point merges
// its two segments (a Bezier when either was one), the first point hands its role to the first
// segment's end point, and a control point turns its Bezier segment into a line.
void removePoint(Figure& figure, int index);

} // namespace shapeeditor
