/*
 * Hosts an embedded browser inside a panel. The browser is made on the first showing, placed in an
 * inset rectangle that follows resizes, and started on index.htm in the local HTML data folder.
 * Until the browser exists, paint draws a framed white placeholder in that same rectangle. Browser
 * state notifications set back and forward through the tool-bar hook, and navigation commands
 * reach the browser only once it reports ready.
 */
#include "OnlineWorkspace.h"

#include "shell/ShellHelpers.h"
#include "shell/commands/CommandIds.h"

#include "platform/Folders.h"
#include "platform/StringTable.h"

#include <QPainter>

namespace shell {

namespace {
constexpr int kBack = 5000;
constexpr int kForward = 5001;
} // namespace

OnlineWorkspace::OnlineWorkspace() : PanelWindow(cmd::kOnline) {}

OnlineWorkspace::~OnlineWorkspace() = default;

QString OnlineWorkspace::startPage()
{
    // With no data folder the result is the bare file name index.htm.
    const QString folder =
        platform::dataFolder(int(platform::DataKind::LocalHtml)).value_or(QString());
    return folder + QStringLiteral("index.htm");
}

QRect OnlineWorkspace::browserRect() const
{
    const QRect area = clientRect();
    // The rectangle is inset 30 pixels on the left, top and right and 22 at the bottom: a client
    // 100 by 60 gives 40 by 8, and a client narrower than 60 gives width 0.
    return QRect(30, 30, std::max(0, area.width() - 60), std::max(0, area.height() - 52));
}

void OnlineWorkspace::showEvent(QShowEvent* event)
{
    PanelWindow::showEvent(event);
    // A failed creation leaves no browser, so the next showing tries again and paint keeps drawing
    // the placeholder.
    if (!m_browser && exists())
        createBrowser();
    if (m_browser)
        m_browser->focus();
}

void OnlineWorkspace::createBrowser()
{
    WaitCursor wait;
    auto browser = std::make_unique<ui::UIIExplorer>(kBrowser);
    if (!browser->create(this, QString()))
        return;
    m_browser = std::move(browser);
    const QRect r = browserRect();
    m_browser->moveWindow(r.x(), r.y(), r.width(), r.height());
    m_browser->navigate(startPage());
    if (m_toolBar) {
        // Both start disabled; the browser's state notifications turn them on.
        m_toolBar(kBack, false);
        m_toolBar(kForward, false);
    }
    m_browser->showWindow();
    invalidate();
}

ui::UIResult OnlineWorkspace::onSize(const ui::UIMessage&)
{
    if (m_browser) {
        const QRect r = browserRect();
        m_browser->moveWindow(r.x(), r.y(), r.width(), r.height());
    }
    return 0;
}

ui::UIResult OnlineWorkspace::onCommand(const ui::UIMessage& m)
{
    const int id = int(m.wParam & 0xFFFF);
    if (id == kBrowser) {
        // lParam: the event in the low word, the state in the high word.
        const int event = int(std::uint32_t(m.lParam) & 0xFFFF);
        // Any non-zero high word counts as enabled: 0x00010000 plus the event turns the button on,
        // and the bare event turns it off.
        const bool enabled = std::uint32_t(m.lParam) >= 65536;
        if (m_toolBar && event == ui::kBrowserBackState)
            m_toolBar(kBack, enabled);
        else if (m_toolBar && event == ui::kBrowserForwardState)
            m_toolBar(kForward, enabled);
        return 0;
    }
    // Tool-bar commands are dropped until the browser exists and is ready.
    if (!m_browser || !m_browser->ready())
        return 0;
    switch (id) {
    case kBack:
        m_browser->back();
        break;
    case kForward:
        m_browser->forward();
        break;
    case 5002:
        m_browser->refresh();
        break;
    case 5003:
        m_browser->stop();
        break;
    case 5004:
        m_browser->navigate(QString::fromLatin1(kOnlinePage));
        break;
    default:
        break;
    }
    return 0;
}

void OnlineWorkspace::paint(ui::UIPaintDC& dc)
{
    PanelWindow::paint(dc);
    if (m_browser)
        return;
    QPainter& painter = *dc.painter();
    const QRect r = browserRect();
    painter.fillRect(r, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setFont(ui::makeFont(ui::FontSpec{QStringLiteral("MS Sans Serif"), -11, 400}));
    painter.drawText(r, Qt::AlignCenter, StringTable::instance().text(7004));
}

} // namespace shell
