#pragma once

#include "uikit/UIIExplorer.h"

#include <memory>

namespace shell {

// The help pages in the program's own browser window, for a desktop that has no web browser to
// hand them to. One window for the run: closing it only hides it, so its history stays.
class HelpWindow final : public ui::UIWindow {
public:
    static constexpr int kBrowser = 2010;

    HelpWindow();
    ~HelpWindow() override;

    // Shows the window over `owner` (made the first time) and opens the page in it; false when
    // the window cannot be made.
    bool showPage(ui::UIWindow* owner, const QString& page);
    // None until the window is first made.
    [[nodiscard]] ui::UIIExplorer* browser() const { return m_browser.get(); }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onClose(const ui::UIMessage& m) override;

private:
    std::unique_ptr<ui::UIIExplorer> m_browser;
};

} // namespace shell
