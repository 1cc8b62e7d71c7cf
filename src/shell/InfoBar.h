#pragma once

#include "uikit/UIWindow.h"

#include <functional>

namespace shell {

// The canvas info bar along the bottom of the main window: the pointer's position, the zoom and
// the canvas size, as the canvas describes them.
class InfoBar final : public ui::UIWindow {
public:
    void setSource(std::function<QString()> describe) { m_describe = std::move(describe); }

protected:
    void paint(ui::UIPaintDC& dc) override;

private:
    std::function<QString()> m_describe;
};

} // namespace shell
