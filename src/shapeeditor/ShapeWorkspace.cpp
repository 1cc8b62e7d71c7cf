#include "ShapeWorkspace.h"

#include "uikit/UIPaintDC.h"
#include "uikit/UITheme.h"

#include <QPainter>

namespace shapeeditor {

ui::UIResult ShapeWorkspace::onCreate(const ui::UIMessage&)
{
    if (!m_commands.create(this, QString()) || !m_frame.create(this, QString()) ||
        !m_canvas.create(&m_frame, QString()))
        return -1;
    m_frame.setContent(&m_canvas);
    m_canvas.setScrollFrame(&m_frame);
    m_commands.attach(m_canvas, m_canvas.toolSettings());
    m_canvas.setToolObserver([this](ToolMode mode) { m_commands.showTool(toolOperation(mode)); });
    return 0;
}

void ShapeWorkspace::setToolSettings(editor::ShapeToolSettings& settings)
{
    m_canvas.setToolSettings(settings);
    m_commands.attach(m_canvas, settings);
}

void ShapeWorkspace::setLibraryWindow(ui::UIWindow* window)
{
    m_library = window;
    layout();
}

void ShapeWorkspace::layout()
{
    const QRect client = clientRect();
    const int commands = WPShapeCommand::kPreferredWidth;
    const int library = m_library ? kLibraryWidth : 0;
    m_commands.moveWindow(0, 0, commands, client.height());
    const int left = commands + kGap;
    const int right = client.width() - (m_library ? library + kGap : 0);
    m_frame.moveWindow(left, 0, std::max(0, right - left), client.height());
    if (m_library)
        m_library->moveWindow(std::max(left, right + kGap), 0, library, client.height());
}

ui::UIResult ShapeWorkspace::onSize(const ui::UIMessage&)
{
    layout();
    return 0;
}

void ShapeWorkspace::paint(ui::UIPaintDC& dc)
{
    // The gaps between the three parts.
    dc.painter()->fillRect(clientRect(), ui::theme().colour(ui::ThemeColour::DrawParentBack));
}

ui::UIResult ShapeWorkspace::onCommand(const ui::UIMessage& m)
{
    // The tool bar's commands arrive here; the drawing area answers them.
    return m_canvas.send(m.message, m.wParam, m.lParam);
}

} // namespace shapeeditor
