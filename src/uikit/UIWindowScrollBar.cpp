/*
 * Builds a skinned scroll bar out of three layers. A slider maps a position in the range 0 to
 * total minus page onto a thumb inside its track. A bar places that slider between two arrow spins
 * and turns arrow clicks into steps of a fixed line count. A shell keeps a vertical and a
 * horizontal bar beside a content window. Each layer reports position changes through notify, and
 * the layer above handles them in onCommand; the shell ends the chain by calling its virtual
 * scrolled(). The shell's layout() decides which bars show, sets their ranges and moves the
 * content, so it runs again on every size, extent or range change.
 */
#include "UIWindowScrollBar.h"

#include <QPainter>

#include <algorithm>

namespace ui {

UIWindowSlider::UIWindowSlider(int controlId, Orientation orientation)
    : UIControl(controlId, "UIWindowSlider"), m_orientation(orientation)
{
}

void UIWindowSlider::setRange(int total, int page)
{
    // Negative inputs become 0, so maximumPosition() never goes below 0.
    m_total = std::max(0, total);
    m_page = std::max(0, page);
    // The old position is clamped again because a smaller range can leave it past the new maximum:
    // total 100 and page 30 give a maximum of 70, so a position of 80 drops to 70.
    m_position = std::clamp(m_position, 0, maximumPosition());
    refresh();
}

void UIWindowSlider::setPosition(int position)
{
    // Unlike moveTo, this sends no report, so callers that set the position themselves are not
    // told about it again.
    m_position = std::clamp(position, 0, maximumPosition());
    refresh();
}

int UIWindowSlider::trackLength() const
{
    return m_orientation == Orientation::Vertical ? clientRect().height() : clientRect().width();
}

int UIWindowSlider::along(QPoint point) const
{
    return m_orientation == Orientation::Vertical ? point.y() : point.x();
}

std::pair<int, int> UIWindowSlider::thumb() const
{
    const int track = trackLength();
    // With nothing to scroll (no total, or a page that covers it all) the thumb fills the whole
    // track.
    if (m_total <= 0 || m_page >= m_total)
        return {0, track};
    // The thumb length is the page's share of the track, but at least scrollThumbMinimum and never
    // longer than the track. For example, a track of 200 pixels with page 50 of total 400 gives
    // 25, which is raised to the minimum if that is larger.
    const int length = std::min(
        track, std::max(metric::scrollThumbMinimum, int(std::int64_t(track) * m_page / m_total)));
    // The thumb start is the free room scaled by position / maximumPosition; the earlier return
    // guarantees page < total, so the divisor is positive. Track 200, length 25 and position 175
    // of 350 give a start of 87. The 64-bit product keeps large totals from overflowing.
    const int start = int(std::int64_t(track - length) * m_position / maximumPosition());
    return {start, length};
}

void UIWindowSlider::moveTo(int position)
{
    // Mouse paths go through here; the early return for an unchanged position keeps repeated drags
    // and pages from sending duplicate reports.
    position = std::clamp(position, 0, maximumPosition());
    if (position == m_position)
        return;
    m_position = position;
    refresh();
    notify(0, m_position);
}

void UIWindowSlider::pageTowards(int at)
{
    const auto [start, length] = thumb();
    // A press before the thumb pages back and one after it pages forward. A press inside the thumb
    // does nothing, which is how repeated paging stops once the thumb reaches the pointer. The
    // step is at least 1 even with a page of 0.
    if (at < start)
        moveTo(m_position - std::max(1, m_page));
    else if (at >= start + length)
        moveTo(m_position + std::max(1, m_page));
}

UIResult UIWindowSlider::onLButtonDown(const UIMessage& m)
{
    const int at = along(pointOf(m));
    const auto [start, length] = thumb();
    // Capturing makes moves and the release arrive even when the pointer leaves the slider.
    setCapture();
    stopHover();
    if (at >= start && at < start + length) {
        m_dragging = true;
        // The offset of the grab point within the thumb is kept so the thumb does not jump to put
        // its start under the pointer.
        m_grab = at - start;
        m_look = 3;
        refresh();
        return 0;
    }
    m_paging = true;
    m_pageTarget = at;
    // One page happens at once. The timer repeats it after a 300 ms delay, and onTimer then speeds
    // it up.
    pageTowards(at);
    setTimer(kPageTimer, 300);
    return 0;
}

UIResult UIWindowSlider::onMouseMove(const UIMessage& m)
{
    const int at = along(pointOf(m));
    if (m_dragging) {
        const int length = thumb().second;
        const int room = trackLength() - length;
        // The wanted thumb start is the pointer minus the grab offset, kept inside the free room.
        const int start = std::clamp(at - m_grab, 0, std::max(0, room));
        // The thumb start is turned back into a position by the inverse of thumb(): start 87 of
        // room 175 with maximum 350 gives 174. With no room the position is 0.
        moveTo(room > 0 ? int(std::int64_t(start) * maximumPosition() / room) : 0);
        return 0;
    }
    if (m_paging) {
        // While paging, a move only updates the target; the timer does the paging, so dragging
        // along the track steers which way it goes.
        m_pageTarget = at;
        return 0;
    }
    startHover();
    const auto [start, length] = thumb();
    // Look 2 when the pointer is over the thumb, 1 elsewhere; a repaint happens only when the look
    // changes.
    const int look = at >= start && at < start + length ? 2 : 1;
    if (look != m_look) {
        m_look = look;
        refresh();
    }
    return 0;
}

UIResult UIWindowSlider::onLButtonUp(const UIMessage&)
{
    // The release ends a drag or a repeated page alike, so both flags and the page timer are
    // cleared together.
    m_dragging = false;
    m_paging = false;
    killWindowTimer(kPageTimer);
    releaseCapture();
    m_look = 1;
    refresh();
    return 0;
}

UIResult UIWindowSlider::onTimer(const UIMessage& m)
{
    if (m.wParam == kPageTimer) {
        // A tick after the release just stops the timer.
        if (!m_paging) {
            killWindowTimer(kPageTimer);
            return 0;
        }
        // The first tick comes after the 300 ms delay and switches to a 50 ms repeat. The period
        // check keeps later ticks from setting the timer again.
        if (timerPeriod(kPageTimer) != 50)
            setTimer(kPageTimer, 50);
        pageTowards(m_pageTarget);
    } else if (m.wParam == kHoverTimer && !m_dragging && !cursorInside()) {
        stopHover();
        if (m_look != 1) {
            m_look = 1;
            refresh();
        }
    }
    return 0;
}

void UIWindowSlider::paint(UIPaintDC& dc)
{
    QPainter& p = *dc.painter();
    const QRect r = clientRect();
    const bool vertical = m_orientation == Orientation::Vertical;
    const char* axis = vertical ? "v" : "h";
    // Builds skin names from a piece, the axis letter and an optional suffix: "slider_mid", "v"
    // and "_2" give "slider_mid_v_2.bmp".
    auto slot = [&](const char* piece, const char* suffix = "") {
        return skinSlot(QStringLiteral("%1_%2%3.bmp")
                            .arg(QLatin1String(piece), QLatin1String(axis), QLatin1String(suffix))
                            .toLatin1());
    };
    // Track: end pieces at their size, the middle stretched between them.
    const int first = slot(vertical ? "slider_back_top" : "slider_back_left");
    const int middle = slot("slider_back_mid");
    const int last = slot(vertical ? "slider_back_bottom" : "slider_back_right");
    if (vertical) {
        drawSkin(p, first, 0, 0, r.width(), -1);
        drawSkin(p, middle, 0, skinHeight(first), r.width(),
                 r.height() - skinHeight(first) - skinHeight(last));
        drawSkin(p, last, 0, r.height() - skinHeight(last), r.width(), -1);
    } else {
        drawSkin(p, first, 0, 0, -1, r.height());
        drawSkin(p, middle, skinWidth(first), 0, r.width() - skinWidth(first) - skinWidth(last),
                 r.height());
        drawSkin(p, last, r.width() - skinWidth(last), 0, -1, r.height());
    }
    // The track is always drawn; the thumb only when there is something to scroll and the control
    // is enabled.
    if (m_total <= m_page || !isEnabled())
        return;
    const auto [start, length] = thumb();
    const QByteArray state = QByteArray::number(m_look);
    // The current look, 1, 2 or 3, picks the thumb images for the normal, hovered or pressed
    // state.
    const QByteArray suffix = "_" + state;
    const int a = slot(vertical ? "slider_top" : "slider_left", suffix.constData());
    const int b = slot("slider_mid", suffix.constData());
    const int c = slot(vertical ? "slider_bottom" : "slider_right", suffix.constData());
    const int lines = skinSlot(vertical ? "slider_lines_v.bmp" : "slider_lines_h.bmp");
    if (vertical) {
        drawSkin(p, a, 0, start, r.width(), -1);
        drawSkin(p, b, 0, start + skinHeight(a), r.width(), length - skinHeight(a) - skinHeight(c));
        drawSkin(p, c, 0, start + length - skinHeight(c), r.width(), -1);
        // The grip lines are drawn centred on the thumb, and only when the thumb is more than 8
        // pixels longer than the grip image.
        if (length > skinHeight(lines) + 8)
            drawSkin(p, lines, (r.width() - skinWidth(lines)) / 2,
                     start + (length - skinHeight(lines)) / 2);
    } else {
        drawSkin(p, a, start, 0, -1, r.height());
        drawSkin(p, b, start + skinWidth(a), 0, length - skinWidth(a) - skinWidth(c), r.height());
        drawSkin(p, c, start + length - skinWidth(c), 0, -1, r.height());
        if (length > skinWidth(lines) + 8)
            drawSkin(p, lines, start + (length - skinWidth(lines)) / 2,
                     (r.height() - skinHeight(lines)) / 2);
    }
}

// The line count is at least 1, so each arrow click asks for a step. The children are only
// allocated here; their windows are made in onCreate.
UIWindowScrollBar::UIWindowScrollBar(int controlId, Orientation orientation, int lineCount)
    : UIControl(controlId, "UIWindowScrollBar", CS_SAVEBITS), m_orientation(orientation),
      m_lineCount(std::max(1, lineCount)),
      m_slider(std::make_unique<UIWindowSlider>(kSliderId, orientation)),
      m_back(std::make_unique<UIWindowSpin>(
          kBackId,
          orientation == Orientation::Vertical ? SpinOrientation::Vertical
                                               : SpinOrientation::Horizontal,
          0, UIWindowSpin::arrowSlots(orientation == Orientation::Vertical ? "up" : "left"))),
      m_forward(std::make_unique<UIWindowSpin>(
          kForwardId,
          orientation == Orientation::Vertical ? SpinOrientation::Vertical
                                               : SpinOrientation::Horizontal,
          0, UIWindowSpin::arrowSlots(orientation == Orientation::Vertical ? "down" : "right")))
{
}

UIWindowScrollBar::~UIWindowScrollBar() = default;

UIResult UIWindowScrollBar::onCreate(const UIMessage&)
{
    // The && chain stops at the first child that fails, and returning -1 makes the bar's own
    // creation fail.
    const bool ok = m_slider->create(this, QString()) && m_back->create(this, QString()) &&
                    m_forward->create(this, QString());
    return ok ? 0 : -1;
}

UIResult UIWindowScrollBar::onSize(const UIMessage&)
{
    const QRect r = clientRect();
    if (m_orientation == Orientation::Vertical) {
        // Each arrow is capped at half the length so both arrows always fit. A 30-pixel-tall bar
        // gets arrows of at most 15 pixels, and the slider gets what is left, never a negative
        // size.
        const int arrow = std::min(metric::scrollArrowHeight, r.height() / 2);
        m_back->moveWindow(0, 0, r.width(), arrow);
        m_forward->moveWindow(0, r.height() - arrow, r.width(), arrow);
        m_slider->moveWindow(0, arrow, r.width(), std::max(0, r.height() - 2 * arrow));
    } else {
        const int arrow = std::min(metric::scrollArrowWidth, r.width() / 2);
        m_back->moveWindow(0, 0, arrow, r.height());
        m_forward->moveWindow(r.width() - arrow, 0, arrow, r.height());
        m_slider->moveWindow(arrow, 0, std::max(0, r.width() - 2 * arrow), r.height());
    }
    return 0;
}

UIResult UIWindowScrollBar::onCommand(const UIMessage& m)
{
    const int id = loWord(m.wParam);
    if (id == kSliderId) {
        // A slider report already carries its position in lParam and is passed on as is.
        notify(0, m.lParam);
    } else if (id == kBackId || id == kForwardId) {
        const int before = m_slider->position();
        // setPosition clamps and sends no report, so the bar reports itself, and only when the
        // step really moved: pressing back at position 0 sends nothing.
        m_slider->setPosition(before + (id == kBackId ? -m_lineCount : m_lineCount));
        if (m_slider->position() != before)
            notify(0, m_slider->position());
    }
    return 0;
}

// Both bars step kWheelStep pixels per arrow click.
UIWindowScrollShell::UIWindowScrollShell(int controlId, const char* className)
    : UIControl(controlId, className), m_vertical(std::make_unique<UIWindowScrollBar>(
                                           kVerticalId, Orientation::Vertical, kWheelStep)),
      m_horizontal(
          std::make_unique<UIWindowScrollBar>(kHorizontalId, Orientation::Horizontal, kWheelStep))
{
}

UIWindowScrollShell::~UIWindowScrollShell() = default;

UIResult UIWindowScrollShell::onCreate(const UIMessage&)
{
    return m_vertical->create(this, QString()) && m_horizontal->create(this, QString()) ? 0 : -1;
}

void UIWindowScrollShell::setContent(UIWindow* content)
{
    // layout() returns early until the shell's window exists, so content set before creation is
    // placed on the first size.
    m_content = content;
    layout();
}

void UIWindowScrollShell::setExtent(QSize total)
{
    m_extent = total;
    layout();
}

void UIWindowScrollShell::setRanges(QSize total, QSize page)
{
    // After this call both bars stay shown and use these ranges; no method here sets the flag
    // back.
    m_explicitRanges = true;
    m_rangeTotal = total;
    m_rangePage = page;
    layout();
}

std::pair<bool, bool> UIWindowScrollShell::barsNeeded() const
{
    if (m_explicitRanges)
        return {true, true};
    const QSize area = clientRect().size();
    // The vertical bar is decided first, against the full height.
    bool vertical = m_extent.height() > area.height();
    // The width test leaves room for a vertical bar only if one is already needed.
    bool horizontal =
        m_extent.width() > area.width() - (vertical ? metric::verticalScrollBarWidth : 0);
    // A horizontal bar takes height, which can make the vertical one necessary after all.
    if (!vertical && horizontal)
        vertical = m_extent.height() > area.height() - metric::horizontalScrollBarHeight;
    // For example, a 300x200 area with a 310x190 extent needs no vertical bar at first. The
    // horizontal one is needed, and then the vertical one is too whenever
    // horizontalScrollBarHeight is more than 10.
    return {vertical, horizontal};
}

QRect UIWindowScrollShell::contentRect() const
{
    const auto [vertical, horizontal] = barsNeeded();
    QRect r = clientRect();
    if (vertical)
        r.setRight(r.right() - metric::verticalScrollBarWidth);
    if (horizontal)
        r.setBottom(r.bottom() - metric::horizontalScrollBarHeight);
    return r;
}

void UIWindowScrollShell::layout()
{
    // Before the window exists there is no client rectangle to lay out against.
    if (!exists())
        return;
    const auto [vertical, horizontal] = barsNeeded();
    const QRect content = contentRect();
    if (m_explicitRanges) {
        m_vertical->setRange(m_rangeTotal.height(), m_rangePage.height());
        m_horizontal->setRange(m_rangeTotal.width(), m_rangePage.width());
    } else {
        // Without explicit ranges, each bar's total is the content extent and its page is the
        // visible size in pixels. setRange then clamps the position, so a shrinking extent pulls
        // the view back.
        m_vertical->setRange(m_extent.height(), content.height());
        m_horizontal->setRange(m_extent.width(), content.width());
    }
    if (vertical)
        m_vertical->moveWindow(content.right() + 1, 0, metric::verticalScrollBarWidth,
                               content.height());
    else
        m_vertical->moveWindow(-100, -100, metric::verticalScrollBarWidth, content.height());
    if (horizontal)
        m_horizontal->moveWindow(0, content.bottom() + 1, content.width(),
                                 metric::horizontalScrollBarHeight);
    else
        m_horizontal->moveWindow(-100, -100, content.width(), metric::horizontalScrollBarHeight);
    // The content is only moved once its window exists, because the caller creates it.
    if (m_content && m_content->exists())
        m_content->moveWindow(content.x(), content.y(), content.width(), content.height());
    // Called on every layout because setRange may have clamped either position.
    scrolled(scrollPosition());
}

QPoint UIWindowScrollShell::scrollPosition() const
{
    // x comes from the horizontal bar and y from the vertical one.
    return {m_horizontal->position(), m_vertical->position()};
}

void UIWindowScrollShell::setScrollPosition(QPoint position)
{
    m_horizontal->setPosition(position.x());
    m_vertical->setPosition(position.y());
    // The positions are read back after clamping, and scrolled runs even when nothing moved.
    scrolled(scrollPosition());
}

UIResult UIWindowScrollShell::onSize(const UIMessage&)
{
    layout();
    return 0;
}

UIResult UIWindowScrollShell::onCommand(const UIMessage& m)
{
    const int id = loWord(m.wParam);
    // For bar reports, both positions are read back instead of the lParam, so the view always gets
    // an x and a y together.
    if (id == kVerticalId || id == kHorizontalId)
        scrolled(scrollPosition());
    else if (UIWindow* target = notifyTarget()) // the content's reports go on up
        return sendTo(target, m);
    return 0;
}

UIResult UIWindowScrollShell::onMouseWheel(const UIMessage& m)
{
    // The wheel delta is the signed high word; the low word holds key flags, and Shift routes the
    // wheel to the horizontal bar.
    const auto delta = std::int16_t(hiWord(m.wParam));
    UIWindowScrollBar& bar = (loWord(m.wParam) & MK_SHIFT) ? *m_horizontal : *m_vertical;
    // With no bar to scroll, the default procedure passes the wheel on, so an outer scrolled page
    // can take it.
    if (!bar.needed() || delta == 0)
        return defaultProc(m);
    const int before = bar.position();
    // A positive delta scrolls back. Each notch moves three steps, 48 pixels, and scrolled runs
    // only if the clamped position changed.
    bar.setPosition(before + (delta > 0 ? -3 : 3) * kWheelStep);
    if (bar.position() != before)
        scrolled(scrollPosition());
    return 0;
}

// Does nothing here; a derived shell overrides it to move its view.
void UIWindowScrollShell::scrolled(QPoint) {}

} // namespace ui
