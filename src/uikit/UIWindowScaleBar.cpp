/*
 * A skinned horizontal slider, plus a composite that pairs it with a number box. UIWindowScaleBar
 * stores its value as an offset from the minimum. It maps that offset linearly to a thumb position
 * across the width left after the thumb, and presses, drags and hover set m_look, which picks the
 * thumb image. UIWindowScaleBarPlus creates both children and lays the box at the right. It
 * forwards the bar's notifications to its own parent and applies typed values from a one-second
 * timer.
 */
#include "UIWindowScaleBar.h"

#include "UIEdit.h"

#include <platform/IniFile.h>

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace ui {

namespace {

// Skin slot numbers for the track pieces, and for the thumb in its three looks plus disabled.
struct ScaleSlots {
    int mid = skinSlot("scale_mid.bmp");
    int left = skinSlot("scale_left.bmp");
    int right = skinSlot("scale_right.bmp");
    int midWhite = skinSlot("scale_mid_white.bmp");
    int leftWhite = skinSlot("scale_left_white.bmp");
    int rightWhite = skinSlot("scale_right_white.bmp");
    int thumb[3] = {skinSlot("scale_slider.bmp"), skinSlot("scale_slider_mouse_on.bmp"),
                    skinSlot("scale_slider_mouse_down.bmp")};
    int thumbDisabled = skinSlot("scale_slider_disable.bmp");
};

const ScaleSlots& scaleSlots()
{
    // The table is built on first use and shared by every bar.
    static const ScaleSlots table;
    return table;
}

} // namespace

UIWindowScaleBar::UIWindowScaleBar(int controlId, int minimum, int maximum)
    : UIControl(controlId, "UIWindowScaleBar"), m_minimum(minimum), m_maximum(maximum)
{
    setBackgroundMode(true);
}

int UIWindowScaleBar::travel() const
{
    // The thumb's left edge moves from 0 up to this value.
    return clientRect().width() - metric::scaleThumbWidth;
}

int UIWindowScaleBar::thumbLeft() const
{
    const int divisor = range() == 0 ? 1 : range();
    // The 64-bit product keeps large ranges from overflowing, and a zero range pins the thumb at
    // 0. With range 100 and travel 200, position 25 gives 50.
    return int(std::int64_t(m_position) * travel() / divisor);
}

int UIWindowScaleBar::positionForThumb(int thumbX) const
{
    const int divisor = travel() == 0 ? 1 : travel();
    // This is the inverse mapping, truncated: thumb 51 with travel 200 and range 100 gives 25.
    return int(std::int64_t(thumbX) * range() / divisor);
}

void UIWindowScaleBar::setValue(int value)
{
    // A maximum below the minimum pins the value at the minimum.
    m_position = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum)) - m_minimum;
    refresh();
}

void UIWindowScaleBar::moveThumbTo(int thumbX)
{
    // The thumb stays inside the track and the position inside the range, even when the bar is
    // narrower than the thumb.
    thumbX = std::clamp(thumbX, 0, std::max(0, travel()));
    m_position = std::clamp(positionForThumb(thumbX), 0, std::max(0, range()));
    refresh();
}

UIResult UIWindowScaleBar::onLButtonDown(const UIMessage& m)
{
    // A second press during a drag is ignored.
    if (m_dragging)
        return 0;
    const QPoint point = pointOf(m);
    const int left = thumbLeft();
    const bool onThumb = point.x() >= left && point.x() < left + metric::scaleThumbWidth;
    // Presses off the thumb do nothing unless press-anywhere is on, which is the default.
    if (!onThumb && !m_pressAnywhere)
        return 0;
    setFocus();
    stopHover();
    m_look = 2;
    // The start notice waits until the thumb first moves, so a press that does not move reports
    // nothing.
    m_changeStartPending = true;
    m_dragging = true;
    // Capture keeps moves and the release coming after the cursor leaves the bar.
    setCapture();
    if (onThumb) {
        // This keeps the grabbed point of the thumb under the cursor while dragging.
        m_grabOffset = point.x() - left;
        m_lastReported = m_position;
        refresh();
        return 0;
    }
    const int before = value();
    // Off the thumb, the thumb is centred under the cursor, and the jump is reported at once, with
    // the earlier value first.
    m_grabOffset = metric::scaleThumbWidth / 2;
    moveThumbTo(point.x() - m_grabOffset);
    notify(kScaleChangeStarts, before);
    m_changeStartPending = false;
    notify(kScaleValueChanged, value());
    m_lastReported = m_position;
    return 0;
}

UIResult UIWindowScaleBar::onMouseMove(const UIMessage& m)
{
    const QPoint point = pointOf(m);
    if (m_dragging) {
        moveThumbTo(point.x() - m_grabOffset);
        // Only real changes are reported; moves within one position step send nothing.
        if (m_position != m_lastReported) {
            if (m_changeStartPending) {
                // m_lastReported still holds the position from before the drag, so this is the
                // starting value.
                notify(kScaleChangeStarts, m_minimum + m_lastReported);
                m_changeStartPending = false;
            }
            notify(kScaleValueChanged, value());
            m_lastReported = m_position;
        }
        return 0;
    }
    startHover();
    const int left = thumbLeft();
    // The look is 1 when the cursor is over the thumb and 0 elsewhere on the bar.
    const int look = point.x() >= left && point.x() < left + metric::scaleThumbWidth ? 1 : 0;
    if (look != m_look) {
        m_look = look;
        refresh();
    }
    return 0;
}

UIResult UIWindowScaleBar::onLButtonUp(const UIMessage&)
{
    if (!m_dragging)
        return 0;
    m_look = 0;
    m_dragging = false;
    releaseCapture();
    refresh();
    // No notice is sent on release.
    m_changeStartPending = false;
    return 0;
}

UIResult UIWindowScaleBar::onTimer(const UIMessage& m)
{
    // During a drag the pressed look stays, even with the cursor outside.
    if (m.wParam != kHoverTimer || m_dragging)
        return 0;
    if (!cursorInside()) {
        stopHover();
        if (m_look != 0) {
            m_look = 0;
            refresh();
        }
    }
    return 0;
}

void UIWindowScaleBar::paint(UIPaintDC& dc)
{
    QPainter& p = *dc.painter();
    const ScaleSlots& s = scaleSlots();
    const int width = clientRect().width();
    const int height = clientRect().height();
    const int mid = m_whiteTrack ? s.midWhite : s.mid;
    const int tile = skinWidth(mid);
    // A zero-width tile would stop the loop from advancing, so the track is skipped.
    if (tile > 0) {
        const int top = (height - skinHeight(mid)) / 2;
        // Middle tiles run from x 3 up to one tile short of the right edge; the end caps are then
        // drawn over both ends.
        for (int x = 3; x < width - tile; x += tile)
            drawSkin(p, mid, x, top);
        const int left = m_whiteTrack ? s.leftWhite : s.left;
        const int right = m_whiteTrack ? s.rightWhite : s.right;
        drawSkin(p, left, 0, (height - skinHeight(left)) / 2);
        drawSkin(p, right, width - skinWidth(right), (height - skinHeight(right)) / 2);
    }
    // m_look is clamped so it always indexes one of the three thumb images.
    const int thumb = isEnabled() ? s.thumb[std::clamp(m_look, 0, 2)] : s.thumbDisabled;
    drawSkin(p, thumb, thumbLeft(), (height - skinHeight(thumb)) / 2);
}

UIWindowScaleBarPlus::UIWindowScaleBarPlus(int controlId, int minimum, int maximum,
                                           ColourRef boxBack, ColourRef boxText)
    : UIControl(controlId, "UIWindowScaleBarPlus"),
      m_bar(std::make_unique<UIWindowScaleBar>(kBarId, minimum, maximum)),
      m_box(std::make_unique<UIEdit>(kBoxId, 0, 128, boxBack, boxText,
                                     FontSpec{QStringLiteral("Small Fonts"), -9, 400}))
{
    setBackgroundMode(true);
}

UIWindowScaleBarPlus::~UIWindowScaleBarPlus() = default;

UIResult UIWindowScaleBarPlus::onCreate(const UIMessage&)
{
    // Either child failing aborts creation.
    if (!m_bar->create(this, QString()) || !m_box->create(this, QString()))
        return -1;
    showValue();
    return 0;
}

UIResult UIWindowScaleBarPlus::onSize(const UIMessage&)
{
    const QRect client = clientRect();
    const QFontMetrics metrics(m_box->editFont());
    // Wide enough for the longest value of the range, minus sign included.
    const int widest = std::max(metrics.horizontalAdvance(QString::number(m_bar->minimum())),
                                metrics.horizontalAdvance(QString::number(m_bar->maximum())));
    // The box is at least 25 pixels wide, otherwise the text width plus 8, so a widest value of 20
    // gives 28.
    const int boxWidth = std::max(25, widest + 8);
    // The bar takes the rest, less a 5-pixel gap; the box is centred vertically and is the font's
    // height plus 6.
    m_bar->moveWindow(0, 0, std::max(0, client.width() - boxWidth - 5), client.height());
    const int boxHeight = metrics.height() + 6;
    m_box->moveWindow(client.width() - boxWidth, (client.height() - boxHeight) / 2, boxWidth,
                      boxHeight);
    return 0;
}

UIResult UIWindowScaleBarPlus::onCommand(const UIMessage& m)
{
    const int id = loWord(m.wParam);
    const std::uint32_t code = hiWord(m.wParam);
    // The bar's notices are passed on with the same code and value, after the box shows the new
    // value.
    if (id == kBarId && (code == kScaleValueChanged || code == kScaleChangeStarts)) {
        showValue();
        notify(code, m.lParam);
    } else if (id == kBoxId && code == kEditChange && !m_updatingBox) {
        setTimer(kApplyTimer, 1000);
    }
    return 0;
}

UIResult UIWindowScaleBarPlus::onTimer(const UIMessage& m)
{
    if (m.wParam != kApplyTimer)
        return 0;
    // The timer is one-shot, so it is stopped before the value is applied.
    killWindowTimer(kApplyTimer);
    // Typed values outside the range are clamped.
    const int wanted =
        std::clamp(platform::parseDecimal(m_box->text()), m_bar->minimum(), m_bar->maximum());
    const int old = m_bar->value();
    // Notices go out only when the value actually changes, in the same start-then-change order as
    // a drag.
    if (wanted != old) {
        notify(kScaleChangeStarts, old);
        m_bar->setValue(wanted);
        notify(kScaleValueChanged, m_bar->value());
    }
    // The box is always rewritten, so clamped or unreadable input is replaced by the applied
    // value.
    showValue();
    return 0;
}

void UIWindowScaleBarPlus::setValue(int value)
{
    // No notification is sent, unlike when a value is typed into the box.
    m_bar->setValue(value);
    showValue();
}

void UIWindowScaleBarPlus::showValue()
{
    // The flag marks this text change as the control's own, so onCommand does not arm the apply
    // timer.
    m_updatingBox = true;
    m_box->setText(QString::number(m_bar->value()));
    m_updatingBox = false;
}

} // namespace ui
