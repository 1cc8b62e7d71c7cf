/*
 * Fills the client area with the theme's parent background, then outlines it with the frame
 * colour, one pixel in at right and bottom.
 */
#include "PanelWindow.h"

#include "uikit/UITheme.h"

#include <QPainter>

namespace shell {

void PanelWindow::paint(ui::UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    const ui::UITheme& theme = ui::theme();
    painter.fillRect(clientRect(), theme.colour(ui::ThemeColour::DrawParentBack));
    painter.setPen(theme.colour(ui::ThemeColour::FormFrame));
    painter.drawRect(clientRect().adjusted(0, 0, -1, -1));
}

} // namespace shell
