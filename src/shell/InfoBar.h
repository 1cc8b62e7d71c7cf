#pragma once

#include "uikit/UIWindow.h"

#include <functional>

namespace shell {

// The canvas info bar along the bottom of the main window: the pointer's position, the zoom and
// the canvas size, as the canvas describes them, then what a click or drag there will do.
class InfoBar final : public ui::UIWindow {
public:
    void setSource(std::function<QString()> describe) { m_describe = std::move(describe); }
    void setHintSource(std::function<QString()> hint) { m_hint = std::move(hint); }
    // The position text's share of the bar; the hint takes the rest.
    static constexpr int kPositionWidth = 231;

protected:
    void paint(ui::UIPaintDC& dc) override;

private:
    std::function<QString()> m_describe;
    std::function<QString()> m_hint;
};

} // namespace shell
