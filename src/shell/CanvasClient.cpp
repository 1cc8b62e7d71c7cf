/*
 * Sends one operation to the canvas as a command message and returns its synchronous answer.
 */
#include "CanvasClient.h"

#include "editor/CanvasMessages.h"
#include "uikit/UIWindow.h"

namespace shell {

std::int32_t CanvasClient::send(int operation, std::int32_t argument) const
{
    return m_canvas.send(ui::WM_COMMAND, editor::canvasOperation(operation), argument);
}

} // namespace shell
