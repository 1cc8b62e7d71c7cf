#pragma once

#include "TemplatesClient.h"

#include "shell/panels/PanelWindow.h"

namespace shell {

// The templates workspace: the browser inset in the skinned panel. The first showing starts
// the delayed first load; the main window's browser commands come here and go to the client.
class TemplatesWorkspace final : public PanelWindow {
public:
    TemplatesWorkspace();
    ~TemplatesWorkspace() override;

    [[nodiscard]] TemplatesClient& client() { return m_client; }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void showEvent(QShowEvent* event) override;

private:
    TemplatesClient m_client;
    bool m_shownBefore = false;
};

} // namespace shell
