/*
 * Implements the program's frameless main frame window. It restores its placement from settings
 * and saves it again on destroy. It paints a skinned frame with a caption, three caption buttons
 * and a resize grip, and handles the non-client mouse messages itself. frameHitTest decides which
 * frame part a point belongs to, and onNcHitTest drops the border codes so the window can only be
 * sized through the grip. A press on a caption button captures the mouse until the button-up
 * decides whether performButton runs. A 60 ms hover timer, started in onCreate (which runs inside
 * create, before createFrame reads m_savedMaximized), polls the cursor to update button states and
 * counts down a delayed repaint.
 */
#include "UIWindowApp.h"

#include "UIFontList.h"
#include "UITheme.h"

#include <platform/Settings.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {

// Skin slots of the frame.
constexpr int kLeftTop = 1;
constexpr int kRightTop = 2;
constexpr int kTopLine = 3;
constexpr int kCaption = 4;
constexpr int kBackMid = 5;
constexpr int kCloseFirst = 6;
// Each caption button uses four consecutive slots: paintButton adds the button's state to its
// first slot, or adds 3 when the frame looks inactive. The maximize button draws from
// kRestoreFirst.
constexpr int kMinimizeFirst = 10;
constexpr int kRestoreFirst = 14;
constexpr int kResize = 18;
constexpr int kBackUp = 19;

// Written by savePlacement and read back in onCreate; only a stored 1 means maximized.
const QString kMaximizedKey = QStringLiteral("maximized");
// Stored as left, top, exclusive right, exclusive bottom. A window at (10, 20) of size 800x600 is
// saved as 10, 20, 810, 620, and initialRect turns that back into corners (10, 20)-(809, 619),
// which is again 800x600.
const QString kRectKeys[4] = {QStringLiteral("wndX1"), QStringLiteral("wndY1"),
                              QStringLiteral("wndX2"), QStringLiteral("wndY2")};

// Painting and hit testing walk the buttons in this order, and buttonAt answers the first one
// whose hit rectangle holds the point.
constexpr UIWindowApp::CaptionButton kButtons[3] = {UIWindowApp::CaptionButton::Close,
                                                    UIWindowApp::CaptionButton::Maximize,
                                                    UIWindowApp::CaptionButton::Minimize};

} // namespace

UIWindowApp::UIWindowApp()
{
    // The frame is drawn by paintFrame and hit-tested by frameHitTest instead of by the window
    // system.
    setWindowFlag(Qt::FramelessWindowHint);
    // Closing does not delete the object; its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

UIWindowApp::~UIWindowApp() = default;

bool UIWindowApp::prepareClass(UIWindowClass& windowClass)
{
    windowClass.name = QStringLiteral("UIWindowApp");
    // The window needs double-click messages, which onNcLButtonDoubleClick relies on.
    windowClass.style |= CS_DBLCLKS;
    return true;
}

// Shrinks the rectangle to the area first, so the clamp bounds never cross. Example: wanted (1900,
// 100, 800x600) in a (0, 0, 1920x1080) area keeps its size and gets x clamped to 1120.
QRect UIWindowApp::fittedRect(const QRect& wanted, const QRect& area)
{
    const QSize size = wanted.size().boundedTo(area.size());
    const int x = std::clamp(wanted.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(wanted.y(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(x, y), size};
}

QRect UIWindowApp::initialRect(const QRect& desktop)
{
    // A 1920x1040 free area gives 1820x990, centred at (50, 25). When the area's right edge lies
    // left of 1024, a fixed 780x580 is used instead.
    QSize size(desktop.width() - 100, desktop.height() - 50);
    if (desktop.left() + desktop.width() < 1024)
        size = QSize(780, 580);
    // A small or highly scaled screen may be smaller than the smallest default.
    QRect rect = fittedRect(QRect(QPoint(desktop.left() + (desktop.width() - size.width()) / 2,
                                         desktop.top() + (desktop.height() - size.height()) / 2),
                                  size),
                            desktop);
    // The saved rectangle is used only when all four keys can be read; otherwise the centred
    // default stands.
    int saved[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!platform::readSettingInt(platform::kSettingsSection, kRectKeys[i], saved[i]))
            return rect;
    }
    // An empty or inverted rectangle is no placement at all; one from a larger or differently
    // scaled screen is moved and shrunk onto this one.
    if (saved[2] > saved[0] && saved[3] > saved[1])
        rect = fittedRect(QRect(QPoint(saved[0], saved[1]), QPoint(saved[2] - 1, saved[3] - 1)),
                          desktop);
    return rect;
}

bool UIWindowApp::createFrame(const QString& title)
{
    // With an explicit style the window starts with no size, so it is placed below. onCreate has
    // already run inside create and has loaded m_savedMaximized.
    if (!create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN))
        return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The area panels and docks leave free, so that the caption is never under one.
    const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect rect = initialRect(desktop);
    moveWindow(rect.x(), rect.y(), rect.width(), rect.height(), 1);
    if (m_savedMaximized)
        showMaximized();
    else
        showWindow();
    return true;
}

QMargins UIWindowApp::nonClientMargins() const
{
    // The top margin holds the frame width plus the caption, so client coordinates start below the
    // caption.
    return QMargins(kFrameWidth, kFrameWidth + kCaptionHeight, kFrameWidth, kFrameWidth);
}

QRect UIWindowApp::captionRect() const
{
    // Widget coordinates; the caption leaves out a kBorder strip at its bottom, which the hit
    // tests add back.
    return QRect(kFrameWidth, kFrameWidth, width() - 2 * kFrameWidth, kCaptionHeight - kBorder);
}

QRect UIWindowApp::buttonRect(CaptionButton button) const
{
    const QRect caption = captionRect();
    const int w = metric::captionButtonWidth;
    const int h = metric::captionButtonHeight;
    const int right = caption.left() + caption.width();
    const int top = caption.top() + (caption.height() - h) / 2;
    const int index = int(button);
    // Buttons are laid out leftwards from the caption's right edge, each taking its width plus 3
    // pixels. With a width of 20, index 0 starts 23 pixels left of the edge and index 1 starts 46
    // pixels left.
    return QRect(right - (index + 1) * w - 3 * (index + 1), top, w, h);
}

QRect UIWindowApp::buttonHitRect(CaptionButton button) const
{
    QRect rect = buttonRect(button);
    // When maximized, the close button's hit area reaches the top and right edges, so a click in
    // the screen corner still hits it.
    if (button == CaptionButton::Close && isMaximized())
        rect = QRect(QPoint(rect.left(), 0), QPoint(width() - 1, rect.bottom()));
    return rect;
}

QRect UIWindowApp::gripRect() const
{
    return QRect(width() - kGripSize, height() - kGripSize, kGripSize, kGripSize);
}

UIWindowApp::ButtonState UIWindowApp::buttonState(CaptionButton button) const
{
    return m_states[int(button)];
}

bool UIWindowApp::looksActive() const
{
    return m_forceActive || isActiveWindow();
}

void UIWindowApp::setForceActive(bool force)
{
    m_forceActive = force;
    // Repaints the whole window, frame included, since the caption's look depends on looksActive.
    update();
}

std::int32_t UIWindowApp::frameHitTest(QPoint point) const
{
    const QRect caption = captionRect();
    // The caption band, including the kBorder strip, lies between the side frames and below the
    // top frame line; it moves the window.
    if (point.y() < caption.top() + caption.height() + kBorder && point.y() >= kFrameWidth &&
        point.x() >= kFrameWidth && point.x() < width() - kFrameWidth)
        return HTCAPTION;
    const bool left = point.x() < kFrameWidth;
    const bool right = point.x() >= width() - kFrameWidth;
    const bool top = point.y() < kFrameWidth;
    const bool bottom = point.y() >= height() - kFrameWidth;
    // Corner and edge codes come from the outer kFrameWidth strips, with top and bottom taking
    // precedence over left and right.
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    // Any other point outside the client counts as caption, so dragging it moves the window.
    return HTCAPTION;
}

UIResult UIWindowApp::onNcHitTest(const UIMessage& m)
{
    // The frame is sized through the grip only: no sizing borders.
    const UIResult hit = defaultProc(m);
    // The platform's border codes run contiguously from HTLEFT to HTBOTTOMRIGHT; all of them
    // become HTNOWHERE, so the edges start no sizing.
    return hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? HTNOWHERE : hit;
}

UIResult UIWindowApp::onCreate(const UIMessage&)
{
    int maximized = 0;
    m_savedMaximized =
        platform::readSettingInt(platform::kSettingsSection, kMaximizedKey, maximized) &&
        maximized == 1;
    // The hover poll runs for the window's whole life and is stopped in onDestroy.
    setTimer(kHoverTimer, 60);
    return 0;
}

void UIWindowApp::savePlacement()
{
    // A minimized window saves nothing. A maximized one saves only the flag and keeps the
    // rectangle of the last normal save.
    if (isMinimized())
        return;
    if (isMaximized()) {
        platform::writeSettingInt(platform::kSettingsSection, kMaximizedKey, 1);
        return;
    }
    platform::writeSettingInt(platform::kSettingsSection, kMaximizedKey, 0);
    // windowRect is on the screen with the frame included; right and bottom are stored exclusive.
    const QRect rect = windowRect();
    const int values[4] = {rect.left(), rect.top(), rect.left() + rect.width(),
                           rect.top() + rect.height()};
    for (int i = 0; i < 4; ++i)
        platform::writeSettingInt(platform::kSettingsSection, kRectKeys[i], values[i]);
}

UIResult UIWindowApp::onDestroy(const UIMessage&)
{
    // Teardown stops the poll, removes the accelerator filter, and releases a capture held by a
    // button press. It also saves placement while the window state can still be queried.
    killWindowTimer(kHoverTimer);
    clearMask();
    setAccelerators(std::nullopt);
    if (m_tracked) {
        m_tracked.reset();
        releaseCapture();
    }
    savePlacement();
    if (m_quitOnDestroy)
        postQuitMessage(0);
    return 0;
}

UIResult UIWindowApp::onClose(const UIMessage&)
{
    // Closing always destroys the window; there is no confirmation step here.
    destroyWindow();
    return 0;
}

UIResult UIWindowApp::onSysCommand(const UIMessage& m)
{
    // The low four bits of a system command carry other data and are masked off before comparing.
    const std::uint32_t command = m.wParam & 0xFFF0;
    if (command == SC_KEYMENU || command == SC_MOUSEMENU)
        return 0; // no system menu
    return defaultProc(m);
}

UIResult UIWindowApp::onSize(const UIMessage&)
{
    const int right = width();
    const int bottom = height();
    // The mask cuts 4-pixel diagonals off the two top corners and leaves the bottom corners
    // square; it is rebuilt on every resize.
    const QPolygon hexagon({QPoint(4, 0), QPoint(0, 4), QPoint(0, bottom), QPoint(right, bottom),
                            QPoint(right, 4), QPoint(right - 4, 0)});
    setMask(QRegion(hexagon, Qt::WindingFill));
    return 0;
}

UIResult UIWindowApp::onNcActivate(const UIMessage& m)
{
    const bool active = m.wParam != 0;
    // Deactivation sets the countdown to 0, and onTimer then repaints once on its fifth tick.
    // Activation sets it to 5, so no delayed repaint follows.
    m_repaintCountdown = active ? 5 : 0;
    if (active == m_active)
        return 1;
    m_active = active;
    update(); // the frame's look follows the activation at once
    return 1;
}

UIResult UIWindowApp::onFontChange(const UIMessage&)
{
    // The installed fonts changed: the font window's list is enumerated again.
    refreshFontList();
    return 0;
}

UIResult UIWindowApp::onSetText(const UIMessage& m)
{
    const UIResult result = defaultProc(m);
    // Only the top band is repainted, so the new title appears in the caption.
    update(QRect(0, 0, width(), nonClientMargins().top()));
    return result;
}

UIResult UIWindowApp::onNcPaint(const UIMessage& m)
{
    UIPaintDC* dc = paintDCOf(m);
    // paintDCOf gives no painter outside a WM_NCPAINT.
    if (!dc || !dc->isValid()) {
        update(); // asked outside a paint: paint when the window system next asks
        return 0;
    }
    paintFrame(*dc);
    return 0;
}

void UIWindowApp::paintButton(QPainter& painter, CaptionButton button) const
{
    const int first = button == CaptionButton::Close      ? kCloseFirst
                      : button == CaptionButton::Maximize ? kRestoreFirst
                                                          : kMinimizeFirst;
    // The hover, pressed and normal looks apply only while the frame looks active.
    const int slot = looksActive() ? first + int(m_states[int(button)]) : first + 3;
    theme().picture(slot).draw(painter, buttonRect(button));
}

void UIWindowApp::paintFrame(UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    const UITheme& skin = theme();
    const int w = width();
    const int h = height();
    const QRect caption = captionRect();

    // Later drawings cover earlier ones: the strips and caption band first, then the top line,
    // corner pieces and buttons, and the edge lines last.
    skin.picture(kCaption).draw(painter, 0, h - kFrameWidth, w, kFrameWidth);
    skin.picture(kBackMid).draw(painter, 0, 0, kFrameWidth, h);
    skin.picture(kBackMid).draw(painter, w - kFrameWidth, 0, kFrameWidth, h);
    skin.picture(kCaption).draw(painter, caption.left(), 0, caption.width(),
                                caption.top() + caption.height() + kBorder);
    skin.picture(kTopLine).draw(painter, 0, 0, w, 3);
    skin.picture(kLeftTop).draw(painter, 0, 0);
    const UISkinBitmap& rightTop = skin.picture(kRightTop);
    rightTop.draw(painter, w - rightTop.width(), 0);
    for (const CaptionButton button : kButtons)
        paintButton(painter, button);

    // The dark bottom and right lines and the light left line form a bevel over the skin pictures.
    dc.line(0, h - 1, w, h - 1, skin.colourRef(ThemeColour::ColorDn));
    dc.line(w - 1, 0, w - 1, h, skin.colourRef(ThemeColour::ColorDn));
    dc.line(0, 0, 0, h, skin.colourRef(ThemeColour::ColorUp));

    // The caption text stops short of the buttons.
    const int textRight = buttonRect(CaptionButton::Minimize).left() - 6;
    // The same inset is taken off both sides, so the text stays centred on the whole caption. If
    // the caption ends at 790 and textRight is 700, the text rectangle shrinks by 90 on each side.
    const int inset = std::max(0, caption.left() + caption.width() - textRight);
    const QRect textRect = caption.adjusted(inset, 0, -inset, 0);
    const ColourRef colour =
        skin.colourRef(looksActive() ? ThemeColour::WindowTextTitleColor
                                     : ThemeColour::WindowTextTitleColorInactive);
    dc.drawText(FontSpec{QStringLiteral("MS Sans Serif"), -11, 700}, windowText(), textRect,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX, colour);
}

void UIWindowApp::paint(UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    const UITheme& skin = theme();
    const QRect client = clientRect();
    // The upper background covers the menu, tool and tab bars plus 20 pixels.
    const int band = metric::menuBarHeight + metric::toolBarHeight + metric::tabBarHeight + 20;
    skin.picture(kBackUp).draw(painter, 0, 0, client.width(), band);
    skin.picture(kBackMid).draw(painter, 0, 0, metric::frameMargin, client.height());
    skin.picture(kBackMid).draw(painter, client.width() - metric::frameMargin, 0,
                                metric::frameMargin, client.height());
    skin.picture(kCaption).draw(painter, 0, client.height() - metric::statusBandHeight,
                                client.width(), metric::statusBandHeight);
    // The grip is hidden when maximized, matching the hit tests, which ignore it then.
    if (!isMaximized()) {
        const UISkinBitmap& grip = skin.picture(kResize);
        grip.draw(painter, client.width() - grip.width(), client.height() - grip.height());
    }
}

std::optional<UIWindowApp::CaptionButton> UIWindowApp::buttonAt(QPoint point) const
{
    for (const CaptionButton button : kButtons) {
        if (buttonHitRect(button).contains(point))
            return button;
    }
    return std::nullopt;
}

void UIWindowApp::setButtonState(CaptionButton button, ButtonState state)
{
    // Unchanged states cause no repaint, which matters because the hover poll calls this every 60
    // ms.
    if (m_states[int(button)] == state)
        return;
    m_states[int(button)] = state;
    update(buttonRect(button));
}

QPoint UIWindowApp::fromScreen(std::int32_t lParam) const
{
    // Non-client messages carry screen coordinates; client messages carry client coordinates,
    // shifted here into widget coordinates.
    return mapFromGlobal(QPoint(xFromLParam(lParam), yFromLParam(lParam)));
}

QPoint UIWindowApp::fromClient(std::int32_t lParam) const
{
    return QPoint(xFromLParam(lParam), yFromLParam(lParam)) + clientOrigin();
}

void UIWindowApp::updateHover(QPoint point)
{
    // While a press is tracked, only that button changes: it shows pressed while the pointer is
    // over it and hover once the pointer leaves it.
    if (m_tracked) {
        setButtonState(*m_tracked, buttonHitRect(*m_tracked).contains(point) ? ButtonState::Pressed
                                                                             : ButtonState::Hover);
        return;
    }
    for (const CaptionButton button : kButtons)
        setButtonState(button, buttonHitRect(button).contains(point) ? ButtonState::Hover
                                                                     : ButtonState::Normal);
    // When maximized, the cursor is left as it was last set.
    if (!isMaximized())
        setWindowCursor(gripRect().contains(point) ? QCursor(Qt::SizeFDiagCursor)
                                                   : theme().arrowCursor());
}

UIResult UIWindowApp::onTimer(const UIMessage& m)
{
    if (m.wParam != kHoverTimer)
        return 0;
    // Counts 0 up to 5 and repaints exactly once on reaching 5; a value of 5 stays put.
    if (m_repaintCountdown < 5 && ++m_repaintCountdown == 5)
        update();
    // The global cursor position is read because this poll runs without a mouse message. Inactive
    // windows keep their last button looks unless a press is tracked.
    if (isActiveWindow() || m_tracked)
        updateHover(mapFromGlobal(QCursor::pos()));
    return 0;
}

UIResult UIWindowApp::onNcMouseMove(const UIMessage& m)
{
    updateHover(fromScreen(m.lParam));
    return 0;
}

UIResult UIWindowApp::onMouseMove(const UIMessage& m)
{
    updateHover(fromClient(m.lParam));
    return 0;
}

UIResult UIWindowApp::onNcLButtonDown(const UIMessage& m)
{
    const QPoint point = fromScreen(m.lParam);
    // Capturing the mouse makes the button-up arrive even when released off the window.
    if (const auto button = buttonAt(point)) {
        m_tracked = button;
        setButtonState(*button, ButtonState::Pressed);
        setCapture();
        return 0;
    }
    const QRect caption = captionRect();
    // A press in the caption band activates the frame and, unless maximized, starts a system move.
    if (point.y() < caption.top() + caption.height() + kBorder) {
        if (!isActiveWindow()) {
            raise();
            activateWindow();
        }
        if (!isMaximized())
            send(WM_SYSCOMMAND, SC_MOVE | std::uint32_t(HTCAPTION), m.lParam);
        return 0;
    }
    if (gripRect().contains(point)) {
        if (!isMaximized())
            send(WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, m.lParam);
        return 0;
    }
    return defaultProc(m);
}

void UIWindowApp::finishTracking(QPoint point)
{
    const CaptionButton button = *m_tracked;
    // Tracking is cleared before performButton. If Close destroys the window, onDestroy then sees
    // no tracked press and does not release the capture again.
    m_tracked.reset();
    releaseCapture();
    setButtonState(button, ButtonState::Normal);
    // Releasing away from the pressed button cancels it.
    if (buttonHitRect(button).contains(point))
        performButton(button);
}

void UIWindowApp::performButton(CaptionButton button)
{
    switch (button) {
    case CaptionButton::Close:
        send(WM_CLOSE);
        break;
    case CaptionButton::Maximize:
        send(WM_SYSCOMMAND, isMaximized() ? SC_RESTORE : SC_MAXIMIZE, 0);
        break;
    case CaptionButton::Minimize:
        send(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    }
}

UIResult UIWindowApp::onNcLButtonUp(const UIMessage& m)
{
    // Under capture the button-up may arrive as a client or a non-client message, so both finish
    // the tracked press.
    if (m_tracked)
        finishTracking(fromScreen(m.lParam));
    return 0;
}

UIResult UIWindowApp::onLButtonUp(const UIMessage& m)
{
    if (m_tracked)
        finishTracking(fromClient(m.lParam));
    return 0;
}

UIResult UIWindowApp::onNcLButtonDoubleClick(const UIMessage& m)
{
    const QPoint point = fromScreen(m.lParam);
    if (buttonAt(point))
        return onNcLButtonDown(m); // a second press on the button, not a caption toggle
    // A double-click on the caption toggles between maximized and restored.
    if (std::int32_t(m.wParam) == HTCAPTION)
        send(WM_SYSCOMMAND, isMaximized() ? SC_RESTORE : SC_MAXIMIZE, m.lParam);
    return 0;
}

UIResult UIWindowApp::onLButtonDown(const UIMessage& m)
{
    // The grip reaches into the client area, so a press there also starts sizing.
    if (!isMaximized() && gripRect().contains(fromClient(m.lParam)))
        send(WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, m.lParam);
    return 0;
}

bool UIWindowApp::loadAccelerators(int number)
{
    // Number 0 removes the accelerators.
    if (number == 0) {
        setAccelerators(std::nullopt);
        return true;
    }
    auto table = UIAcceleratorTable::load(number);
    // A table that fails to load leaves the current one in place.
    if (!table)
        return false;
    setAccelerators(std::move(table));
    return true;
}

void UIWindowApp::setAccelerators(std::optional<UIAcceleratorTable> table)
{
    const bool had = m_accelerators.has_value();
    m_accelerators = std::move(table);
    // The application-wide filter is installed or removed only when a table appears or disappears,
    // so it is never added twice.
    if (m_accelerators && !had)
        QCoreApplication::instance()->installEventFilter(this);
    else if (!m_accelerators && had)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool UIWindowApp::eventFilter(QObject* watched, QEvent* event)
{
    // Keys pressed anywhere in this frame are offered to the accelerators first.
    if (event->type() != QEvent::KeyPress || !m_accelerators || !exists())
        return UIWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys typed into other top-level windows are not touched.
    if (!widget || widget->window() != this)
        return UIWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (const auto command = m_accelerators->command(key->keyCombination())) {
        // A high word of 1 marks the command as coming from an accelerator; returning true
        // consumes the key.
        send(WM_COMMAND, makeWParam(std::uint32_t(*command), 1), 0);
        return true;
    }
    return UIWindow::eventFilter(watched, event);
}

} // namespace ui
