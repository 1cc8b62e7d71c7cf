/*
 * Paints the bar in three steps: the background first, then the position text, but only when a
 * describe source is set, then the hint, when a hint source is set.
 */
#include "InfoBar.h"

#include "uikit/UITheme.h"

#include <QPainter>

#include <algorithm>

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
    QRect position = clientRect().adjusted(2, 0, -2, 0);
    // The position text gets at most kPositionWidth pixels, and the hint starts 12 pixels past its
    // right edge.
    position.setWidth(std::min(position.width(), kPositionWidth));
    painter.drawText(position, Qt::AlignVCenter | Qt::AlignLeft, m_describe());
    if (m_hint) {
        const QRect hint = clientRect().adjusted(position.right() + 12, 0, -2, 0);
        painter.drawText(hint, Qt::AlignVCenter | Qt::AlignLeft, m_hint());
    }
}

} // namespace shell
