#pragma once

#include "UIWindow.h"

class QEventLoop;

namespace ui {

// A window run as a modal dialog. A dialog class builds its controls in code, in onInitDialog;
// the resource number names which dialog it is. It is centred on the desktop and kept on it.
// Its default handling answers "not handled" (0), except that closing it or pressing Escape
// sends IDCANCEL, and an IDCANCEL nobody handles ends the dialog, so a dialog can always be left.
class UIDialog : public UIWindow {
public:
    explicit UIDialog(int controlId = 0);
    ~UIDialog() override;

    // Runs the dialog until endDialog; answers endDialog's result, or -1 when the dialog
    // could not be created.
    int runModal(UIWindow* parent, int resourceNumber);
    int runModal(UIHandle parent, int resourceNumber);
    void endDialog(int result);
    [[nodiscard]] bool isRunning() const { return m_loop != nullptr; }
    [[nodiscard]] int resourceNumber() const { return m_resourceNumber; }

    UIResult windowProc(const UIMessage& message) override;
    UIResult defaultProc(const UIMessage& message) override;

    // The position a dialog of this size takes on a screen: centred, and clamped so that its
    // left and top are at least 0 and its right and bottom within the screen.
    [[nodiscard]] static QPoint centredOnScreen(const QSize& dialog, const QRect& screen);

protected:
    virtual UIResult onInitDialog(const UIMessage&) { return 1; }
    // The dialog's size before onInitDialog runs.
    [[nodiscard]] virtual QSize templateSize() const { return {320, 200}; }
    UIResult onCommand(const UIMessage& message) override;
    UIResult onDestroy(const UIMessage& message) override;

private:
    QEventLoop* m_loop = nullptr;
    int m_result = 0;
    int m_resourceNumber = 0;
};

} // namespace ui
