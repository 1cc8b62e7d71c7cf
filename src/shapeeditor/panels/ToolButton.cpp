/*
 * A command-panel button that paints itself from three skin pieces, an optional icon and a
 * caption. paint maps the base button's look and the checked flag to a skin state number and picks
 * the left, middle and right bitmaps for that state. The middle piece is stretched between the two
 * fixed ends, then the icon and the caption are drawn, greyed when the button is disabled.
 */
#include "ToolButton.h"

#include "uikit/UIPaintDC.h"

#include <QPainter>

namespace shapeeditor {

ToolButton::ToolButton(int controlId, int stringNumber, QString iconFile)
    : ui::UIWindowButton(controlId, ui::ButtonText{{}, stringNumber}, std::move(iconFile),
                         ui::FontSpec{QStringLiteral("MS Sans Serif"), -11, 400})
{
}

void ToolButton::paint(ui::UIPaintDC& dc)
{
    // The button skin's states: 1 normal, 2 mouse over, 3 pressed, 4 disabled. The chosen tool
    // keeps the pressed picture whatever the pointer does.
    const ui::ButtonLook current = look();
    const bool enabled = current != ui::ButtonLook::Disabled;
    const int state = !enabled                                         ? 4
                      : chosen() || current == ui::ButtonLook::Pressed ? 3
                      : current == ui::ButtonLook::MouseOver           ? 2
                                                                       : 1;
    // The slot name joins the piece and the state: "bt_mid" in state 3 gives "bt_mid_3.bmp".
    auto slot = [state](const char* piece) {
        return ui::skinSlot(
            QStringLiteral("%1_%2.bmp").arg(QLatin1String(piece)).arg(state).toLatin1());
    };
    QPainter& p = *dc.painter();
    const QRect r = clientRect();
    const int left = slot("bt_left"), mid = slot("bt_mid"), right = slot("bt_right");
    // The right cap sits flush with the right edge; the middle piece fills from x 6 up to it, and
    // only when that piece has width and there is room.
    const int rightX = r.width() - ui::skinWidth(right);
    ui::drawSkin(p, left, 0, 0, -1, r.height());
    if (ui::skinWidth(mid) > 0 && rightX > 6)
        ui::drawSkin(p, mid, 6, 0, rightX - 6, r.height());
    ui::drawSkin(p, right, rightX, 0, -1, r.height());

    // The caption starts 6 pixels in, or 6 pixels after an icon (a 16-wide icon puts it at x 28),
    // and 4 pixels are kept free on the right.
    int textLeft = 6;
    if (hasIcon()) {
        icon().draw(p, enabled, 6, (r.height() - icon().height()) / 2);
        textLeft = 6 + icon().width() + 6;
    }
    dc.selectFont(buttonFont());
    dc.setBackgroundMode(ui::BackgroundMode::Transparent);
    dc.setTextColour(ui::theme().colourRef(enabled ? ui::ThemeColour::ButtonText
                                                   : ui::ThemeColour::ButtonTextDisable));
    dc.drawText(text(), QRect(textLeft, 0, std::max(0, r.width() - textLeft - 4), r.height()),
                ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_END_ELLIPSIS);
}

} // namespace shapeeditor
