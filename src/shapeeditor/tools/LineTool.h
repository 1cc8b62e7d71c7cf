#pragma once

#include "Tool.h"

#include <optional>

namespace shapeeditor {

struct Figure;

// The line and Bezier tools: each press adds a point to the current figure, starting one,
// continuing an open figure from either end, or closing it on its first point.
class LineTool final : public Tool {
public:
    enum class Kind { Line, Bezier };
    explicit LineTool(Kind kind) : m_kind(kind) {}

    bool press(ShapeDocument& document, const ToolInput& input) override;
    [[nodiscard]] ToolCursor cursor(const ShapeDocument& document, const ToolInput& input,
                                    bool pressed) const override;

private:
    void addPoint(Figure& figure, QPointF point) const;

    Kind m_kind;
};

// The end point of an open figure within `tolerance` of `point`: the figure's index and whether
// it is the first point.
struct EndPointHit {
    int figure = -1;
    bool first = false;
};
[[nodiscard]] std::optional<EndPointHit> hitEndPoint(const ShapeDocument& document, QPointF point,
                                                     double tolerance);

// Appends a Bezier segment to `end` whose control points follow a cardinal spline (tension 0.5)
// through the figure's last two points and `end`, and smooths the previous Bezier segment's
// second control point to match.
void appendSplineSegment(Figure& figure, QPointF end);

} // namespace shapeeditor
