#pragma once

#include "Tool.h"

#include <vector>

namespace shapeeditor {

struct Figure;

// Records a stroke into the drawing figure; on release the stroke is simplified, smoothed into
// Bezier segments and either continues the open figure it started on or becomes a new figure,
// closed when it ends near its start.
class FreehandTool final : public Tool {
public:
    bool press(ShapeDocument& document, const ToolInput& input) override;
    bool drag(ShapeDocument& document, const ToolInput& input) override;
    bool release(ShapeDocument& document, const ToolInput& input) override;
    [[nodiscard]] ToolCursor cursor(const ShapeDocument& document, const ToolInput& input,
                                    bool pressed) const override;

private:
    bool m_pressed = false;
};

inline constexpr float kFreehandTolerance = 10.0f; // screen pixels

// Ramer-Douglas-Peucker simplification (distances to segments, not lines); the first and last
// points are always kept.
[[nodiscard]] std::vector<QPointF> simplifyStroke(const std::vector<QPointF>& points,
                                                  double tolerance);
// A cardinal spline (tension 0.5) through the points as Bezier segments.
[[nodiscard]] Figure splineThrough(const std::vector<QPointF>& points);

} // namespace shapeeditor
