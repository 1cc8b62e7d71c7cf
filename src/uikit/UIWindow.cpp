/*
 * Emulates a handle-and-message window system on top of QWidget. create() gives each UIWindow a
 * numeric handle in a process-wide registry and sends WM_CREATE. From then on, event() and its
 * helpers turn Qt input, resize, activation, font, close and timer events into WM_* messages, and
 * send() runs them at once through windowProc, which calls the matching virtual on* handler, with
 * defaultProc as the fallback. post() instead queues a PostedMessage that is delivered only if the
 * same handle is still bound when it arrives. destroyWindow sends WM_DESTROY, destroys child
 * windows, then unbind drops the handle, timers, hover timer and mouse grab, leaving a QWidget
 * that create can bind again.
 */
#include "UIWindow.h"

#include "UIKeys.h"
#include "UITheme.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimerEvent>
#include <QWindow>

#include <unordered_map>

namespace ui {

namespace {

// Handles and their objects: the binding the platform kept in each window's extra bytes.
struct WindowRegistry {
    // Handles are handed out by pre-incrementing lastHandle, so the first is 1. Because the
    // counter only grows, a window destroyed and created again gets a fresh handle, which is how
    // event() tells a stale post from a current one.
    std::unordered_map<std::uint32_t, UIWindow*> windows;
    std::uint32_t lastHandle = 0;
};

WindowRegistry& registry()
{
    // Function-local static: built on first use and shared by every window in the process.
    static WindowRegistry instance;
    return instance;
}

QEvent::Type postedEventType()
{
    // Registered once. Every PostedMessage carries this type, and that is how event() recognises
    // one.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class PostedMessage : public QEvent {
public:
    explicit PostedMessage(const UIMessage& message) : QEvent(postedEventType()), m_message(message)
    {
        // A posted message is handled later, after any pointer the sender supplied may be gone
        // (setWindowText, for one, passes a local), so a post never carries a payload.
        m_message.payload = nullptr;
    }
    const UIMessage& message() const { return m_message; }

private:
    UIMessage m_message;
};

// Window class names only have to be unique within the process.
QString uniqueClassName()
{
    // Pre-increment, so the first name is UIWnd_1, the next UIWnd_2.
    static std::uint64_t counter = 0;
    return QStringLiteral("UIWnd_%1").arg(++counter);
}

// Default class background, and the fill used by double-buffered painting when the class has no
// valid background.
constexpr QColor kMenuColour(240, 240, 240);

} // namespace

// WA_NoSystemBackground stops Qt from clearing the widget before paintEvent, leaving the
// background to WM_ERASEBKGND and paint. Mouse tracking delivers moves with no button held, which
// WM_MOUSEMOVE, WM_SETCURSOR and hover tracking rely on.
UIWindow::UIWindow(int controlId) : m_controlId(controlId)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

UIWindow::~UIWindow()
{
    // The owner destroys the window first; a window still bound here only loses its binding,
    // since no derived operation can run any more.
    unbind();
}

// Hook for derived windows to adjust the class (name, background, icon, style) before creation;
// returning false makes create fail before any handle is bound.
bool UIWindow::prepareClass(UIWindowClass&)
{
    return true;
}

// Called only when create is given WS_DEFAULT. It may change the text, the style and the starting
// rectangle; returning false aborts creation.
bool UIWindow::prepareCreate(QString&, std::uint32_t&, QRect&)
{
    return true;
}

bool UIWindow::create(UIWindow* parent, const QString& title, std::uint32_t style)
{
    // A bound window cannot be created twice, but after destroyWindow has unbound it, create may
    // run again and gets a new handle.
    if (exists())
        return false;
    UIWindowClass windowClass;
    windowClass.name = uniqueClassName();
    windowClass.background = kMenuColour;
    if (!prepareClass(windowClass))
        return false;

    QString text = title.left(1023);
    QRect rect;
    // With an explicit style, prepareCreate is skipped and rect stays an empty QRect, so the
    // window starts at zero size until moveWindow sizes it.
    if (style == WS_DEFAULT) {
        style = WS_CHILD | WS_VISIBLE;
        if (!prepareCreate(text, style, rect))
            return false;
    }
    m_class = windowClass;
    // Trimmed again because prepareCreate may have lengthened the text after the first trim.
    m_text = text.left(1023);

    // A child's coordinates are relative to the parent's client area, so they are shifted by its
    // origin. With a parent whose non-client margins are 8 on the left and 25 on top, a child rect
    // at (0, 0) lands at (8, 25).
    if ((style & WS_CHILD) && parent) {
        setParent(parent);
        rect.translate(parent->clientOrigin());
    } else {
        // Without WS_CHILD, or with no parent, the widget becomes a separate top-level Qt::Window,
        // still parented if a parent was given.
        setParent(parent, windowFlags() | Qt::Window);
    }
    setGeometry(rect);
    setWindowTitle(m_text);
    setObjectName(m_class.name);
    if (!m_class.icon.isNull())
        setWindowIcon(m_class.icon);
    setEnabled(!(style & WS_DISABLED));

    // The handle is registered before WM_CREATE because send() finds its target through the
    // registry; onCreate can therefore send and post to itself.
    WindowRegistry& windows = registry();
    m_handle = UIHandle(++windows.lastHandle);
    windows.windows[std::uint32_t(m_handle)] = this;
    // A handler answering -1 vetoes creation: the binding is removed, the widget is detached from
    // its parent and create returns false.
    if (send(WM_CREATE) == -1) {
        unbind();
        setParent(nullptr);
        return false;
    }
    if (style & WS_VISIBLE)
        setVisible(true);
    // Posted rather than sent, so the post-creation step (theme cursor, then onAfterCreate) runs
    // only after create has returned to its caller and control is back in the event loop.
    post(WM_USER + 1);
    return true;
}

// After this, sends and posts by this handle find nothing, and messages already queued for it are
// dropped by event() because exists() is false.
void UIWindow::unbind()
{
    if (!exists())
        return;
    registry().windows.erase(std::uint32_t(m_handle));
    m_handle = UIHandle::None;
    for (auto& [id, timer] : m_timers)
        QObject::killTimer(timer.qtId);
    m_timers.clear();
    m_hoverTimer.stop();
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

UIWindow* UIWindow::fromHandle(UIHandle handle)
{
    const auto& windows = registry().windows;
    const auto found = windows.find(std::uint32_t(handle));
    // Unknown or stale handles give nullptr.
    return found == windows.end() ? nullptr : found->second;
}

UIWindow* UIWindow::parentWindow() const
{
    // Yields a parent only if it is a UIWindow that is still bound; a plain QWidget parent or a
    // destroyed window gives nullptr.
    auto* window = dynamic_cast<UIWindow*>(parentWidget());
    return window && window->exists() ? window : nullptr;
}

UIHandle UIWindow::parentHandle() const
{
    const UIWindow* parent = parentWindow();
    return parent ? parent->handle() : UIHandle::None;
}

UIResult UIWindow::sendToHandle(UIHandle target, std::uint32_t message, std::uint32_t wParam,
                                std::int32_t lParam, void* payload)
{
    // Synchronous. An unknown handle returns 0, the same value many handlers return, so callers
    // cannot tell the two apart.
    UIWindow* window = fromHandle(target);
    if (!window)
        return 0;
    return window->windowProc(UIMessage{target, message, wParam, lParam, payload});
}

bool UIWindow::postToHandle(UIHandle target, std::uint32_t message, std::uint32_t wParam,
                            std::int32_t lParam)
{
    UIWindow* window = fromHandle(target);
    if (!window)
        return false;
    // Qt's queue takes ownership of the event and deletes it after delivery. The result is false
    // only when the handle is unknown at post time.
    QCoreApplication::postEvent(window,
                                new PostedMessage(UIMessage{target, message, wParam, lParam}));
    return true;
}

UIResult UIWindow::sendTo(UIWindow* target, const UIMessage& message)
{
    if (!target || !target->exists())
        return 0;
    // The copy is readdressed to the target's handle, so a handler sees its own handle even when
    // it receives another window's message, as with the wheel forwarding in defaultProc.
    UIMessage copy = message;
    copy.window = target->handle();
    return target->windowProc(copy);
}

UIResult UIWindow::sendSelf(const UIMessage& message)
{
    return sendTo(this, message);
}

UIResult UIWindow::send(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam,
                        void* payload)
{
    return sendToHandle(m_handle, message, wParam, lParam, payload);
}

bool UIWindow::postTo(UIWindow* target, const UIMessage& message)
{
    if (!target)
        return false;
    // Only the message number and its two parameters are queued. The payload is dropped, and an
    // unbound target fails the handle lookup.
    return postToHandle(target->handle(), message.message, message.wParam, message.lParam);
}

bool UIWindow::postSelf(const UIMessage& message)
{
    return postTo(this, message);
}

bool UIWindow::post(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)
{
    return postToHandle(m_handle, message, wParam, lParam);
}

UIResult UIWindow::windowProc(const UIMessage& m)
{
    switch (m.message) {
    case WM_CREATE:
        return onCreate(m);
    // WM_USER + 1 is the message create posts to itself; handling it installs the theme's arrow
    // cursor before onAfterCreate runs.
    case WM_USER + 1:
        m_cursor = theme().arrowCursor();
        setCursor(m_cursor);
        return onAfterCreate(m);
    case WM_USER + 2:
        onUser2(m);
        return 0;
    case WM_USER + 3:
        onUser3(m);
        return 0;
    case WM_CLOSE:
        return onClose(m);
    case WM_DESTROY:
        return onDestroy(m);
    case WM_COMMAND:
        return onCommand(m);
    case WM_SYSCOMMAND:
        return onSysCommand(m);
    case WM_PAINT:
        // WM_PAINT is not a handler call: outside paintEvent, routePaint only schedules an update.
        return routePaint();
    case WM_ERASEBKGND:
        return onEraseBackground(m);
    case WM_TIMER:
        // A WM_TIMER whose window field names another handle is ignored and returns 0.
        return m.window == m_handle ? onTimer(m) : 0;
    case WM_SETCURSOR:
        return onSetCursor(m);
    case WM_SIZE:
        return onSize(m);
    case WM_MOUSEMOVE:
        return onMouseMove(m);
    case WM_LBUTTONUP:
        return onLButtonUp(m);
    case WM_LBUTTONDBLCLK:
        return onLButtonDoubleClick(m);
    case WM_LBUTTONDOWN:
        return onLButtonDown(m);
    case WM_RBUTTONUP:
        return onRButtonUp(m);
    case WM_RBUTTONDOWN:
        return onRButtonDown(m);
    case WM_MOUSEHOVER:
        return onMouseHover(m);
    case WM_MOUSELEAVE:
        return onMouseLeave(m);
    case WM_FONTCHANGE:
        return onFontChange(m);
    case WM_MOUSEWHEEL:
        return onMouseWheel(m);
    case WM_GETMINMAXINFO:
        return onGetMinMaxInfo(m);
    case WM_NCLBUTTONDBLCLK:
        return onNcLButtonDoubleClick(m);
    case WM_NCLBUTTONDOWN:
        return onNcLButtonDown(m);
    case WM_NCRBUTTONDOWN:
        return onNcRButtonDown(m);
    case WM_NCMOUSEMOVE:
        return onNcMouseMove(m);
    case WM_NCRBUTTONUP:
        return onNcRButtonUp(m);
    case WM_NCLBUTTONUP:
        return onNcLButtonUp(m);
    case WM_NCHITTEST:
        return onNcHitTest(m);
    case WM_NCPAINT:
        return onNcPaint(m);
    case WM_NCACTIVATE:
        return onNcActivate(m);
    case WM_SETTEXT:
        return onSetText(m);
    case WM_CTLCOLORDLG:
        return onCtlColorDialog(m);
    case WM_CTLCOLOREDIT:
        return onCtlColorEdit(m);
    case WM_CTLCOLORMSGBOX:
        return onCtlColorMessageBox(m);
    case WM_CTLCOLORLISTBOX:
        return onCtlColorListBox(m);
    case WM_CTLCOLORSTATIC:
        return onCtlColorStatic(m);
    case WM_CTLCOLORBTN:
        return onCtlColorButton(m);
    case WM_PALETTECHANGED:
        return onPaletteChanged(m);
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(m);
    case WM_CHAR:
        return onChar(m);
    case WM_SYSKEYDOWN:
        return onSysKeyDown(m);
    case WM_SYSKEYUP:
        return onSysKeyUp(m);
    case WM_KEYUP:
        return onKeyUp(m);
    case WM_KEYDOWN:
        return onKeyDown(m);
    case WM_ACTIVATE:
        return onActivate(m);
    case WM_TIMECHANGE:
        return onTimeChange(m);
    case WM_EXITMENULOOP:
        return onExitMenuLoop(m);
    default:
        return defaultProc(m);
    }
}

UIResult UIWindow::defaultProc(const UIMessage& m)
{
    // Only top-level widgets have a platform window; the resize case needs one to start a system
    // resize.
    QWindow* platformWindow = isWindow() ? windowHandle() : nullptr;
    switch (m.message) {
    case WM_CLOSE:
        // closeEvent routes the window system's close request here through WM_CLOSE, so a handler
        // that returns without reaching defaultProc keeps the window open.
        destroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits carry extra data and are masked off before matching: SC_MOVE arrives
        // as SC_MOVE | HTCAPTION, and SC_SIZE has the side added.
        switch (m.wParam & 0xFFF0) {
        case SC_CLOSE:
            return send(WM_CLOSE);
        case SC_MINIMIZE:
            showMinimized();
            return 0;
        case SC_MAXIMIZE:
            showMaximized();
            return 0;
        case SC_RESTORE:
            showNormal();
            return 0;
        case SC_MOVE:
            // The window manager takes the pointer once a move starts, so it starts only when
            // the pointer has moved: a press alone, or the first half of a double click, stays
            // ours.
            m_pendingMoveFrom = QCursor::pos();
            return 0;
        case SC_SIZE: {
            // Indexed by side, which the WM_NCLBUTTONDOWN case computes as hit − HTLEFT + 1, so
            // HTLEFT maps to 1 and LeftEdge. The order here must follow the HT codes from HTLEFT
            // to HTBOTTOMRIGHT; index 0 is unused.
            static constexpr Qt::Edges edges[] = {
                {},
                Qt::LeftEdge,
                Qt::RightEdge,
                Qt::TopEdge,
                Qt::TopEdge | Qt::LeftEdge,
                Qt::TopEdge | Qt::RightEdge,
                Qt::BottomEdge,
                Qt::BottomEdge | Qt::LeftEdge,
                Qt::BottomEdge | Qt::RightEdge,
            };
            const std::uint32_t side = m.wParam & 0xF;
            // A side of 0 or above 8, or a child widget with no platform window, does nothing but
            // still returns 0.
            if (platformWindow && side >= 1 && side <= 8)
                platformWindow->startSystemResize(edges[side]);
            return 0;
        }
        default:
            return 0;
        }
    case WM_NCHITTEST: {
        // lParam packs global screen coordinates. A point outside the widget is HTNOWHERE, one
        // inside the client area is HTCLIENT, and the frame is left to frameHitTest, which by
        // default also answers HTNOWHERE.
        const QPoint point = mapFromGlobal(QPoint(xFromLParam(m.lParam), yFromLParam(m.lParam)));
        if (!rect().contains(point))
            return HTNOWHERE;
        return clientArea().contains(point) ? HTCLIENT : frameHitTest(point);
    }
    case WM_NCLBUTTONDOWN:
        // A caption press only records the pointer through SC_MOVE; routeMouse starts the system
        // move once the pointer drags far enough.
        if (std::int32_t(m.wParam) == HTCAPTION)
            return send(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, m.lParam);
        if (std::int32_t(m.wParam) >= HTLEFT && std::int32_t(m.wParam) <= HTBOTTOMRIGHT)
            return send(WM_SYSCOMMAND, SC_SIZE + (m.wParam - HTLEFT + 1), m.lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (std::int32_t(m.wParam) == HTCAPTION)
            return send(WM_SYSCOMMAND, isMaximized() ? SC_RESTORE : SC_MAXIMIZE, m.lParam);
        return 0;
    case WM_SETTEXT:
        // The payload must be a QString*. Without one nothing changes, yet the message still
        // reports 1.
        if (m.payload) {
            m_text = static_cast<const QString*>(m.payload)->left(1023);
            setWindowTitle(m_text);
        }
        return 1;
    case WM_NCACTIVATE:
        return 1;
    case WM_ERASEBKGND:
        // Fills only when the payload really is a paint DC (see paintDCOf) and the class has a
        // valid background.
        if (UIPaintDC* dc = paintDCOf(m); dc && m_class.background.isValid())
            dc->fillRect(clientRect(), m_class.background);
        return 1;
    case WM_MOUSEWHEEL:
        // The wheel bubbles to the nearest bound UIWindow parent, and from there upward while each
        // level falls back here; the topmost window returns 0.
        if (UIWindow* parent = parentWindow())
            return parent->sendSelf(m);
        return 0;
    default:
        return 0;
    }
}

std::int32_t UIWindow::frameHitTest(QPoint) const
{
    // Default: the whole non-client frame is inert. Derived windows override this to report
    // captions and borders.
    return HTNOWHERE;
}

UIPaintDC* UIWindow::paintDCOf(const UIMessage& message)
{
    // The payload is read as a UIPaintDC only for the two messages that carry one, so an unrelated
    // payload is never misread.
    if (message.message != WM_NCPAINT && message.message != WM_ERASEBKGND)
        return nullptr;
    return static_cast<UIPaintDC*>(message.payload);
}

UIResult UIWindow::onSetCursor(const UIMessage& m)
{
    // Reapplied on every WM_SETCURSOR, which routeMouse sends on each move, so the window keeps
    // its stored cursor.
    setCursor(m_cursor);
    return defaultProc(m);
}

UIResult UIWindow::onEraseBackground(const UIMessage& m)
{
    // In background mode, erasing means capturing the parent's look instead of filling. When
    // double buffered, nothing is erased because routePaint fills the buffer itself.
    if (m_backgroundMode)
        return captureBackground();
    if (m_doubleBuffered)
        return 1;
    return defaultProc(m);
}

UIResult UIWindow::captureBackground()
{
    // With capture-on-erase off, any earlier capture is kept as it is.
    if (!m_captureOnErase)
        return 1;
    m_captured = QPixmap();
    QWidget* parent = parentWidget();
    if (!parent || size().isEmpty())
        return 1;
    // Only the parent's own drawing: its children (this one among them) are left out, so the
    // capture never contains the control's previous look.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: a 100×20 widget at ratio 2 gives a 200×40 pixmap, which the ratio
    // draws back at 100×20.
    QPixmap capture(size() * ratio);
    capture.setDevicePixelRatio(ratio);
    capture.fill(Qt::transparent);
    // geometry() is in parent coordinates. Rendering that region at QPoint() puts the part of the
    // parent under this window at the pixmap's origin.
    parent->render(&capture, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    m_captured = capture;
    return 1;
}

void UIWindow::drawCapturedBackground(UIPaintDC& dc)
{
    if (!m_captured.isNull() && dc.isValid())
        dc.painter()->drawPixmap(clientRect(), m_captured);
}

QRect UIWindow::clientArea() const
{
    // Widget rectangle minus the non-client margins. A 200×100 widget with 8-pixel margins on
    // every side has client area (8, 8) sized 184×84, client origin (8, 8) and client rect (0, 0,
    // 184, 84).
    return rect().marginsRemoved(nonClientMargins());
}

QPoint UIWindow::clientOrigin() const
{
    return clientArea().topLeft();
}

QRect UIWindow::clientRect() const
{
    return QRect(QPoint(0, 0), clientArea().size());
}

QRect UIWindow::windowRect() const
{
    // Global screen coordinates of the whole widget, frame included.
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

void UIWindow::moveWindow(int x, int y, int width, int height, int repaint)
{
    if (!exists())
        return;
    // Width, height and repaint all -1 means a move only: the size is kept and a repaint is
    // requested.
    if (width == -1 && height == -1 && repaint == -1) {
        width = this->width();
        height = this->height();
        repaint = 1;
    }
    QPoint position(x, y);
    if (!isWindow()) {
        // A child's position is taken as relative to its parent's client area, as in create.
        if (const UIWindow* parent = dynamic_cast<UIWindow*>(parentWidget()))
            position += parent->clientOrigin();
    }
    // Negative sizes clamp to 0.
    setGeometry(QRect(position, QSize(std::max(0, width), std::max(0, height))));
    if (repaint)
        QWidget::update();
}

void UIWindow::invalidate(const QRect& rect, bool erase)
{
    if (!exists())
        return;
    // The skip flag applies to the whole next paint, not only to this rectangle, and routePaint
    // clears it once used.
    if (!erase)
        m_skipErase = true;
    if (rect.isNull())
        QWidget::update();
    else
        QWidget::update(rect.translated(clientOrigin()));
}

void UIWindow::redraw()
{
    // Invalidates without erasing, then repaints at once.
    invalidate(QRect(), false);
    updateWindow();
}

void UIWindow::updateWindow()
{
    // Synchronous repaint, refused while a paint is in progress so painting cannot nest.
    if (exists() && isVisible() && !m_inPaint)
        QWidget::repaint();
}

void UIWindow::destroyWindow()
{
    if (!exists())
        return;
    // WM_DESTROY goes out while still bound, so handlers can still send messages. Child UIWindows
    // follow, and each of those recurses into its own children. The QWidget itself is only hidden,
    // not deleted.
    send(WM_DESTROY);
    for (QObject* child : children()) {
        if (auto* window = dynamic_cast<UIWindow*>(child))
            window->destroyWindow();
    }
    unbind();
    setVisible(false);
}

void UIWindow::showWindow()
{
    if (exists())
        setVisible(true);
}

void UIWindow::hideWindow()
{
    if (exists())
        setVisible(false);
}

bool UIWindow::isWindowVisible() const
{
    return exists() && isVisible();
}

void UIWindow::enableWindow()
{
    if (exists())
        setEnabled(true);
}

void UIWindow::disableWindow()
{
    if (exists())
        setEnabled(false);
}

bool UIWindow::isWindowEnabled() const
{
    return exists() && isEnabled();
}

void UIWindow::setWindowText(const QString& text)
{
    if (!exists())
        return;
    QString copy = text;
    // The local copy is the WM_SETTEXT payload; it lives only for the synchronous send, which is
    // why setting text is never posted.
    send(WM_SETTEXT, 0, 0, &copy);
}

bool UIWindow::setTimer(std::uint32_t id, int milliseconds, TimerCallback callback)
{
    if (!exists())
        return false;
    // A timer with the same id is replaced, not duplicated.
    killWindowTimer(id);
    // Negative intervals clamp to 0, and a Qt timer id of 0 means it could not be started.
    const int qtId = startTimer(std::max(0, milliseconds));
    if (qtId == 0)
        return false;
    // Holds the Qt timer id, the callback and the interval. With a callback, ticks call it;
    // without one, ticks send WM_TIMER.
    m_timers[id] = Timer{qtId, std::move(callback), std::max(0, milliseconds)};
    return true;
}

bool UIWindow::killWindowTimer(std::uint32_t id)
{
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return false;
    QObject::killTimer(found->second.qtId);
    m_timers.erase(found);
    return true;
}

void UIWindow::setCapture()
{
    // Only a bound, visible window grabs the mouse.
    if (exists() && isVisible())
        grabMouse();
}

void UIWindow::releaseCapture()
{
    // Releases whichever widget holds the grab, even one other than this window.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

bool UIWindow::hasCapture() const
{
    return exists() && QWidget::mouseGrabber() == this;
}

void UIWindow::trackMouseHover()
{
    m_trackHover = true;
    // One-shot: once 400 ms pass with no move in the client area (routeMouse restarts the timer),
    // a single WM_MOUSEHOVER is sent and tracking ends until this is called again. Leaving the
    // window stops the timer.
    m_hoverTimer.start(400, this);
}

void UIWindow::setWindowCursor(const QCursor& cursor)
{
    m_cursor = cursor;
    setCursor(cursor);
}

void UIWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_hoverTimer.timerId()) {
        m_hoverTimer.stop();
        if (m_trackHover && exists()) {
            m_trackHover = false;
            // Reported in client coordinates.
            const QPoint point = mapFromGlobal(QCursor::pos()) - clientOrigin();
            send(WM_MOUSEHOVER, 0, makeLParam(point.x(), point.y()));
        }
        return;
    }
    for (const auto& [id, timer] : m_timers) {
        if (timer.qtId != event->timerId())
            continue;
        const std::uint32_t timerId = id;
        if (timer.callback) {
            TimerCallback callback = timer.callback; // it may kill its own timer
            // The loop returns right after the call, because the callback may have erased this map
            // entry.
            callback(m_handle, timerId);
        } else {
            send(WM_TIMER, timerId, 0);
        }
        return;
    }
    // Timer ids that belong to neither table go to QWidget.
    QWidget::timerEvent(event);
}

void UIWindow::closeEvent(QCloseEvent* event)
{
    // The window system's close button asks, like the caption's: the window decides.
    event->ignore();
    if (exists())
        send(WM_CLOSE);
}

void UIWindow::paintEvent(QPaintEvent*)
{
    // m_inPaint marks the one stretch in which routePaint really draws; elsewhere a WM_PAINT only
    // schedules an update.
    if (!exists())
        return;
    m_inPaint = true;
    routePaint();
    m_inPaint = false;
}

UIResult UIWindow::routePaint()
{
    if (!m_inPaint) {
        // Painting happens when the window system asks; a sent WM_PAINT schedules one.
        QWidget::update();
        return 0;
    }
    // The skip-erase request from invalidate is consumed by this paint.
    const bool erase = !m_skipErase;
    m_skipErase = false;
    // If beginPaint fails, nothing is drawn.
    if (!beginPaint())
        return 0;
    QPainter painter(this);
    if (!nonClientMargins().isNull()) {
        // WM_NCPAINT gets the unclipped, untranslated painter, so the frame can draw outside the
        // client area; it is sent only when there are margins.
        UIPaintDC frameDC(&painter);
        send(WM_NCPAINT, 0, 0, &frameDC);
    }
    const QRect area = clientArea();
    if (area.isEmpty()) {
        // endPaint still runs, to pair with the successful beginPaint.
        endPaint();
        return 0;
    }
    painter.setClipRect(area);
    // Clip and shift so handlers paint in client coordinates starting at (0, 0).
    painter.translate(area.topLeft());

    if (m_doubleBuffered) {
        const qreal ratio = devicePixelRatioF();
        // The buffer is sized in device pixels like the background capture. After the erase
        // message it is always covered, with the captured parent look or a solid background,
        // before paint draws on it.
        QPixmap buffer(area.size() * ratio);
        buffer.setDevicePixelRatio(ratio);
        {
            QPainter bufferPainter(&buffer);
            UIPaintDC dc(&bufferPainter);
            if (erase)
                send(WM_ERASEBKGND, 0, 0, &dc);
            if (m_backgroundMode && !m_captured.isNull())
                drawCapturedBackground(dc);
            else
                dc.fillRect(clientRect(),
                            m_class.background.isValid() ? m_class.background : kMenuColour);
            paint(dc);
        }
        // (0, 0) here is the client origin, because of the translation above.
        painter.drawPixmap(0, 0, buffer);
    } else {
        UIPaintDC dc(&painter);
        if (erase)
            send(WM_ERASEBKGND, 0, 0, &dc);
        // Unbuffered, there is no fill: what shows beneath paint's output is whatever erasing or
        // the captured background drew.
        if (m_backgroundMode)
            drawCapturedBackground(dc);
        paint(dc);
    }
    painter.end();
    endPaint();
    return 0;
}

namespace {

std::uint32_t keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // Maps Qt buttons and Shift and Ctrl onto MK_ flags; Alt has no flag here.
    std::uint32_t state = 0;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    return state;
}

} // namespace

bool UIWindow::event(QEvent* event)
{
    // A disabled window takes no input: Qt's own check lives in QWidget::event, which the
    // routing below would otherwise bypass.
    if (!isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return QWidget::event(event);
        default:
            break;
        }
    }
    // Posted messages are checked after the disabled-input filter, so a disabled window still
    // receives them.
    if (event->type() == postedEventType()) {
        const UIMessage& message = static_cast<PostedMessage*>(event)->message();
        // A window destroyed (or destroyed and created again) since the post gets nothing.
        if (exists() && message.window == m_handle)
            windowProc(message);
        return true;
    }
    if (!exists())
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        routeMouse(event);
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        routeKey(event);
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint global = wheel->globalPosition().toPoint();
        std::uint32_t state = keyState(wheel->buttons(), wheel->modifiers());
        // Qt's angle delta is in eighths of a degree, commonly 120 per notch, so one notch toward
        // the user typically sends −120, cast to unsigned inside wParam.
        int delta = wheel->angleDelta().y();
        // A sideways wheel or swipe is what Shift+wheel is everywhere: a horizontal scroll.
        if (delta == 0 && wheel->angleDelta().x() != 0) {
            delta = wheel->angleDelta().x();
            state |= MK_SHIFT;
        }
        // A zero delta sends nothing, but the event is still consumed.
        if (delta != 0)
            send(WM_MOUSEWHEEL, makeWParam(state, std::uint32_t(delta)),
                 makeLParam(global.x(), global.y()));
        return true;
    }
    case QEvent::Leave:
        // WM_MOUSELEAVE is sent on every leave, whether or not hover tracking was asked for.
        m_hoverTimer.stop();
        send(WM_MOUSELEAVE);
        return QWidget::event(event);
    case QEvent::Resize: {
        // WM_SIZE reports the client size, not the widget size: 200×100 with margins of 8 left and
        // right, 25 on top and 8 below reports 184×67.
        const QSize client = clientArea().size();
        const std::uint32_t kind = isMinimized()   ? SIZE_MINIMIZED
                                   : isMaximized() ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
        send(WM_SIZE, kind, makeLParam(client.width(), client.height()));
        return QWidget::event(event);
    }
    case QEvent::WindowStateChange: {
        // A state change without a size change (minimizing) is reported as well.
        const QSize client = clientArea().size();
        const std::uint32_t kind = isMinimized()   ? SIZE_MINIMIZED
                                   : isMaximized() ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
        send(WM_SIZE, kind, makeLParam(client.width(), client.height()));
        return QWidget::event(event);
    }
    case QEvent::ActivationChange:
        // Only top-level windows get activation messages: WM_NCACTIVATE first, then WM_ACTIVATE.
        if (isWindow()) {
            const bool active = isActiveWindow();
            send(WM_NCACTIVATE, active ? 1 : 0);
            send(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE);
        }
        return QWidget::event(event);
    case QEvent::ApplicationFontChange:
        send(WM_FONTCHANGE);
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
}

void UIWindow::routeMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    const QPoint global = mouse->globalPosition().toPoint();
    // A move armed by SC_MOVE waits here. Any press, release or double click cancels it, and a
    // move without the left button leaves it armed. A left-button drag of at least half the drag
    // distance starts the system move and swallows the event; with a distance of 10, moving 3
    // across and 2 down (Manhattan length 5) starts it.
    if (m_pendingMoveFrom) {
        const bool dragging =
            event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton);
        if (!dragging && event->type() != QEvent::MouseMove) {
            m_pendingMoveFrom.reset();
        } else if (dragging && (global - *m_pendingMoveFrom).manhattanLength() >=
                                   QGuiApplication::styleHints()->startDragDistance() / 2) {
            m_pendingMoveFrom.reset();
            if (QWindow* platformWindow = windowHandle())
                platformWindow->startSystemMove();
            return;
        }
    }
    const Qt::MouseButton button = mouse->button();
    const std::uint32_t state = keyState(mouse->buttons(), mouse->modifiers());

    std::int32_t hit = HTCLIENT;
    // While this window holds the grab, every event counts as client input, even outside the
    // widget. Otherwise events outside it are dropped, except releases.
    if (!hasCapture()) {
        if (!rect().contains(point) && event->type() != QEvent::MouseButtonRelease)
            return; // over another window
        hit = send(WM_NCHITTEST, 0, makeLParam(global.x(), global.y()));
    }
    if (event->type() == QEvent::MouseMove) {
        // wParam carries the window handle; lParam packs the hit code together with WM_MOUSEMOVE.
        send(WM_SETCURSOR, std::uint32_t(m_handle), std::int32_t(makeWParam(hit, WM_MOUSEMOVE)));
        if (m_trackHover && hit == HTCLIENT)
            m_hoverTimer.start(400, this);
    }

    if (hit != HTCLIENT) {
        // Non-client messages carry global screen coordinates, not client ones.
        const std::int32_t where = makeLParam(global.x(), global.y());
        const auto code = std::uint32_t(hit);
        switch (event->type()) {
        case QEvent::MouseMove:
            send(WM_NCMOUSEMOVE, code, where);
            break;
        case QEvent::MouseButtonPress:
            if (button == Qt::LeftButton)
                send(WM_NCLBUTTONDOWN, code, where);
            else if (button == Qt::RightButton)
                send(WM_NCRBUTTONDOWN, code, where);
            break;
        case QEvent::MouseButtonRelease:
            if (button == Qt::LeftButton)
                send(WM_NCLBUTTONUP, code, where);
            else if (button == Qt::RightButton)
                send(WM_NCRBUTTONUP, code, where);
            break;
        case QEvent::MouseButtonDblClick:
            if (button == Qt::LeftButton)
                send(WM_NCLBUTTONDBLCLK, code, where);
            else if (button == Qt::RightButton)
                send(WM_NCRBUTTONDOWN, code, where);
            break;
        default:
            break;
        }
        return;
    }

    // Client messages carry coordinates relative to the client origin.
    const QPoint client = point - clientOrigin();
    const std::int32_t where = makeLParam(client.x(), client.y());
    const bool doubleClicks = m_class.style & CS_DBLCLKS;
    switch (event->type()) {
    case QEvent::MouseMove:
        send(WM_MOUSEMOVE, state, where);
        break;
    case QEvent::MouseButtonPress:
        if (button == Qt::LeftButton)
            send(WM_LBUTTONDOWN, state, where);
        else if (button == Qt::RightButton)
            send(WM_RBUTTONDOWN, state, where);
        break;
    case QEvent::MouseButtonRelease:
        if (button == Qt::LeftButton)
            send(WM_LBUTTONUP, state, where);
        else if (button == Qt::RightButton)
            send(WM_RBUTTONUP, state, where);
        break;
    case QEvent::MouseButtonDblClick:
        // Without CS_DBLCLKS the second click is an ordinary press.
        if (button == Qt::LeftButton)
            send(doubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, state, where);
        else if (button == Qt::RightButton)
            send(doubleClicks ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, state, where);
        break;
    default:
        break;
    }
}

void UIWindow::routeKey(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    const std::uint32_t virtualKey = virtualKeyOf(key->key());
    // Alt held, or F10 alone, makes it a system key, which produces WM_SYS* messages and no
    // WM_CHAR.
    const bool system = key->modifiers() & Qt::AltModifier || key->key() == Qt::Key_F10;
    // Repeat count 1; bit 30 = the key was down before, bit 31 = released.
    std::int32_t flags = 1;
    if (key->isAutoRepeat())
        flags |= 1 << 30;
    if (event->type() == QEvent::KeyPress) {
        if (virtualKey)
            send(system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, flags);
        if (!system) {
            // One WM_CHAR per UTF-16 unit of the key's text, sent even when the key has no
            // virtual-key code.
            for (const QChar c : key->text())
                send(WM_CHAR, c.unicode(), flags);
        }
    } else if (virtualKey) {
        // A release sets bits 30 and 31 on top of the repeat count.
        flags |= std::int32_t(3u << 30);
        send(system ? WM_SYSKEYUP : WM_KEYUP, virtualKey, flags);
    }
}

void postQuitMessage(int exitCode)
{
    // Queued, so the exit takes effect only after the current handler returns to the event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
        Qt::QueuedConnection);
}

} // namespace ui
