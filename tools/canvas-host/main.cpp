// A window hosting the logo canvas with its rulers and info bar, for trying the canvas on a
// logo and for pictures of it. "canvas-host FILE.qzl [--zoom N] [--select-all] [--grab OUT.png]
// [--scale N]"; "canvas-host --cursors OUT.png" draws the canvas's own cursors at 1x and 2x. Keys:
// Ctrl+4 / Ctrl+3 zoom in / out, Ctrl+1 1:1, Ctrl+2 fit, arrows nudge (Shift: one pixel), Ctrl+Z /
// Ctrl+Y undo / redo.

#include <editor/CanvasCursors.h>
#include <editor/CanvasMessages.h>
#include <editor/CanvasScrollFrame.h>
#include <editor/CanvasView.h>

#include <document/ProjectFile.h>
#include <render/EngineContext.h>
#include <render/PrivateFonts.h>
#include <uikit/UIKeys.h>
#include <uikit/UITheme.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include <cstdio>

using namespace ui;
using namespace editor;

namespace {

// Pixel sizes of the strips around the frame: rulers across the top and down the left, info bar
// along the bottom.
constexpr int kRulerBand = 22;
constexpr int kInfoBar = 22;

// A top-level window holding a scroll frame, which holds the canvas view; the window itself paints
// the rulers and the info bar in the strips around the frame.
class CanvasHost final : public UIWindow {
public:
    // m_frame is declared before m_view, so the frame is constructed first.
    explicit CanvasHost(RenderPipeline& pipeline) : m_view(pipeline) {}

    // The window is created first, then the frame as its child, then the view inside the frame.
    // Any failed create makes build return false. Frame and view are linked both ways, and both
    // hooks repaint the host, so the rulers and the position text follow every view change or
    // publish.
    bool build(const QString& title)
    {
        if (!create(nullptr, title, WS_OVERLAPPEDWINDOW) || !m_frame.create(this, QString()) ||
            !m_view.create(&m_frame, QString()))
            return false;
        m_frame.setContent(&m_view);
        m_view.setScrollFrame(&m_frame);
        CanvasView::Hooks hooks;
        hooks.viewChanged = [this] { update(); };
        hooks.published = [this] { update(); };
        m_view.setHooks(std::move(hooks));
        return true;
    }
    CanvasView& view() { return m_view; }

protected:
    // For a client area of 1100 by 800, the frame goes to (22, 22) with a size of 1078 by 756.
    UIResult onSize(const UIMessage&) override
    {
        const QRect client = clientRect();
        m_frame.moveWindow(kRulerBand, kRulerBand, client.width() - kRulerBand,
                           client.height() - kRulerBand - kInfoBar);
        return 0;
    }
    // The rulers are sized to the view's own client area rather than the window's, so their marks
    // line up with the visible canvas.
    void paint(UIPaintDC& dc) override
    {
        QPainter& painter = *dc.painter();
        const QRect client = clientRect();
        const QColor band(236, 236, 236);
        painter.fillRect(QRect(0, 0, client.width(), kRulerBand), band);
        painter.fillRect(QRect(0, 0, kRulerBand, client.height()), band);
        painter.fillRect(QRect(0, client.height() - kInfoBar, client.width(), kInfoBar), band);
        const QSize shown = m_view.view().client();
        RulerBands bands;
        bands.horizontal = QRect(kRulerBand, 0, shown.width(), kRulerBand);
        bands.vertical = QRect(0, kRulerBand, kRulerBand, shown.height());
        bands.font = makeFont(FontSpec{QStringLiteral("Arial"), -9, 400});
        m_view.drawRulers(painter, bands);
        painter.setPen(Qt::black);
        painter.drawText(QRect(6, client.height() - kInfoBar, client.width() - 12, kInfoBar),
                         Qt::AlignVCenter | Qt::AlignLeft, m_view.describePosition());
    }
    UIResult onKeyDown(const UIMessage& m) override
    {
        // Digit keys act only with Ctrl; arrows nudge with or without it, and Shift is passed on
        // to editCommand.
        const bool control = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
        const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
        int command = 0;
        switch (m.wParam) {
        case '4':
            command = control ? command::kZoomIn : 0;
            break;
        case '3':
            command = control ? command::kZoomOut : 0;
            break;
        case '1':
            command = control ? command::kZoomOneToOne : 0;
            break;
        case '2':
            command = control ? command::kFitToWindow : 0;
            break;
        case VK_LEFT:
            command = command::kNudgeLeft;
            break;
        case VK_RIGHT:
            command = command::kNudgeRight;
            break;
        case VK_UP:
            command = command::kNudgeUp;
            break;
        case VK_DOWN:
            command = command::kNudgeDown;
            break;
        case 'Z':
        case 'Y':
            if (control) {
                // The group angle goes through a local so that undo or redo can restore it along
                // with the objects. It is written back even when no step was taken.
                float angle = m_view.selection().groupAngle();
                const UndoTarget target{m_view.document().objects, angle};
                const bool done =
                    m.wParam == 'Z' ? m_view.history().undo(target) : m_view.history().redo(target);
                m_view.selection().setGroupAngle(angle);
                // The view is marked dirty and repainted only if a step actually happened.
                if (done) {
                    m_view.markDirty();
                    m_view.update();
                }
            }
            return 0;
        default:
            break;
        }
        if (command)
            m_view.editCommand(command, shift);
        return 0;
    }
    UIResult onClose(const UIMessage&) override
    {
        // Closing the window ends the event loop, so main goes on to release the theme.
        QCoreApplication::quit();
        return 0;
    }

private:
    CanvasScrollFrame m_frame;
    CanvasView m_view;
};

bool saveCursorSheet(const QString& file)
{
    // Six 70-pixel cells in one row: the three cursor pictures at ratio 1, then again at ratio 2,
    // drawn at x = 4, 74, 144 and so on.
    QImage sheet(6 * 70, 70, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(120, 160, 200));
    QPainter painter(&sheet);
    int x = 4;
    for (const double ratio : {1.0, 2.0}) {
        for (const QPixmap& picture :
             {CanvasCursors::movePicture(ratio), CanvasCursors::rotatePicture(ratio),
              CanvasCursors::controlPointPicture(ratio)}) {
            painter.drawImage(QPoint(x, 4), picture.toImage());
            x += 70;
        }
    }
    painter.end();
    return sheet.save(file);
}

} // namespace

int main(int argc, char** argv)
{
    QString grabFile, file;
    float zoom = 0;
    bool selectAll = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // QT_SCALE_FACTOR is set before any QApplication exists, which is when Qt reads it.
        if (arg == "--scale" && i + 1 < argc)
            qputenv("QT_SCALE_FACTOR", argv[++i]);
        else if (arg == "--grab" && i + 1 < argc)
            grabFile = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--zoom" && i + 1 < argc)
            zoom = QByteArray(argv[++i]).toFloat();
        else if (arg == "--cursors" && i + 1 < argc) {
            // --cursors makes its own application, ignores every later argument and exits at once.
            QApplication app(argc, argv);
            return saveCursorSheet(QString::fromLocal8Bit(argv[++i])) ? 0 : 1;
        } else if (arg == "--select-all")
            selectAll = true;
        else
            file = QString::fromLocal8Bit(arg);
    }
    QApplication app(argc, argv);
    theme().load(1);
    PrivateFonts fonts;
    fonts.addProgramFontsOnDemand();
    EngineContext engine;
    CanvasHost host(engine.pipeline());
    if (!host.build(QStringLiteral("Emblemist canvas")))
        return 1;
    if (!file.isEmpty()) {
        const ProjectResult loaded = loadProject(host.view().document(), file);
        if (!loaded.ok) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file),
                         qPrintable(loaded.error));
            return 1;
        }
    }
    host.moveWindow(40, 40, 1100, 800);
    host.showWindow();
    // toFloat gives 0 for an unreadable value, so a missing or bad --zoom fits the logo to the
    // window.
    if (zoom > 0)
        host.view().setZoom(zoom);
    else
        host.view().fitToWindow();
    if (selectAll)
        host.view().document().objects.selectAll(true);
    // Rebuilt after the zoom and selection changes above.
    host.view().rebuildHandles();
    if (!grabFile.isEmpty()) {
        // After 300 ms the window is grabbed, and the exit code says whether the PNG was saved.
        QTimer::singleShot(300, &host,
                           [&] { QCoreApplication::exit(host.grab().save(grabFile) ? 0 : 1); });
    }
    const int result = app.exec();
    theme().release();
    return result;
}
