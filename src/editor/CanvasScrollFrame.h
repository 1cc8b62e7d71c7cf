#pragma once

#include "uikit/UIWindowScrollBar.h"

namespace editor {

// The scroll bars around the canvas view. The view sets their ranges in document pixels; each
// move of a bar is sent to the view as WM_USER + 2 (horizontal) or WM_USER + 3 (vertical) with
// the new position.
class CanvasScrollFrame final : public ui::UIWindowScrollShell {
public:
    explicit CanvasScrollFrame(int controlId = 0);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    void scrolled(QPoint position) override;

private:
    QPoint m_sent{-1, -1};
};

} // namespace editor
