#include "ShapeWorkspace.h"

namespace shapeeditor {

ui::UIResult ShapeWorkspace::onCreate(const ui::UIMessage&)
{
    if (!m_frame.create(this, QString()) || !m_canvas.create(&m_frame, QString()))
        return -1;
    m_frame.setContent(&m_canvas);
    m_canvas.setScrollFrame(&m_frame);
    return 0;
}

ui::UIResult ShapeWorkspace::onSize(const ui::UIMessage&)
{
    const QRect client = clientRect();
    m_frame.moveWindow(client.x(), client.y(), client.width(), client.height());
    return 0;
}

ui::UIResult ShapeWorkspace::onCommand(const ui::UIMessage& m)
{
    // The tool bar's commands arrive here; the drawing area answers them.
    return m_canvas.send(m.message, m.wParam, m.lParam);
}

} // namespace shapeeditor
