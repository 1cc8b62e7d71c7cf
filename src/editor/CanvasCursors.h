#pragma once

#include <QCursor>

#include <array>

namespace editor {

// What the pointer would do if a button went down now; the current role persists between
// messages and decides what a press and a release do.
enum class CursorRole { Idle, RubberBand, Move, Resize, Rotate, ControlPoint };

struct CanvasCursor {
    CursorRole role = CursorRole::Idle;
    int resize = 0; // 0..7 for Resize: NW-SE, N-S, NE-SW, W-E, then the same again
    bool operator==(const CanvasCursor&) const = default;
};

// The cursor table, made once per view. The program's own cursors are drawn as pictures at the
// screen's pixel ratio, so they stay sharp on a high-density screen and keep their size.
class CanvasCursors {
public:
    explicit CanvasCursors(double pixelRatio = 1.0);
    [[nodiscard]] const QCursor& cursor(CanvasCursor c) const;

    // The pictures of the cursors 1000 (move), 1003 (rotate) and 1005 (control point).
    [[nodiscard]] static QPixmap movePicture(double pixelRatio);
    [[nodiscard]] static QPixmap rotatePicture(double pixelRatio);
    [[nodiscard]] static QPixmap controlPointPicture(double pixelRatio);

private:
    QCursor m_idle;
    QCursor m_rubberBand;
    QCursor m_move;
    std::array<QCursor, 8> m_resize;
    QCursor m_rotate;
    QCursor m_controlPoint;
};

} // namespace editor
