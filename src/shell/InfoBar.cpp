#include "InfoBar.h"

#include "uikit/UITheme.h"

#include <QPainter>

namespace shell {

void InfoBar::paint(ui::UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    const ui::UITheme& theme = ui::theme();
    painter.fillRect(clientRect(), theme.colour(ui::ThemeColour::DrawParentBack));
    if (!m_describe)
        return;
    QFont font = ui::makeFont(ui::FontSpec{QStringLiteral("Small Fonts"), -9, 400});
    painter.setFont(font);
    painter.setPen(theme.colour(ui::ThemeColour::PanelText));
    painter.drawText(clientRect().adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     m_describe());
}

} // namespace shell
