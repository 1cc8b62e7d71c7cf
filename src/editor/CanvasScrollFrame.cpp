#include "CanvasScrollFrame.h"

#include "CanvasMessages.h"

namespace editor {

CanvasScrollFrame::CanvasScrollFrame(int controlId)
    : UIWindowScrollShell(controlId, "UIWindowScrollShell")
{
}

ui::UIResult CanvasScrollFrame::onCreate(const ui::UIMessage& m)
{
    if (UIWindowScrollShell::onCreate(m) == -1)
        return -1;
    // Both bars from the start, so the view's first size is already its lasting one.
    setRanges(QSize(), QSize());
    return 0;
}

void CanvasScrollFrame::scrolled(QPoint position)
{
    ui::UIWindow* content = this->content();
    if (!content || !content->exists())
        return;
    const QPoint before = m_sent;
    m_sent = position;
    if (position.x() != before.x())
        content->send(kScrollHorizontal, 0, position.x());
    if (position.y() != before.y())
        content->send(kScrollVertical, 0, position.y());
}

} // namespace editor
