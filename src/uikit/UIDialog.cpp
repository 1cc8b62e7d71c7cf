#include "UIDialog.h"

#include "UIFocusReturn.h"
#include "UIKeys.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {

const UIWindow* childWithId(const UIWindow& dialog, int id)
{
    for (const QObject* child : dialog.children())
        if (const auto* window = dynamic_cast<const UIWindow*>(child);
            window && window->exists() && window->controlId() == id)
            return window;
    return nullptr;
}

} // namespace

UIDialog::UIDialog(int controlId) : UIWindow(controlId)
{
    setDoubleBuffered(false);
    setKind(1);
    setWindowFlag(Qt::Dialog);
}

UIDialog::~UIDialog()
{
    if (m_loop)
        m_loop->exit(m_result);
}

QPoint UIDialog::centredOnScreen(const QSize& dialog, const QRect& screen)
{
    int x = screen.left() + (screen.width() - dialog.width()) / 2;
    int y = screen.top() + (screen.height() - dialog.height()) / 2;
    x = std::max(screen.left(), std::min(x, screen.right() + 1 - dialog.width()));
    y = std::max(screen.top(), std::min(y, screen.bottom() + 1 - dialog.height()));
    x = std::max(x, screen.left());
    y = std::max(y, screen.top());
    return {x, y};
}

int UIDialog::runModal(UIHandle parent, int resourceNumber)
{
    return runModal(fromHandle(parent), resourceNumber);
}

int UIDialog::runModal(UIWindow* parent, int resourceNumber)
{
    if (m_loop)
        return -1; // already running: a dialog object runs once at a time
    const UIFocusReturn focus;
    m_resourceNumber = resourceNumber;
    m_result = 0;
    if (!exists() && !create(parent, windowText(), WS_POPUP))
        return -1;
    // Owned by the parent for stacking, but a top-level window of its own.
    setWindowFlag(Qt::Dialog);
    const QSize size = templateSize();
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(QRect(centredOnScreen(size, desktop), size));
    setWindowModality(Qt::ApplicationModal);
    send(WM_INITDIALOG);
    if (!exists())
        return m_result; // ended (or destroyed) during initialisation
    showWindow();
    QEventLoop loop;
    m_loop = &loop;
    const int result = loop.exec();
    m_loop = nullptr;
    destroyWindow();
    return result;
}

void UIDialog::endDialog(int result)
{
    m_result = result;
    if (m_loop)
        m_loop->exit(result);
    else
        destroyWindow();
}

UIResult UIDialog::windowProc(const UIMessage& m)
{
    switch (m.message) {
    case WM_DRAWITEM:
        return onDrawItem(m);
    case WM_MEASUREITEM:
        return onMeasureItem(m);
    case WM_INITDIALOG:
        return onInitDialog(m);
    default:
        return UIWindow::windowProc(m);
    }
}

UIResult UIDialog::defaultProc(const UIMessage& m)
{
    // What the dialog manager does with what the dialog leaves unhandled.
    switch (m.message) {
    case WM_CLOSE:
        send(WM_COMMAND, IDCANCEL, 0);
        return 0;
    case WM_KEYDOWN:
        // Return presses the default button, as long as the dialog has an enabled one.
        if (m.wParam == VK_ESCAPE) {
            send(WM_COMMAND, IDCANCEL, 0);
        } else if (m.wParam == VK_RETURN) {
            if (const UIWindow* ok = childWithId(*this, IDOK); ok && ok->isWindowEnabled())
                send(WM_COMMAND, IDOK, 0);
        }
        return 0;
    case WM_ERASEBKGND:
        // Without a painter of its own a dialog shows its class background, not black.
        return UIWindow::defaultProc(m);
    case WM_SETTEXT:
    case WM_SYSCOMMAND:
    case WM_NCHITTEST:
        return UIWindow::defaultProc(m);
    default:
        return 0;
    }
}

UIResult UIDialog::onCommand(const UIMessage& m)
{
    if (loWord(m.wParam) == IDCANCEL)
        endDialog(IDCANCEL);
    return 0;
}

UIResult UIDialog::onDestroy(const UIMessage&)
{
    if (m_loop)
        m_loop->exit(m_result);
    return 0;
}

} // namespace ui
