/*
 * Implements the skinned button family: the base class handles press, mouse capture, hover, repeat
 * timing and click dispatch, while each derived class changes only its painting or what a
 * completed click does. A press marks the button pressed and captures the mouse, moves switch the
 * look between Pressed and PressedOutside, and a release inside calls clicked(). Repeat buttons
 * also notify on each timer tick while the look is Pressed. Painting maps the look to skin state
 * numbers 1 to 4 and draws pieces whose file names carry that number.
 */
#include "UIWindowButton.h"

#include "UITheme.h"

#include <platform/StringTable.h>

#include <QFontMetrics>
#include <QPainter>

namespace ui {

namespace {

// Builds the skin name "<piece>_<state>.bmp" and returns its slot; for example ("bt_left", 3)
// looks up "bt_left_3.bmp".
int pieceSlot(const char* piece, int state)
{
    return skinSlot(QStringLiteral("%1_%2.bmp").arg(QLatin1String(piece)).arg(state).toLatin1());
}

} // namespace

UIWindowButton::UIWindowButton(int controlId, ButtonText text, QString iconFile, FontSpec font,
                               ButtonKind kind)
    : UIWindowButton(controlId, "UIWindowButton", 0, std::move(text), std::move(iconFile),
                     std::move(font), kind)
{
}

// The public constructor forwards here with class name "UIWindowButton" and class style 0; the
// label starts as the given text, cut to 1023 characters.
UIWindowButton::UIWindowButton(int controlId, const char* className, std::uint32_t classStyle,
                               ButtonText text, QString iconFile, FontSpec font, ButtonKind kind)
    : UIControl(controlId, className, classStyle), m_kind(kind), m_source(std::move(text)),
      m_font(makeFont(font)), m_iconFile(std::move(iconFile))
{
    setBackgroundMode(true);
    m_label = m_source.text.left(1023);
}

UIResult UIWindowButton::onCreate(const UIMessage&)
{
    // A nonzero string number replaces the constructor's text, loaded only once the window exists
    // and cut to the same 1023 characters as setText.
    if (m_source.stringNumber)
        m_label = StringTable::instance().text(m_source.stringNumber).left(1023);
    // m_hasIcon records whether creating the icon succeeded; painting draws the icon only when it
    // is set.
    if (!m_iconFile.isEmpty())
        m_hasIcon = m_icon.create(m_iconFile);
    return 0;
}

void UIWindowButton::setText(const QString& text)
{
    m_label = text.left(1023);
    refresh();
}

void UIWindowButton::setChecked(bool checked)
{
    m_checked = checked;
    refresh();
}

ButtonLook UIWindowButton::look() const
{
    // A disabled window reports Disabled whatever m_look holds, so m_look still has the look to
    // show once it is enabled again.
    return isEnabled() ? m_look : ButtonLook::Disabled;
}

void UIWindowButton::setLook(ButtonLook look)
{
    // Equal looks return early, so the many mouse moves over a hovered button cause no repaint.
    if (look == m_look)
        return;
    m_look = look;
    refresh();
}

UIResult UIWindowButton::onLButtonDown(const UIMessage&)
{
    if (m_takesFocus)
        setFocus();
    // Hover stops here so the hover timer cannot reset the look to Normal in the middle of a
    // press.
    stopHover();
    m_pressed = true;
    // Set directly instead of through setLook so the single refresh below covers it.
    m_look = ButtonLook::Pressed;
    setCapture();
    // Only Repeat buttons start the timer; the stage goes back to 0 so clicked() can tell a quick
    // click from a held one.
    if (m_kind != ButtonKind::Push && m_kind != ButtonKind::Toggle) {
        m_repeatStage = 0;
        setTimer(kRepeatTimer, 50);
    }
    refresh();
    return 0;
}

UIResult UIWindowButton::onMouseMove(const UIMessage& m)
{
    // With the mouse captured, the look follows whether the pointer is over the button;
    // PressedOutside stops repeat ticks from notifying without ending the press.
    if (m_pressed) {
        setLook(clientRect().contains(pointOf(m)) ? ButtonLook::Pressed
                                                  : ButtonLook::PressedOutside);
        return 0;
    }
    startHover();
    setLook(ButtonLook::MouseOver);
    return 0;
}

UIResult UIWindowButton::onLButtonUp(const UIMessage& m)
{
    // A release with no press on this button, such as a drag that started elsewhere, does nothing.
    if (!m_pressed)
        return 0;
    m_pressed = false;
    killWindowTimer(kRepeatTimer);
    // The point is tested before capture is released; a release outside the client area cancels
    // the click.
    const bool inside = clientRect().contains(pointOf(m));
    m_look = ButtonLook::Normal;
    releaseCapture();
    refresh();
    // clicked() runs after the look and capture are reset, so a derived clicked() sees the button
    // at rest.
    if (inside)
        clicked();
    return 0;
}

void UIWindowButton::clicked()
{
    // A toggle flips its state and reports the new one: 1 when checked, 0 when not.
    if (m_kind == ButtonKind::Toggle) {
        m_checked = !m_checked;
        refresh();
        notify(0, m_checked ? 1 : 0);
    } else if (m_kind == ButtonKind::Push) {
        notify(0, 0);
    } else if (m_repeatStage == 0) {
        // Released before the first repeat: a quick click still steps once.
        notify(0, 0);
    }
}

UIResult UIWindowButton::onTimer(const UIMessage& m)
{
    if (m.wParam == kRepeatTimer) {
        // A tick can still arrive after the release; the timer is killed instead of stepping.
        if (!m_pressed) {
            killWindowTimer(kRepeatTimer);
            return 0;
        }
        // The first tick comes after 50 ms, the second after a 500 ms pause, then every 50.
        ++m_repeatStage;
        // setTimer is called only at stages 1 and 2; from stage 3 on, the 50 ms timer set at stage
        // 2 keeps firing unchanged.
        if (m_repeatStage <= 2)
            setTimer(kRepeatTimer, m_repeatStage == 1 ? 500 : 50);
        if (m_look == ButtonLook::Pressed)
            notify(0, 0);
        return 0;
    }
    // Ends hover when the cursor has left without a move message reaching the button.
    if (m.wParam == kHoverTimer && !m_pressed && !cursorInside()) {
        stopHover();
        setLook(ButtonLook::Normal);
    }
    return 0;
}

void UIWindowButton::paint(UIPaintDC& dc)
{
    QPainter& p = *dc.painter();
    const UITheme& t = theme();
    const ButtonLook current = look();
    // Disabled maps to 4, Normal to 1 and Pressed to 3; MouseOver and PressedOutside both map to
    // 2, so a press dragged outside shows the hover picture.
    const int state = current == ButtonLook::Disabled  ? 4
                      : current == ButtonLook::Normal  ? 1
                      : current == ButtonLook::Pressed ? 3
                                                       : 2;
    const QRect r = clientRect();
    const int left = pieceSlot("bt_left", state);
    const int mid = pieceSlot("bt_mid", state);
    const int right = pieceSlot("bt_right", state);
    // The left piece sits at x 0 and the right piece ends at the right edge. For example, width 80
    // with a 6-wide right piece gives rightX 74, and the middle stretches from 6 to 74. The middle
    // is skipped when it has no width or rightX is 6 or less.
    const int rightX = r.width() - skinWidth(right);
    drawSkin(p, left, 0, 0, -1, r.height());
    if (skinWidth(mid) > 0 && rightX > 6)
        drawSkin(p, mid, 6, 0, rightX - 6, r.height());
    drawSkin(p, right, rightX, 0, -1, r.height());

    const bool enabled = current != ButtonLook::Disabled;
    // With no label the icon is centred; width 40 and a 16-wide icon give x 12.
    if (m_label.isEmpty()) {
        if (m_hasIcon)
            m_icon.draw(p, enabled, (r.width() - m_icon.width()) / 2,
                        (r.height() - m_icon.height()) / 2);
        return;
    }
    QRect textRect = r;
    // With a label the icon sits 5 from the left and the text is centred in the space after it.
    if (m_hasIcon) {
        m_icon.draw(p, enabled, 5, (r.height() - m_icon.height()) / 2);
        textRect.setLeft(5 + m_icon.width());
    }
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(
        t.colourRef(enabled ? ThemeColour::ButtonText : ThemeColour::ButtonTextDisable));
    dc.drawText(m_label, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

// Built as a Push button with the theme's normal font at weight 400; its own clicked() makes a
// click check it, never uncheck it.
UIWindowRadio::UIWindowRadio(int controlId, QString text)
    : UIWindowButton(
          controlId, "UIWindowRadio", 0, ButtonText{std::move(text)}, {},
          FontSpec{theme().fontName(FontSize::Normal), -theme().fontSize(FontSize::Normal), 400},
          ButtonKind::Push)
{
}

void UIWindowRadio::clicked()
{
    if (checked())
        return;
    setChecked(true);
    notify(0, 1);
}

void UIWindowRadio::paint(UIPaintDC& dc)
{
    QPainter& p = *dc.painter();
    const UITheme& t = theme();
    const ButtonLook current = look();
    const bool enabled = current != ButtonLook::Disabled;
    const QRect r = clientRect();
    const int size = 14;
    // A 14-pixel circle, centred vertically; the 0.5 offsets put the 1-pixel antialiased pen on
    // pixel centres. Height 20 gives a top of 3.5 and a diameter of 13.
    const QRectF circle(0.5, (r.height() - size) / 2 + 0.5, size - 1, size - 1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The frame takes the focus colour when the button is enabled and either checked or not in the
    // Normal look.
    const bool lit = enabled && (current != ButtonLook::Normal || checked());
    p.setPen(QPen(t.colour(!enabled ? ThemeColour::ColorUp
                           : lit    ? ThemeColour::EditFocusFrame
                                    : ThemeColour::FormFrame),
                  1));
    p.setBrush(t.colour(enabled ? ThemeColour::EdBkColor : ThemeColour::EdBkColorDisable));
    p.drawEllipse(circle);
    if (checked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(t.colour(enabled ? ThemeColour::EditFocusFrame : ThemeColour::FormFrame));
        p.drawEllipse(circle.center(), 3.5, 3.5);
    }
    p.restore();
    dc.selectFont(buttonFont());
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(
        t.colourRef(enabled ? ThemeColour::ButtonText : ThemeColour::ButtonTextDisable));
    // The text starts 5 pixels past the 14-pixel circle.
    dc.drawText(text(), r.adjusted(size + 5, 0, 0, 0),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

UIWindowCheckBox::UIWindowCheckBox(int controlId, ButtonText text, ColourRef textColour,
                                   ColourRef disabledColour, FontSpec font)
    : UIWindowButton(controlId, "UIWindowCheckBox", 0, std::move(text), {}, std::move(font),
                     ButtonKind::Toggle),
      m_textColour(textColour), m_disabledColour(disabledColour)
{
}

UIResult UIWindowCheckBox::onCreate(const UIMessage& m)
{
    // The tick picture is loaded before the base class sets the label and icon.
    m_tick.create(QStringLiteral("check.bmp"));
    return UIWindowButton::onCreate(m);
}

int UIWindowCheckBox::naturalWidth() const
{
    // Box width of the normal state, a 3-pixel gap, the text advance and a 4-pixel margin; a
    // 13-wide box and 50-wide text give 70.
    return skinWidth(pieceSlot("bt_check", 1)) + 3 +
           QFontMetrics(buttonFont()).horizontalAdvance(text()) + 4;
}

void UIWindowCheckBox::paint(UIPaintDC& dc)
{
    QPainter& p = *dc.painter();
    const ButtonLook current = look();
    const int state = current == ButtonLook::Disabled  ? 4
                      : current == ButtonLook::Normal  ? 1
                      : current == ButtonLook::Pressed ? 3
                                                       : 2;
    const QRect r = clientRect();
    const int box = pieceSlot("bt_check", state);
    // The box is centred vertically, and the tick is drawn 3 pixels inside its top-left corner.
    const int boxTop = (r.height() - skinHeight(box)) / 2;
    drawSkin(p, box, 0, boxTop);
    if (checked())
        m_tick.draw(p, current != ButtonLook::Disabled, 3, boxTop + 3);
    dc.selectFont(buttonFont());
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(current == ButtonLook::Disabled ? m_disabledColour : m_textColour);
    dc.drawText(text(), r.adjusted(skinWidth(box) + 3, 0, 0, 0),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

UIWindowLink::UIWindowLink(int controlId, ButtonText text, ColourRef normal, ColourRef pressed,
                           ColourRef background, QString face, int height)
    : UIWindowButton(controlId, "UIWindowLink", CS_SAVEBITS, std::move(text), {},
                     FontSpec{std::move(face), height, 400, false, true}, ButtonKind::Push),
      m_normal(normal), m_pressedColour(pressed), m_background(background)
{
    // paint fills the whole client rectangle with m_background itself.
    setBackgroundMode(false);
}

UIResult UIWindowLink::onAfterCreate(const UIMessage&)
{
    setWindowCursor(QCursor(Qt::PointingHandCursor));
    return 0;
}

void UIWindowLink::paint(UIPaintDC& dc)
{
    const QRect r = clientRect();
    dc.fillRect(r, toQColor(m_background));
    dc.selectFont(buttonFont());
    dc.setBackgroundMode(BackgroundMode::Transparent);
    // Only Pressed uses the pressed colour; a press dragged outside shows the normal colour.
    dc.setTextColour(look() == ButtonLook::Pressed ? m_pressedColour : m_normal);
    dc.drawText(text(), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

UIWindowSpin::UIWindowSpin(int controlId, SpinOrientation orientation, int style,
                           LookSlots lookSlots)
    : UIWindowButton(controlId, "UIWindowSpin", CS_SAVEBITS, {}, {}, FontSpec{},
                     ButtonKind::Repeat),
      m_orientation(orientation), m_style(style), m_slots(lookSlots)
{
    setBackgroundMode(false);
}

UIWindowSpin::LookSlots UIWindowSpin::arrowSlots(const char* direction, bool whiteTrack)
{
    // "up" and "down" give the vertical axis "v"; any other direction gives "h".
    const QString axis = QLatin1String(direction) == QLatin1String("up") ||
                                 QLatin1String(direction) == QLatin1String("down")
                             ? QStringLiteral("v")
                             : QStringLiteral("h");
    auto slot = [&](int state) {
        // The "_2" variant applies only to vertical arrows at states 1 and 2; ("down", true) at
        // state 1 gives "spin_down_v_1_2.bmp".
        const QString suffix = whiteTrack && axis == QLatin1String("v") && state <= 2
                                   ? QStringLiteral("_2")
                                   : QString();
        return skinSlot(QStringLiteral("spin_%1_%2_%3%4.bmp")
                            .arg(QLatin1String(direction), axis)
                            .arg(state)
                            .arg(suffix)
                            .toLatin1());
    };
    // Disabled uses the normal picture; pressed outside shows the hover one.
    return {slot(1), slot(1), slot(2), slot(3), slot(2)};
}

void UIWindowSpin::paint(UIPaintDC& dc)
{
    // The look's value, 0 to 4, indexes the five-entry table directly, and the picture is
    // stretched to the client size.
    const int slot = m_slots[size_t(look())];
    drawSkin(*dc.painter(), slot, 0, 0, clientRect().width(), clientRect().height());
}

} // namespace ui
