/*
 * Shows help pages in a top-level window holding one embedded browser. showPage makes the window
 * on first use, sized and centred over its owner, then navigates it. onCreate builds the browser,
 * onSize stretches it over the client area, and onClose only hides the window, so later calls
 * reuse it.
 */
#include "HelpWindow.h"

#include "ShellHelpers.h"

#include "platform/StringTable.h"

namespace shell {

namespace {

constexpr int kHelpTitleId = 6107;

} // namespace

HelpWindow::HelpWindow() = default;

HelpWindow::~HelpWindow() = default;

bool HelpWindow::showPage(ui::UIWindow* owner, const QString& page)
{
    // Only the first call creates the window; later calls keep the same browser and its history.
    if (!exists()) {
        if (!create(owner, StringTable::instance().text(kHelpTitleId), ui::WS_OVERLAPPEDWINDOW))
            return false;
        resize(860, 680);
        centreOver(this, owner);
    }
    m_browser->navigate(page);
    showWindow();
    raise();
    activateWindow();
    m_browser->focus();
    return true;
}

ui::UIResult HelpWindow::onCreate(const ui::UIMessage&)
{
    auto browser = std::make_unique<ui::UIIExplorer>(kBrowser);
    // Returning -1 fails the creation, so showPage returns false and m_browser stays empty.
    if (!browser->create(this, QString()))
        return -1;
    m_browser = std::move(browser);
    m_browser->showWindow();
    return 0;
}

ui::UIResult HelpWindow::onSize(const ui::UIMessage&)
{
    if (m_browser) {
        const QRect area = clientRect();
        m_browser->moveWindow(0, 0, area.width(), area.height());
    }
    return 0;
}

ui::UIResult HelpWindow::onClose(const ui::UIMessage&)
{
    hideWindow();
    return 0;
}

} // namespace shell
