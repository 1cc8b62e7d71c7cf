/*
 * Hosts the templates browser client inside a skinned panel, keeping it inset from the panel's
 * edges, passing command messages on to it, and posting its first-load command the first time the
 * panel is shown after the client exists.
 */
#include "TemplatesWorkspace.h"

#include "shell/commands/CommandIds.h"

namespace shell {

TemplatesWorkspace::TemplatesWorkspace() : PanelWindow(cmd::kTemplates) {}

TemplatesWorkspace::~TemplatesWorkspace() = default;

ui::UIResult TemplatesWorkspace::onCreate(const ui::UIMessage&)
{
    // The client is created with an empty title; a failed creation answers -1, which fails the
    // panel's own creation.
    return m_client.create(this, QString()) ? 0 : -1;
}

ui::UIResult TemplatesWorkspace::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect();
    // Insets of 30 on the left, right and top and 22 at the bottom (width minus 60, height minus
    // 52), clamped at zero so a tiny panel never gives a negative size.
    m_client.moveWindow(30, 30, std::max(0, area.width() - 60), std::max(0, area.height() - 52));
    return 0;
}

ui::UIResult TemplatesWorkspace::onCommand(const ui::UIMessage& m)
{
    return m_client.send(ui::WM_COMMAND, m.wParam, m.lParam);
}

void TemplatesWorkspace::showEvent(QShowEvent* event)
{
    PanelWindow::showEvent(event);
    // The flag is set only once the client exists, so if creation failed nothing is ever posted;
    // later showings never repeat the load.
    if (!m_shownBefore && m_client.exists()) {
        m_shownBefore = true;
        // Posted rather than sent, so the load is handled after the show event returns.
        m_client.post(ui::WM_COMMAND, TemplatesClient::kFirstLoad, 0);
    }
}

} // namespace shell
