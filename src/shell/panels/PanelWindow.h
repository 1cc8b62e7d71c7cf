#pragma once

#include "uikit/UIWindow.h"

namespace shell {

// A panel or workspace window that draws the skin's panel background; the pages of the panels
// and workspaces are its children.
class PanelWindow : public ui::UIWindow {
public:
    explicit PanelWindow(int controlId = 0) : ui::UIWindow(controlId) {}

protected:
    void paint(ui::UIPaintDC& dc) override;
};

} // namespace shell
