/*
 * Declares a test window whose message handlers record the handler's name in calls and the message
 * in messages, at the same index, before returning. Tests read these to check which handler a
 * message reached and in what order, and find gets the first message for a handler name. Its flags
 * steer creation: refuseClass and refuseCreate make class or create preparation fail, createRect
 * replaces the requested create rectangle, and createResult is what onCreate returns.
 */
#pragma once

#include <uikit/UIWindow.h>

#include <QStringList>

#include <vector>

// A window that records which operation each message reached, in order.
class RecordingWindow : public ui::UIWindow {
public:
    // calls and messages grow together in record and are emptied together in clear, so an index
    // into one is valid in the other.
    QStringList calls;
    std::vector<ui::UIMessage> messages;
    bool refuseClass = false;
    bool refuseCreate = false;
    bool prepareCreateCalled = false;
    QRect createRect{5, 6, 70, 30};
    int createResult = 0;

    void clear()
    {
        calls.clear();
        messages.clear();
    }
    // The first recorded message that reached the operation, or none.
    const ui::UIMessage* find(const QString& call) const
    {
        // indexOf gives the first match, so later calls to the same handler cannot be reached
        // here; the index is -1 when the name was never recorded.
        const qsizetype index = calls.indexOf(call);
        return index < 0 ? nullptr : &messages[size_t(index)];
    }

    using UIWindow::paintDCOf;

protected:
    // Returns result unchanged, which is 0 unless the handler passes its own value.
    ui::UIResult record(const char* name, const ui::UIMessage& m, ui::UIResult result = 0)
    {
        calls << QString::fromLatin1(name);
        messages.push_back(m);
        return result;
    }
    bool prepareClass(ui::UIWindowClass& c) override
    {
        // A distinct class background that tests can look for; refuseClass makes class preparation
        // fail.
        c.background = QColor(10, 20, 30);
        return !refuseClass;
    }
    bool prepareCreate(QString&, std::uint32_t&, QRect& rect) override
    {
        prepareCreateCalled = true;
        // The requested rectangle is replaced by createRect, while the name and style are left as
        // given.
        rect = createRect;
        return !refuseCreate;
    }
    ui::UIResult onCreate(const ui::UIMessage& m) override
    {
        return record("create", m, createResult);
    }
    ui::UIResult onAfterCreate(const ui::UIMessage& m) override { return record("afterCreate", m); }
    void onUser2(const ui::UIMessage& m) override { record("user2", m); }
    void onUser3(const ui::UIMessage& m) override { record("user3", m); }
    ui::UIResult onClose(const ui::UIMessage& m) override { return record("close", m); }
    ui::UIResult onDestroy(const ui::UIMessage& m) override { return record("destroy", m); }
    // Returns 42 rather than 0, so a test can tell that a command's result came back from this
    // handler.
    ui::UIResult onCommand(const ui::UIMessage& m) override { return record("command", m, 42); }
    ui::UIResult onSysCommand(const ui::UIMessage& m) override { return record("sysCommand", m); }
    ui::UIResult onTimer(const ui::UIMessage& m) override { return record("timer", m); }
    ui::UIResult onSize(const ui::UIMessage& m) override { return record("size", m); }
    ui::UIResult onMouseMove(const ui::UIMessage& m) override { return record("mouseMove", m); }
    ui::UIResult onLButtonUp(const ui::UIMessage& m) override { return record("lButtonUp", m); }
    ui::UIResult onLButtonDoubleClick(const ui::UIMessage& m) override
    {
        return record("lButtonDoubleClick", m);
    }
    ui::UIResult onLButtonDown(const ui::UIMessage& m) override { return record("lButtonDown", m); }
    ui::UIResult onRButtonUp(const ui::UIMessage& m) override { return record("rButtonUp", m); }
    ui::UIResult onRButtonDown(const ui::UIMessage& m) override { return record("rButtonDown", m); }
    ui::UIResult onMouseHover(const ui::UIMessage& m) override { return record("mouseHover", m); }
    ui::UIResult onMouseLeave(const ui::UIMessage& m) override { return record("mouseLeave", m); }
    ui::UIResult onFontChange(const ui::UIMessage& m) override { return record("fontChange", m); }
    ui::UIResult onMouseWheel(const ui::UIMessage& m) override
    {
        // This handler and the others that also call the base keep UIWindow's own handling for
        // wheel, hit-test, text, erase and cursor messages, so recording does not change how those
        // messages behave.
        record("mouseWheel", m);
        return UIWindow::onMouseWheel(m);
    }
    ui::UIResult onGetMinMaxInfo(const ui::UIMessage& m) override
    {
        return record("getMinMaxInfo", m);
    }
    ui::UIResult onNcLButtonDoubleClick(const ui::UIMessage& m) override
    {
        return record("ncLButtonDoubleClick", m);
    }
    ui::UIResult onNcLButtonDown(const ui::UIMessage& m) override
    {
        return record("ncLButtonDown", m);
    }
    ui::UIResult onNcRButtonDown(const ui::UIMessage& m) override
    {
        return record("ncRButtonDown", m);
    }
    ui::UIResult onNcMouseMove(const ui::UIMessage& m) override { return record("ncMouseMove", m); }
    ui::UIResult onNcRButtonUp(const ui::UIMessage& m) override { return record("ncRButtonUp", m); }
    ui::UIResult onNcLButtonUp(const ui::UIMessage& m) override { return record("ncLButtonUp", m); }
    ui::UIResult onNcHitTest(const ui::UIMessage& m) override
    {
        record("ncHitTest", m);
        return UIWindow::onNcHitTest(m);
    }
    ui::UIResult onNcPaint(const ui::UIMessage& m) override { return record("ncPaint", m); }
    ui::UIResult onNcActivate(const ui::UIMessage& m) override { return record("ncActivate", m); }
    ui::UIResult onSetText(const ui::UIMessage& m) override
    {
        record("setText", m);
        return UIWindow::onSetText(m);
    }
    ui::UIResult onCtlColorDialog(const ui::UIMessage& m) override
    {
        return record("ctlColorDialog", m);
    }
    ui::UIResult onCtlColorEdit(const ui::UIMessage& m) override
    {
        return record("ctlColorEdit", m);
    }
    ui::UIResult onCtlColorMessageBox(const ui::UIMessage& m) override
    {
        return record("ctlColorMessageBox", m);
    }
    ui::UIResult onCtlColorListBox(const ui::UIMessage& m) override
    {
        return record("ctlColorListBox", m);
    }
    ui::UIResult onCtlColorStatic(const ui::UIMessage& m) override
    {
        return record("ctlColorStatic", m);
    }
    ui::UIResult onCtlColorButton(const ui::UIMessage& m) override
    {
        return record("ctlColorButton", m);
    }
    ui::UIResult onPaletteChanged(const ui::UIMessage& m) override
    {
        return record("paletteChanged", m);
    }
    ui::UIResult onQueryNewPalette(const ui::UIMessage& m) override
    {
        return record("queryNewPalette", m);
    }
    ui::UIResult onChar(const ui::UIMessage& m) override { return record("char", m); }
    ui::UIResult onSysKeyDown(const ui::UIMessage& m) override { return record("sysKeyDown", m); }
    ui::UIResult onSysKeyUp(const ui::UIMessage& m) override { return record("sysKeyUp", m); }
    ui::UIResult onKeyUp(const ui::UIMessage& m) override { return record("keyUp", m); }
    ui::UIResult onKeyDown(const ui::UIMessage& m) override { return record("keyDown", m); }
    ui::UIResult onActivate(const ui::UIMessage& m) override { return record("activate", m); }
    ui::UIResult onTimeChange(const ui::UIMessage& m) override { return record("timeChange", m); }
    ui::UIResult onExitMenuLoop(const ui::UIMessage& m) override
    {
        return record("exitMenuLoop", m);
    }
    ui::UIResult onMeasureItem(const ui::UIMessage& m) override { return record("measureItem", m); }
    ui::UIResult onDrawItem(const ui::UIMessage& m) override { return record("drawItem", m); }
    ui::UIResult onEraseBackground(const ui::UIMessage& m) override
    {
        record("eraseBackground", m);
        return UIWindow::onEraseBackground(m);
    }
    ui::UIResult onSetCursor(const ui::UIMessage& m) override
    {
        record("setCursor", m);
        return UIWindow::onSetCursor(m);
    }
    ui::UIResult defaultProc(const ui::UIMessage& m) override
    {
        // Messages reaching the default path are recorded here and then still handled by UIWindow.
        record("default", m);
        return UIWindow::defaultProc(m);
    }
};
