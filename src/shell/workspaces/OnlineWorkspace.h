#pragma once

#include "shell/panels/PanelWindow.h"

#include "uikit/UIIExplorer.h"

#include <functional>
#include <memory>

namespace shell {

// The online-resources workspace: the browser window on the program's local pages, made the
// first time the workspace shows. The main window's browser commands come here.
class OnlineWorkspace final : public PanelWindow {
public:
    static constexpr int kBrowser = 2010;
    // The maker's web site; home goes to its online-resources page.
    static constexpr const char* kOnlinePage = "https://emblemist.example/vexilla/online/";

    OnlineWorkspace();
    ~OnlineWorkspace() override;

    // Back (5000) and forward (5001) of the online tool bar follow the browser.
    void setToolBarHook(std::function<void(int command, bool enabled)> hook)
    {
        m_toolBar = std::move(hook);
    }
    // None until the first showing.
    [[nodiscard]] ui::UIIExplorer* browser() const { return m_browser.get(); }
    [[nodiscard]] static QString startPage();

protected:
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;
    void showEvent(QShowEvent* event) override;

private:
    void createBrowser();
    [[nodiscard]] QRect browserRect() const;

    std::unique_ptr<ui::UIIExplorer> m_browser;
    std::function<void(int, bool)> m_toolBar;
};

} // namespace shell
