#pragma once

#include "editor/CanvasCursors.h"
#include "shapeeditor/ShapeCursors.h"

#include <QPointF>

#include <QtGlobal>

#include <optional>

namespace editor {
class ViewTransform;
}

namespace shapeeditor {

class ShapeDocument;

// Tool modes, numbered as the shape-editor operations and settings know them.
enum class ToolMode {
    Select = 0,
    Line = 1,
    Bezier = 2,
    Freehand = 3,
    Square = 4,
    Rectangle = 5,
    Circle = 6,
    Ellipse = 7,
    Polygon = 8,
    Star = 9,
    AddVertex = 10,
    DeleteVertex = 11,
};

// The operation that chooses a tool (20-31).
[[nodiscard]] constexpr int toolOperation(ToolMode mode)
{
    constexpr int operations[] = {20, 22, 23, 21, 25, 24, 27, 26, 28, 29, 30, 31};
    return operations[int(mode)];
}

// A pointer event in document pixels; `zoom` turns the screen tolerances into document ones.
struct ToolInput {
    ToolInput(QPointF at = {}, float zoomFactor = 1.0f, bool extended = false)
        : point(at), zoom(zoomFactor), extend(extended)
    {
    }

    QPointF point;
    float zoom = 1.0f;
    bool extend = false; // Shift or Ctrl held
    // The select tool's group handles live on the screen and its drags wait out a delay.
    const editor::ViewTransform* view = nullptr;
    QPointF screen;
    qint64 time = 0; // milliseconds on a steady clock
};

// The cursor a tool asks for: one of the shape editor's own or, without one, the logo canvas's.
struct ToolCursor {
    std::optional<ShapeCursorId> own;
    editor::CanvasCursor canvas;
    bool operator==(const ToolCursor&) const = default;
};

// One drawing or editing tool. Each call reports whether the document changed (so the view
// repaints); tools push their own history snapshots.
class Tool {
public:
    virtual ~Tool() = default;
    virtual bool press(ShapeDocument& document, const ToolInput& input) = 0;
    virtual bool drag(ShapeDocument&, const ToolInput&) { return false; }
    virtual bool release(ShapeDocument&, const ToolInput&) { return false; }
    // What a press at `input` would do, shown as the cursor; `pressed` while a drag runs.
    [[nodiscard]] virtual ToolCursor cursor(const ShapeDocument& document, const ToolInput& input,
                                            bool pressed) const = 0;
};

inline constexpr float kPointTolerance = 4.0f; // screen pixels
inline constexpr float kDragThreshold = 5.0f;  // screen pixels
inline constexpr float kCloseDistance = 4.0f;  // screen pixels

} // namespace shapeeditor
