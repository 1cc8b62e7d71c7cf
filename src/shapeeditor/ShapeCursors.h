#pragma once

#include <QCursor>

#include <map>

namespace shapeeditor {

// The shape editor's own cursors, numbered as their resources.
enum class ShapeCursorId {
    DeleteVertex = 1007,
    CloseFigure = 1008,
    Draw = 1009, // line and Bezier tools
    Freehand = 1010,
    JoinFigures = 1011,
    AddVertex = 1012,
    ShapeTool = 1014,
    DragPoint = 1016,
};

// The pictures and hot spots, made once per drawing area and drawn at the screen's pixel ratio
// like the logo canvas's cursors, so they stay sharp and keep their size.
class ShapeCursors {
public:
    explicit ShapeCursors(double pixelRatio = 1.0);
    [[nodiscard]] const QCursor& cursor(ShapeCursorId id) const;

    [[nodiscard]] static QPoint hotSpot(ShapeCursorId id);
    [[nodiscard]] static QPixmap picture(ShapeCursorId id, double pixelRatio);

private:
    std::map<ShapeCursorId, QCursor> m_cursors;
};

} // namespace shapeeditor
