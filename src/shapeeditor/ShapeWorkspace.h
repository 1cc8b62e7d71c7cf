#pragma once

#include "ShapeCanvas.h"
#include "editor/CanvasScrollFrame.h"
#include "uikit/UIWindow.h"

namespace shapeeditor {

// The shape-editor workspace: the drawing area in its scroll bars. The command panel and the
// shape library window are still to come beside it.
class ShapeWorkspace final : public ui::UIWindow {
public:
    explicit ShapeWorkspace(int controlId = 0) : ui::UIWindow(controlId) {}

    [[nodiscard]] ShapeCanvas& canvas() { return m_canvas; }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;

private:
    editor::CanvasScrollFrame m_frame;
    ShapeCanvas m_canvas;
};

} // namespace shapeeditor
