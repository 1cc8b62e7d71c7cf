/*
 * Tests how UIWindow turns Qt events and direct calls into message records and routes each record
 * to a named operation. It uses RecordingWindow, which logs each operation name in calls and each
 * record in messages. The fixture creates a visible top-level parent with a child under it, drains
 * posted events so the child's deferred afterCreate arrives, and then clears the log, so each test
 * starts from an empty record. Further tests cover failed creation, handle lookup after
 * destruction, send versus post, timers, capture, and UIDialog's modal run, centring and its own
 * message routing.
 */
#include "RecordingWindow.h"

#include <uikit/UIDialog.h>
#include <uikit/UIKeys.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

using namespace ui;

namespace {

void processPosted()
{
    // sendPostedEvents delivers queued events now, and processEvents then handles anything those
    // produced. Deferred messages such as afterCreate arrive only after this.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Pairs a message number with the operation name RecordingWindow is expected to log first for it.
struct Route {
    std::uint32_t message;
    const char* call;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The parent gets an explicit style. The child below is given none, so it takes the
        // default creation path.
        ASSERT_TRUE(parent.create(nullptr, QStringLiteral("parent"), WS_OVERLAPPEDWINDOW));
        parent.moveWindow(0, 0, 200, 150);
        parent.showWindow();
        ASSERT_TRUE(window.create(&parent, QStringLiteral("child")));
        // The child's afterCreate is posted, so draining it before clear keeps it out of every
        // test's log.
        processPosted();
        window.clear();
    }
    void TearDown() override
    {
        window.destroyWindow();
        parent.destroyWindow();
    }

    RecordingWindow parent;
    RecordingWindow window;
};

} // namespace

TEST_F(WindowTest, EveryMessageReachesItsOperation)
{
    // Numbers the window does not route, such as WM_USER + 0x100, fall through to the default
    // operation.
    const Route routes[] = {
        {WM_CREATE, "create"},
        {WM_USER + 1, "afterCreate"},
        {WM_USER + 2, "user2"},
        {WM_USER + 3, "user3"},
        {WM_CLOSE, "close"},
        {WM_COMMAND, "command"},
        {WM_SYSCOMMAND, "sysCommand"},
        {WM_ERASEBKGND, "eraseBackground"},
        {WM_TIMER, "timer"},
        {WM_SETCURSOR, "setCursor"},
        {WM_SIZE, "size"},
        {WM_MOUSEMOVE, "mouseMove"},
        {WM_LBUTTONUP, "lButtonUp"},
        {WM_LBUTTONDBLCLK, "lButtonDoubleClick"},
        {WM_LBUTTONDOWN, "lButtonDown"},
        {WM_RBUTTONUP, "rButtonUp"},
        {WM_RBUTTONDOWN, "rButtonDown"},
        {WM_MOUSEHOVER, "mouseHover"},
        {WM_MOUSELEAVE, "mouseLeave"},
        {WM_FONTCHANGE, "fontChange"},
        {WM_MOUSEWHEEL, "mouseWheel"},
        {WM_GETMINMAXINFO, "getMinMaxInfo"},
        {WM_NCLBUTTONDBLCLK, "ncLButtonDoubleClick"},
        {WM_NCLBUTTONDOWN, "ncLButtonDown"},
        {WM_NCRBUTTONDOWN, "ncRButtonDown"},
        {WM_NCMOUSEMOVE, "ncMouseMove"},
        {WM_NCRBUTTONUP, "ncRButtonUp"},
        {WM_NCLBUTTONUP, "ncLButtonUp"},
        {WM_NCHITTEST, "ncHitTest"},
        {WM_NCPAINT, "ncPaint"},
        {WM_NCACTIVATE, "ncActivate"},
        {WM_SETTEXT, "setText"},
        {WM_CTLCOLORDLG, "ctlColorDialog"},
        {WM_CTLCOLOREDIT, "ctlColorEdit"},
        {WM_CTLCOLORMSGBOX, "ctlColorMessageBox"},
        {WM_CTLCOLORLISTBOX, "ctlColorListBox"},
        {WM_CTLCOLORSTATIC, "ctlColorStatic"},
        {WM_CTLCOLORBTN, "ctlColorButton"},
        {WM_PALETTECHANGED, "paletteChanged"},
        {WM_QUERYNEWPALETTE, "queryNewPalette"},
        {WM_CHAR, "char"},
        {WM_SYSKEYDOWN, "sysKeyDown"},
        {WM_SYSKEYUP, "sysKeyUp"},
        {WM_KEYUP, "keyUp"},
        {WM_KEYDOWN, "keyDown"},
        {WM_ACTIVATE, "activate"},
        {WM_TIMECHANGE, "timeChange"},
        {WM_EXITMENULOOP, "exitMenuLoop"},
        {WM_USER + 0x100, "default"},
        {WM_MEASUREITEM, "default"}, // only dialogs route these two
        {WM_DRAWITEM, "default"},
    };
    // Each message goes out with wParam 7 and lParam 9. The record must carry both through
    // unchanged and be stamped with the receiving window's handle.
    for (const Route& route : routes) {
        window.clear();
        window.send(route.message, 7, 9);
        ASSERT_FALSE(window.calls.isEmpty()) << route.call;
        EXPECT_EQ(window.calls.first(), QString::fromLatin1(route.call)) << route.call;
        EXPECT_EQ(window.messages.front().wParam, 7u);
        EXPECT_EQ(window.messages.front().lParam, 9);
        EXPECT_EQ(window.messages.front().window, window.handle());
    }
    // 42 is what the recording window's command operation returns, and send hands it back to the
    // caller.
    EXPECT_EQ(window.send(WM_COMMAND, 1, 0), 42) << "the operation's result is the answer";
}

TEST_F(WindowTest, DestroyIsRoutedAndUnbindsTheHandle)
{
    const UIHandle handle = window.handle();
    // After destruction the handle no longer maps to any object, so a lookup by it finds nothing.
    window.destroyWindow();
    EXPECT_TRUE(window.calls.contains(QStringLiteral("destroy")));
    EXPECT_FALSE(window.exists());
    EXPECT_EQ(UIWindow::fromHandle(handle), nullptr);
}

TEST_F(WindowTest, MouseEventsArriveAsClientMessages)
{
    const QPoint at(10, 12);
    // Shift with the left button is expected as MK_LBUTTON | MK_SHIFT in wParam, with x 10 and y
    // 12 unpacked from lParam.
    QMouseEvent press(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&window, &press);
    const UIMessage* down = window.find(QStringLiteral("lButtonDown"));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(xFromLParam(down->lParam), 10);
    EXPECT_EQ(yFromLParam(down->lParam), 12);
    EXPECT_EQ(down->wParam, MK_LBUTTON | MK_SHIFT);

    // On release the changed button is the right one while no buttons remain held. The up message
    // is chosen from the changed button.
    QMouseEvent release(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    EXPECT_NE(window.find(QStringLiteral("rButtonUp")), nullptr);

    QMouseEvent move(QEvent::MouseMove, QPoint(3, 4), window.mapToGlobal(QPoint(3, 4)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    // A single move yields both a setCursor record and a mouseMove record.
    EXPECT_NE(window.find(QStringLiteral("setCursor")), nullptr);
    EXPECT_NE(window.find(QStringLiteral("mouseMove")), nullptr);
}

TEST_F(WindowTest, DoubleClickNeedsTheClassStyle)
{
    // The child's class has no CS_DBLCLKS: the second click is a plain press.
    const QPoint at(5, 5);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, window.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &twice);
    // filter keeps every call that contains "lButton", so an extra lButtonDoubleClick would show
    // up here.
    EXPECT_EQ(window.calls.filter(QStringLiteral("lButton")),
              QStringList{QStringLiteral("lButtonDown")});
}

TEST_F(WindowTest, KeysArriveAsKeyAndCharacterMessages)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&window, &press);
    // A printable key gives two records: keyDown carries the virtual key 'A' in uppercase, and
    // char carries the typed text 'a'.
    ASSERT_EQ(window.calls, (QStringList{QStringLiteral("keyDown"), QStringLiteral("char")}));
    EXPECT_EQ(window.messages[0].wParam, std::uint32_t('A'));
    EXPECT_EQ(window.messages[1].wParam, std::uint32_t('a'));

    window.clear();
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    QApplication::sendEvent(&window, &alt);
    // With Alt held, the press becomes only sysKeyDown, with no char record.
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("sysKeyDown")});

    window.clear();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    ASSERT_EQ(window.calls, QStringList{QStringLiteral("keyUp")});
    // Qt::Key_Escape must reach the window translated to VK_ESCAPE.
    EXPECT_EQ(window.messages[0].wParam, VK_ESCAPE);
}

TEST_F(WindowTest, ResizeReportsTheClientSize)
{
    // moveWindow produces a size record with SIZE_RESTORED and the new client size: width 40 and
    // height 30, unpacked from lParam.
    window.moveWindow(0, 0, 40, 30);
    const UIMessage* size = window.find(QStringLiteral("size"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->wParam, SIZE_RESTORED);
    EXPECT_EQ(xFromLParam(size->lParam), 40);
    EXPECT_EQ(yFromLParam(size->lParam), 30);
}

TEST_F(WindowTest, UnhandledWheelGoesToTheParent)
{
    // The child leaves the wheel unhandled, so the record reaches the parent. The delta of -120
    // sits in the high word of wParam and reads back as signed 16 bits.
    QWheelEvent wheel(QPointF(4, 4), window.mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
    const UIMessage* atParent = parent.find(QStringLiteral("mouseWheel"));
    ASSERT_NE(atParent, nullptr);
    EXPECT_EQ(std::int16_t(hiWord(atParent->wParam)), -120);
}

TEST_F(WindowTest, AfterCreateArrivesOnceAfterCreationReturns)
{
    RecordingWindow fresh;
    ASSERT_TRUE(fresh.create(&parent, QStringLiteral("fresh")));
    // afterCreate is posted during create, so it is absent when create returns.
    EXPECT_EQ(fresh.calls.first(), QStringLiteral("create"));
    EXPECT_FALSE(fresh.calls.contains(QStringLiteral("afterCreate")));
    processPosted();
    // One drain delivers afterCreate, and a second drain below does not repeat it.
    EXPECT_EQ(fresh.calls.count(QStringLiteral("afterCreate")), 1);
    // By the time afterCreate has run, the window shows the arrow cursor.
    EXPECT_EQ(fresh.windowCursor().shape(), Qt::ArrowCursor);
    processPosted();
    EXPECT_EQ(fresh.calls.count(QStringLiteral("afterCreate")), 1);
}

TEST_F(WindowTest, DefaultStyleAsksPrepareCreateForThePlace)
{
    RecordingWindow fresh;
    // createRect is the place the recording window's prepareCreate supplies. With the default
    // style, create uses it for geometry, shows the window and sets the title.
    fresh.createRect = QRect(5, 6, 70, 30);
    ASSERT_TRUE(fresh.create(&parent, QStringLiteral("placed")));
    EXPECT_TRUE(fresh.prepareCreateCalled);
    EXPECT_EQ(fresh.geometry(), QRect(5, 6, 70, 30));
    EXPECT_TRUE(fresh.isWindowVisible());
    EXPECT_EQ(fresh.windowText(), QStringLiteral("placed"));
}

TEST_F(WindowTest, ExplicitStyleSkipsPrepareCreateAndStartsWithNoSize)
{
    RecordingWindow fresh;
    // Passing a style skips prepareCreate and leaves a hidden window at the origin with zero size
    // until it is moved.
    ASSERT_TRUE(fresh.create(&parent, QStringLiteral("explicit"), WS_CHILD));
    EXPECT_FALSE(fresh.prepareCreateCalled);
    EXPECT_EQ(fresh.geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(fresh.size(), QSize(0, 0));
    EXPECT_FALSE(fresh.isWindowVisible());
    fresh.moveWindow(3, 4, 20, 10);
    EXPECT_EQ(fresh.geometry(), QRect(3, 4, 20, 10));
}

TEST_F(WindowTest, RefusedCreationLeavesNoWindow)
{
    RecordingWindow noClass;
    // There are three ways creation can fail: class registration refused, prepareCreate refused,
    // or the create operation answering -1.
    noClass.refuseClass = true;
    EXPECT_FALSE(noClass.create(&parent, QString()));
    EXPECT_FALSE(noClass.exists());

    RecordingWindow noPlace;
    noPlace.refuseCreate = true;
    EXPECT_FALSE(noPlace.create(&parent, QString()));
    EXPECT_FALSE(noPlace.exists());

    RecordingWindow onCreateFails;
    onCreateFails.createResult = -1;
    EXPECT_FALSE(onCreateFails.create(&parent, QString()));
    EXPECT_FALSE(onCreateFails.exists());
    // A failed create also detaches the widget from its parent.
    EXPECT_EQ(onCreateFails.parentWidget(), nullptr);
    processPosted();
    // No afterCreate is delivered for a creation that failed, even after posted events are
    // drained.
    EXPECT_FALSE(onCreateFails.calls.contains(QStringLiteral("afterCreate")));

    EXPECT_FALSE(window.create(&parent, QString())) << "a window is created once";
}

TEST_F(WindowTest, MessageForAHandleWithoutObjectAnswersZero)
{
    // An arbitrary handle that no window holds answers 0 to a send, and a post to UIHandle::None
    // is refused.
    EXPECT_EQ(UIWindow::sendToHandle(UIHandle(0x7FFFFFF0), WM_COMMAND, 1, 2), 0);
    EXPECT_FALSE(UIWindow::postToHandle(UIHandle::None, WM_COMMAND, 1, 2));

    const UIHandle old = window.handle();
    // The post is queued before destruction. Clearing after destruction removes the destroy
    // record, so a delivered post would be the only entry.
    window.post(WM_COMMAND, 5, 0);
    window.destroyWindow();
    window.clear();
    EXPECT_EQ(UIWindow::sendToHandle(old, WM_COMMAND, 1, 2), 0);
    processPosted();
    EXPECT_TRUE(window.calls.isEmpty()) << "a post for a destroyed window is dropped";
}

TEST_F(WindowTest, SendAnswersAtOncePostArrivesLater)
{
    RecordingWindow other;
    ASSERT_TRUE(other.create(&parent, QStringLiteral("other")));
    processPosted();
    other.clear();

    // sendTo replaces the UIHandle::None in the record with the target's handle and returns the
    // target's answer at once.
    EXPECT_EQ(window.sendTo(&other, UIMessage{UIHandle::None, WM_COMMAND, 3, 4}), 42);
    ASSERT_EQ(other.calls, QStringList{QStringLiteral("command")});
    EXPECT_EQ(other.messages[0].window, other.handle());

    other.clear();
    int payload = 1;
    // The posted record arrives only after posted events are drained, and its payload pointer is
    // cleared on the way.
    EXPECT_TRUE(window.postTo(&other, UIMessage{UIHandle::None, WM_COMMAND, 6, 7, &payload}));
    EXPECT_TRUE(other.calls.isEmpty());
    processPosted();
    ASSERT_EQ(other.calls, QStringList{QStringLiteral("command")});
    EXPECT_EQ(other.messages[0].wParam, 6u);
    EXPECT_EQ(other.messages[0].payload, nullptr) << "a posted record carries no pointer";
}

TEST_F(WindowTest, TimerReachesOnlyItsOwnWindow)
{
    RecordingWindow other;
    ASSERT_TRUE(other.create(&parent, QStringLiteral("other")));
    processPosted();
    other.clear();

    // Even a zero interval needs the event loop to fire, so the loop below waits up to 100 rounds
    // of 10 ms for the first tick.
    ASSERT_TRUE(window.setTimer(7, 0));
    for (int i = 0; i < 100 && !window.find(QStringLiteral("timer")); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const UIMessage* tick = window.find(QStringLiteral("timer"));
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->wParam, 7u);
    EXPECT_FALSE(other.calls.contains(QStringLiteral("timer")));

    // A timer message naming another window is not this window's timer.
    other.windowProc(UIMessage{window.handle(), WM_TIMER, 7, 0});
    EXPECT_FALSE(other.calls.contains(QStringLiteral("timer")));

    // Killing a timer succeeds once. A second kill of the same id reports false because the timer
    // is already gone.
    EXPECT_TRUE(window.killWindowTimer(7));
    EXPECT_FALSE(window.killWindowTimer(7));
}

TEST_F(WindowTest, TimersEndWithTheWindow)
{
    ASSERT_TRUE(window.setTimer(1, 0));
    // Destroying the window ends its timers, and setTimer then refuses because there is no window.
    window.destroyWindow();
    EXPECT_FALSE(window.hasTimer(1));
    EXPECT_FALSE(window.setTimer(1, 0)) << "no timers without a window";
}

TEST_F(WindowTest, CaptureFollowsSetAndRelease)
{
    window.setCapture();
    EXPECT_TRUE(window.hasCapture());
    // releaseCapture takes no window. After it, this window no longer holds the capture.
    UIWindow::releaseCapture();
    EXPECT_FALSE(window.hasCapture());
}

TEST_F(WindowTest, CapturedMouseStaysClientOutsideTheWindow)
{
    window.moveWindow(10, 10, 40, 30);
    window.setCapture();
    // While captured, a release outside the window is still delivered as a client message with its
    // own coordinates: x -5, and y 50, below the 30-pixel height.
    const QPoint outside(-5, 50);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, window.mapToGlobal(outside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    const UIMessage* up = window.find(QStringLiteral("lButtonUp"));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(xFromLParam(up->lParam), -5);
    EXPECT_EQ(yFromLParam(up->lParam), 50);
    // Release the capture so that it does not carry into later tests.
    UIWindow::releaseCapture();
}

TEST_F(WindowTest, SetTextReachesTheTitle)
{
    // setWindowText is routed as a setText message, and the title also changes.
    window.setWindowText(QStringLiteral("renamed"));
    EXPECT_TRUE(window.calls.contains(QStringLiteral("setText")));
    EXPECT_EQ(window.windowText(), QStringLiteral("renamed"));
}

TEST_F(WindowTest, OperationsOnANeverCreatedWindowDoNothing)
{
    RecordingWindow idle;
    // A window that was never created ignores move, show and text, answers 0 to send and false to
    // post, and logs nothing.
    idle.moveWindow(1, 2, 3, 4);
    idle.showWindow();
    idle.setWindowText(QStringLiteral("x"));
    EXPECT_FALSE(idle.isWindowVisible());
    EXPECT_EQ(idle.send(WM_COMMAND), 0);
    EXPECT_FALSE(idle.post(WM_COMMAND));
    EXPECT_TRUE(idle.calls.isEmpty());
}

namespace {

// Dialog whose init schedules a zero-delay timer that runs inside the modal loop. The timer
// records the dialog's top-left, then calls endDialog with endWith, or sends WM_CLOSE when endWith
// is 0.
class TestDialog : public UIDialog {
public:
    QPoint positionDuringRun;
    int initCalls = 0;
    int endWith = 0;

protected:
    // 200 by 100 is the size the centring check below relies on.
    QSize templateSize() const override { return {200, 100}; }
    UIResult onInitDialog(const UIMessage&) override
    {
        ++initCalls;
        QTimer::singleShot(0, this, [this] {
            positionDuringRun = geometry().topLeft();
            if (endWith)
                endDialog(endWith);
            else
                send(WM_CLOSE);
        });
        return 1;
    }
};

} // namespace

TEST(DialogTest, RunModalAnswersTheEndResult)
{
    TestDialog dialog;
    dialog.endWith = 7;
    // runModal returns the value given to endDialog and keeps the resource number. The dialog no
    // longer exists once the run ends.
    EXPECT_EQ(dialog.runModal(nullptr, 3000), 7);
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_EQ(dialog.resourceNumber(), 3000);
    EXPECT_FALSE(dialog.exists());
    // A dialog reports itself as a dialog and is not double buffered.
    EXPECT_TRUE(dialog.isDialog());
    EXPECT_FALSE(dialog.doubleBuffered());
}

TEST(DialogTest, ClosingEndsWithCancel)
{
    TestDialog dialog;
    // endWith is 0 here, so the timer sends WM_CLOSE and the modal run ends with IDCANCEL.
    EXPECT_EQ(dialog.runModal(nullptr, 3000), IDCANCEL);
}

TEST(DialogTest, DialogIsCentredOnTheScreen)
{
    TestDialog dialog;
    dialog.endWith = 1;
    dialog.runModal(nullptr, 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centring splits the spare screen space evenly with integer division on each axis.
    EXPECT_EQ(dialog.positionDuringRun, QPoint(screen.left() + (screen.width() - 200) / 2,
                                               screen.top() + (screen.height() - 100) / 2));
}

TEST(DialogTest, CentringKeepsTheDialogOnTheScreen)
{
    struct Case {
        QSize dialog;
        QRect screen;
        QPoint expected;
    };
    // Worked cases: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250. A dialog larger than the
    // screen would get a negative offset, which is held at the screen's edge. On a screen starting
    // at x 800, the offset is added: 800 + 300 = 1100.
    const Case cases[] = {
        {{200, 100}, {0, 0, 800, 600}, {300, 250}},
        {{1000, 100}, {0, 0, 800, 600}, {0, 250}},     // wider than the screen: left at 0
        {{200, 700}, {0, 0, 800, 600}, {300, 0}},      // taller: top at 0
        {{200, 100}, {800, 0, 800, 600}, {1100, 250}}, // a second screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIDialog::centredOnScreen(c.dialog, c.screen), c.expected);
}

TEST(DialogTest, DialogsRouteTheirOwnMessages)
{
    struct Probe : UIDialog {
        QStringList calls;
        UIResult onMeasureItem(const UIMessage&) override
        {
            calls << QStringLiteral("measure");
            return 1;
        }
        UIResult onDrawItem(const UIMessage&) override
        {
            calls << QStringLiteral("draw");
            return 1;
        }
    } dialog;
    // Created as a popup with no parent, so messages can be sent to it without a modal run.
    ASSERT_TRUE(dialog.create(nullptr, QString(), WS_POPUP));
    EXPECT_EQ(dialog.send(WM_MEASUREITEM), 1);
    EXPECT_EQ(dialog.send(WM_DRAWITEM), 1);
    // The probe does not override init, so the base dialog's own answer of 1 comes back. An
    // unknown message such as 0x0401 answers 0.
    EXPECT_EQ(dialog.send(WM_INITDIALOG), 1);
    EXPECT_EQ(dialog.send(0x0401), 0) << "unhandled is 0 in a dialog";
    // Only the two overridden hooks are logged, in the order they were sent.
    EXPECT_EQ(dialog.calls, (QStringList{QStringLiteral("measure"), QStringLiteral("draw")}));
    dialog.destroyWindow();
}
