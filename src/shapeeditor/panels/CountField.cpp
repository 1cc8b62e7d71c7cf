/*
 * A bounded whole-number control made of an edit box and two spin arrows, which onCreate creates
 * as children. The value is clamped at construction and in setValue. The arrows step it by one
 * through setValue, and typed text is parsed on every edit change. m_showing marks text written by
 * showValue, so onCommand ignores the change notice that this text causes. The parent hears
 * kValueChanged from the arrows, from typing, and from setValue with Notify::Yes.
 */
#include "CountField.h"

#include "uikit/UIEdit.h"
#include "uikit/UIWindowButton.h"

#include <algorithm>

namespace shapeeditor {

CountField::CountField(int controlId, int minimum, int maximum, int value)
    : ui::UIControl(controlId, "CountField"), m_minimum(minimum), m_maximum(maximum),
      m_value(std::clamp(value, minimum, maximum)),
      m_box(std::make_unique<ui::UIEdit>(kBoxId, 0, 3)),
      m_up(std::make_unique<ui::UIWindowSpin>(kUpId, ui::SpinOrientation::Vertical, 0,
                                              ui::UIWindowSpin::arrowSlots("up"))),
      m_down(std::make_unique<ui::UIWindowSpin>(kDownId, ui::SpinOrientation::Vertical, 0,
                                                ui::UIWindowSpin::arrowSlots("down")))
{
}

CountField::~CountField() = default;

ui::UIResult CountField::onCreate(const ui::UIMessage&)
{
    if (!m_box->create(this, QString()) || !m_up->create(this, QString()) ||
        !m_down->create(this, QString()))
        return -1;
    showValue();
    return 0;
}

ui::UIResult CountField::onSize(const ui::UIMessage&)
{
    const QRect client = clientRect();
    const int arrows = ui::metric::scrollArrowWidth;
    const int half = client.height() / 2;
    // The box leaves one pixel between itself and the arrow column.
    m_box->moveWindow(0, 0, std::max(0, client.width() - arrows - 1), client.height());
    m_up->moveWindow(client.width() - arrows, 0, arrows, half);
    // The up arrow gets the top half and the down arrow the rest, so an odd height gives the extra
    // pixel to down: a height of 21 gives 10 and 11.
    m_down->moveWindow(client.width() - arrows, half, arrows, client.height() - half);
    return 0;
}

void CountField::setValue(int value, Notify notifyParent)
{
    const int clamped = std::clamp(value, m_minimum, m_maximum);
    const bool changed = clamped != m_value;
    m_value = clamped;
    showValue();
    if (changed && notifyParent == Notify::Yes)
        notify(kValueChanged, m_value);
}

void CountField::showValue()
{
    // Before onCreate the box has no window; onCreate calls this again once it does.
    if (!m_box->exists())
        return;
    m_showing = true;
    m_box->setText(QString::number(m_value));
    m_showing = false;
}

ui::UIResult CountField::onCommand(const ui::UIMessage& m)
{
    const int id = ui::loWord(m.wParam);
    if (id == kUpId || id == kDownId) {
        // At a limit the clamp keeps the value unchanged, so no notification goes out.
        setValue(m_value + (id == kUpId ? 1 : -1), Notify::Yes);
        return 0;
    }
    if (id == kBoxId && ui::hiWord(m.wParam) == ui::kEditChange && !m_showing) {
        // Typing applies a number in range at once; anything else waits for more typing.
        bool ok = false;
        const int typed = m_box->text().trimmed().toInt(&ok);
        // Text that is out of range or not a number leaves the value as it is and the box as
        // typed, so the user can keep typing. With a range of 3 to 12, typing "1" waits and "12"
        // then applies.
        if (ok && typed >= m_minimum && typed <= m_maximum && typed != m_value) {
            m_value = typed;
            notify(kValueChanged, m_value);
        }
    }
    return 0;
}

} // namespace shapeeditor
