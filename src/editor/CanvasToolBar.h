#pragma once

#include "uikit/UIWindowToolBar.h"

namespace editor {

// The tool bar of a drawing area (the logo canvas's and the shape editor's): its buttons, plus a
// drag by the bar itself (not a button) to another edge of its parent. On release over the
// parent the bar picks the edge nearest the pointer and reports notification 5 to it, which
// docks the bar there.
class CanvasToolBar final : public ui::UIWindowToolBar {
public:
    static constexpr std::uint32_t kMovedNotification = 5;

    explicit CanvasToolBar(int controlId) : UIWindowToolBar(controlId) {}
    // The edge (1 left, 2 right, 3 top, 4 bottom) the last drag chose.
    [[nodiscard]] int chosenEdge() const { return m_edge; }
    // The edge of an area of that size nearest to a point in it.
    [[nodiscard]] static int nearestEdge(QPoint point, QSize area);

protected:
    ui::UIResult onLButtonDown(const ui::UIMessage& m) override;
    ui::UIResult onMouseMove(const ui::UIMessage& m) override;
    ui::UIResult onLButtonUp(const ui::UIMessage& m) override;

private:
    bool m_dragging = false;
    int m_edge = 3;
};

} // namespace editor
