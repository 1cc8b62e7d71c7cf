#pragma once

#include "UIMessage.h"
#include "UIPaintDC.h"

#include <QBasicTimer>
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QMargins>
#include <QPixmap>
#include <QWidget>

#include <optional>

#include <functional>
#include <map>

namespace ui {

// What prepareClass may change before a window is created.
struct UIWindowClass {
    QString name;
    std::uint32_t style = CS_HREDRAW | CS_VREDRAW;
    QIcon icon;
    QColor background;             // erases the client area; invalid = none
    std::optional<QCursor> cursor; // none: the window's own cursor field decides
};

using TimerCallback = std::function<void(UIHandle window, std::uint32_t id)>;

// The base of every window of the program. A window object is constructed, created (which
// binds it to a handle and routes every input, paint and timer event through windowProc as a
// message), destroyed with destroyWindow, and deleted by its owner. Derived classes override
// only the operations they need; each operation's result is the message result.
//
// A window may have a non-client frame (nonClientMargins): mouse events over it arrive as the
// non-client messages with the hit-test code, WM_NCPAINT draws it, and client coordinates,
// client painting and child positions start inside it.
class UIWindow : public QWidget {
public:
    explicit UIWindow(int controlId = 0);
    ~UIWindow() override;
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    // parent may be none for a top-level window. Style WS_DEFAULT means a visible child window
    // placed by prepareCreate; with an explicit style the window starts at (0, 0) with no size
    // and is placed later with moveWindow. False when prepareClass or prepareCreate refuse,
    // onCreate answers -1, or the window already exists; no partial window remains.
    [[nodiscard]] bool create(UIWindow* parent, const QString& title,
                              std::uint32_t style = WS_DEFAULT);

    [[nodiscard]] UIHandle handle() const { return m_handle; }
    [[nodiscard]] bool exists() const { return m_handle != UIHandle::None; }
    [[nodiscard]] int controlId() const { return m_controlId; }
    void setControlId(int id) { m_controlId = id; }
    [[nodiscard]] bool isDialog() const { return m_kind == 1; }
    [[nodiscard]] const UIWindowClass& windowClass() const { return m_class; }

    // The object bound to a handle, or none.
    [[nodiscard]] static UIWindow* fromHandle(UIHandle handle);
    [[nodiscard]] UIHandle parentHandle() const;
    [[nodiscard]] UIWindow* parentWindow() const;

    // Messages. A send calls the target's windowProc at once and answers its result (0 when
    // the handle has no object); a post queues the record and delivers it later, unless the
    // window was destroyed in between.
    static UIResult sendToHandle(UIHandle target, std::uint32_t message, std::uint32_t wParam,
                                 std::int32_t lParam, void* payload = nullptr);
    static bool postToHandle(UIHandle target, std::uint32_t message, std::uint32_t wParam,
                             std::int32_t lParam);
    UIResult sendTo(UIWindow* target, const UIMessage& message);
    UIResult sendSelf(const UIMessage& message);
    UIResult send(std::uint32_t message, std::uint32_t wParam = 0, std::int32_t lParam = 0,
                  void* payload = nullptr);
    bool postTo(UIWindow* target, const UIMessage& message);
    bool postSelf(const UIMessage& message);
    bool post(std::uint32_t message, std::uint32_t wParam = 0, std::int32_t lParam = 0);

    // Window operations; each does nothing when the window does not exist.
    // width, height and repaint all -1 keep the size and repaint. Child positions are in the
    // parent's client coordinates, top-level ones on the screen.
    void moveWindow(int x, int y, int width = -1, int height = -1, int repaint = -1);
    void invalidate(const QRect& rect = QRect(), bool erase = true);
    void redraw();
    void updateWindow();
    void destroyWindow();
    void showWindow();
    void hideWindow();
    [[nodiscard]] bool isWindowVisible() const;
    void enableWindow();
    void disableWindow();
    [[nodiscard]] bool isWindowEnabled() const;
    void setWindowText(const QString& text);
    [[nodiscard]] QString windowText() const { return m_text; }
    [[nodiscard]] QRect clientRect() const;    // at (0, 0), client size
    [[nodiscard]] QRect windowRect() const;    // on the screen, frame included
    [[nodiscard]] QPoint clientOrigin() const; // client (0, 0) in widget coordinates

    // A timer of the same id replaces the previous one. With a callback the callback runs
    // instead of WM_TIMER.
    bool setTimer(std::uint32_t id, int milliseconds, TimerCallback callback = {});
    bool killWindowTimer(std::uint32_t id);
    [[nodiscard]] bool hasTimer(std::uint32_t id) const { return m_timers.count(id) != 0; }
    // The period a running timer was set with; -1 when none runs under the id.
    [[nodiscard]] int timerPeriod(std::uint32_t id) const
    {
        const auto found = m_timers.find(id);
        return found == m_timers.end() ? -1 : found->second.period;
    }

    void setCapture();
    static void releaseCapture();
    [[nodiscard]] bool hasCapture() const;
    // One WM_MOUSEHOVER after the cursor rests over the client for 400 ms.
    void trackMouseHover();

    void setWindowCursor(const QCursor& cursor);
    [[nodiscard]] const QCursor& windowCursor() const { return m_cursor; }

    [[nodiscard]] bool doubleBuffered() const { return m_doubleBuffered; }
    void setDoubleBuffered(bool on) { m_doubleBuffered = on; }
    [[nodiscard]] bool backgroundMode() const { return m_backgroundMode; }
    void setBackgroundMode(bool showParent) { m_backgroundMode = showParent; }
    void setCaptureOnErase(bool allowed) { m_captureOnErase = allowed; }
    [[nodiscard]] const QPixmap& capturedBackground() const { return m_captured; }

    // The dispatcher: turns a message into the call of its operation.
    virtual UIResult windowProc(const UIMessage& message);
    // What happens to a message nobody handles: the platform's own behaviour for it.
    virtual UIResult defaultProc(const UIMessage& message);

protected:
    virtual bool prepareClass(UIWindowClass& windowClass);
    virtual bool prepareCreate(QString& title, std::uint32_t& style, QRect& rect);
    // The frame around the client area; none by default.
    [[nodiscard]] virtual QMargins nonClientMargins() const { return {}; }
    // The hit-test code of a point of the window (widget coordinates) outside the client.
    [[nodiscard]] virtual std::int32_t frameHitTest(QPoint point) const;

    virtual UIResult onCreate(const UIMessage&) { return 0; }
    virtual UIResult onAfterCreate(const UIMessage&) { return 0; }
    virtual void onUser2(const UIMessage&) {}
    virtual void onUser3(const UIMessage&) {}
    virtual UIResult onClose(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onDestroy(const UIMessage&) { return 0; }
    virtual UIResult onCommand(const UIMessage&) { return 0; }
    virtual UIResult onSysCommand(const UIMessage& m) { return defaultProc(m); }
    virtual bool beginPaint() { return true; }
    virtual void endPaint() {}
    virtual void paint(UIPaintDC&) {}
    virtual UIResult captureBackground();
    virtual void drawCapturedBackground(UIPaintDC& dc);
    virtual UIResult onEraseBackground(const UIMessage& m);
    virtual UIResult onTimer(const UIMessage&) { return 0; }
    virtual UIResult onSetCursor(const UIMessage& m);
    virtual UIResult onSize(const UIMessage&) { return 0; }
    virtual UIResult onMouseMove(const UIMessage&) { return 0; }
    virtual UIResult onLButtonUp(const UIMessage&) { return 0; }
    virtual UIResult onLButtonDoubleClick(const UIMessage&) { return 0; }
    virtual UIResult onLButtonDown(const UIMessage&) { return 0; }
    virtual UIResult onRButtonUp(const UIMessage&) { return 0; }
    virtual UIResult onRButtonDown(const UIMessage&) { return 0; }
    virtual UIResult onMouseHover(const UIMessage&) { return 0; }
    virtual UIResult onMouseLeave(const UIMessage&) { return 0; }
    virtual UIResult onFontChange(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onMouseWheel(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onGetMinMaxInfo(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcLButtonDoubleClick(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcLButtonDown(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcRButtonDown(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcMouseMove(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcRButtonUp(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcLButtonUp(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcHitTest(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcPaint(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onNcActivate(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onSetText(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onCtlColorDialog(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onCtlColorEdit(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onCtlColorMessageBox(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onCtlColorListBox(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onCtlColorStatic(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onCtlColorButton(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onPaletteChanged(const UIMessage&) { return 0; }
    virtual UIResult onQueryNewPalette(const UIMessage&) { return 0; }
    virtual UIResult onChar(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onSysKeyDown(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onSysKeyUp(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onKeyUp(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onKeyDown(const UIMessage& m) { return defaultProc(m); }
    virtual UIResult onActivate(const UIMessage&) { return 0; }
    virtual UIResult onTimeChange(const UIMessage&) { return 0; }
    virtual UIResult onExitMenuLoop(const UIMessage&) { return 0; }
    virtual UIResult onMeasureItem(const UIMessage&) { return 0; }
    virtual UIResult onDrawItem(const UIMessage&) { return 0; }

    // The dialog variant sets this in its constructor.
    void setKind(int kind) { m_kind = kind; }
    // The window-coordinate painter of the current WM_NCPAINT, or none outside of it.
    [[nodiscard]] static UIPaintDC* paintDCOf(const UIMessage& message);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    UIResult routePaint();
    void routeMouse(QEvent* event);
    void routeKey(QEvent* event);
    void unbind();
    [[nodiscard]] QRect clientArea() const; // client rectangle in widget coordinates

    std::optional<QPoint> m_pendingMoveFrom; // a caption press waiting for the pointer to move
    bool m_doubleBuffered = true;
    bool m_backgroundMode = false;
    QPixmap m_captured;
    bool m_captureOnErase = true;
    UIHandle m_handle = UIHandle::None;
    int m_controlId = 0;
    int m_kind = 0;
    QString m_text;
    QCursor m_cursor{Qt::ArrowCursor};
    UIWindowClass m_class;

    struct Timer {
        int qtId = 0;
        TimerCallback callback;
        int period = 0;
    };
    std::map<std::uint32_t, Timer> m_timers;
    QBasicTimer m_hoverTimer;
    bool m_trackHover = false;
    bool m_skipErase = false;
    bool m_inPaint = false;
};

// Queues the end of the running event loop with the given exit code.
void postQuitMessage(int exitCode);

} // namespace ui
