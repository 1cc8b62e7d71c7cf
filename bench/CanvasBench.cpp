// The canvas view's interactive costs: repainting a full-HD view of a 1200 x 1200 logo of 50
// up-to-date objects at zoom 1 and at fit, one drag step of a resize handle's outline, and one
// step of a settings-panel slider drag (the property applied, the object re-rendered and the
// view repainted) on a 1200 x 1200 text with a gradient and a shadow among 49 pictures.
// CANVAS_BENCH_PICTURE=FILE saves the view painted at fit, to look at.

#include "editor/CanvasOperations.h"
#include "editor/CanvasScrollFrame.h"
#include "editor/CanvasView.h"
#include "editor/PropertyChanges.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/EngineContext.h"
#include "uikit/UIMessage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

using namespace editor;

namespace {

QString g_folder;

struct Fixture {
    EngineContext engine;
    ui::UIWindow host;
    CanvasScrollFrame frame;
    CanvasView view{engine.pipeline()};
    QImage target;

    Fixture()
    {
        (void)host.create(nullptr, QStringLiteral("bench"), ui::WS_OVERLAPPEDWINDOW);
        host.moveWindow(0, 0, 1920 + 18, 1080 + 18);
        (void)frame.create(&host, QString());
        (void)view.create(&frame, QString());
        frame.setContent(&view);
        view.setScrollFrame(&frame);
        frame.moveWindow(0, 0, 1920 + 18, 1080 + 18);
        host.showWindow();
        CanvasSettings& canvas = view.document().canvas.settings;
        canvas.width = 1200;
        canvas.height = 1200;
        canvas.gridVisible = 1;
        canvas.gridSpacing = 50;
        QRandomGenerator random(7);
        for (int i = 0; i < 50; ++i) {
            const int w = 60 + int(random.bounded(240)), h = 60 + int(random.bounded(240));
            QImage picture(w, h, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 200, 220));
            painter.drawEllipse(picture.rect());
            painter.end();
            const QString path = g_folder + QStringLiteral("/p%1.png").arg(i);
            picture.save(path);
            auto object = std::make_unique<ImageObject>();
            (void)object->loadPicture(path);
            object->setCentre(float(random.bounded(1200)), float(random.bounded(1200)));
            object->setRotation(float(random.bounded(360)));
            view.document().objects.append(std::move(object));
        }
        target = QImage(view.view().client(), QImage::Format_ARGB32_Premultiplied);
        paint(); // objects up to date, canvas picture cached
    }
    void paint()
    {
        QPainter painter(&target);
        view.paintView(painter);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The first fixture's logo with its last picture replaced by the large text, selected, and the
// canvas driven through its operations as the settings panel drives it.
struct DragFixture {
    Fixture& base = fixture();
    SharedBuffers shared;
    CanvasOperations operations{base.view, shared};

    DragFixture()
    {
        ObjectList& objects = base.view.document().objects;
        objects.selectAll(false);
        (void)objects.remove(49);
        auto text = std::make_unique<VectorObject>();
        (void)text->setText(QStringLiteral("Em"));
        text->data().textMode = std::int32_t(TextMode::Simple);
        text->data().warp.setP(1, 1000.0f);
        ObjectProperties& p = text->properties();
        p.fill.type = std::int32_t(FillType::Linear);
        p.fill.colour1 = 0xFFE0A020u;
        p.fill.colour2 = 0xFF8020C0u;
        p.fill.angle = 45;
        p.fill.cycles = 1;
        p.shadow.on = 1;
        p.shadow.colour = 0x80000000u;
        p.shadow.offsetX = 12;
        p.shadow.offsetY = 12;
        p.shadow.blurRadius = 6;
        (void)base.view.pipeline().update(*text);
        const QRectF bounds = text->finalBounds();
        text->setScale(float(1200 / bounds.width()), float(1200 / bounds.height()));
        text->setCentre(600, 600);
        text->setSelected(true);
        objects.append(std::move(text));
        base.view.markDirty();
        base.view.fitToWindow();
        base.paint();
    }

    // One slider drag of `steps` values: the begin phase, then each value applied and painted.
    void drag(benchmark::State& state, int code, const std::function<void(PanelState&, int)>& set)
    {
        shared.panel.control.changeBegins = 1;
        set(shared.panel, 0);
        (void)operations.run(18, code);
        shared.panel.control.changeBegins = 0;
        int step = 0;
        for (auto _ : state) {
            set(shared.panel, ++step);
            if (operations.run(18, code) != 1)
                state.SkipWithError("the change was refused");
            base.paint();
        }
    }
};

DragFixture& dragFixture()
{
    static DragFixture f;
    return f;
}

void BM_TransparencyDragStep(benchmark::State& state)
{
    dragFixture().drag(state, property::kOpacity,
                       [](PanelState& p, int step) { p.object.opacity = 255 - step % 240; });
}
BENCHMARK(BM_TransparencyDragStep)->Unit(benchmark::kMillisecond);

void BM_BlurDragStep(benchmark::State& state)
{
    dragFixture().drag(state, property::kBlur,
                       [](PanelState& p, int step) { p.blur.amount = 1 + step % 40; });
}
BENCHMARK(BM_BlurDragStep)->Unit(benchmark::kMillisecond);

void BM_RepaintAtZoomOne(benchmark::State& state)
{
    Fixture& f = fixture();
    f.view.setZoom(1.0f);
    for (auto _ : state)
        f.paint();
}
BENCHMARK(BM_RepaintAtZoomOne)->Unit(benchmark::kMillisecond);

void BM_RepaintAtFit(benchmark::State& state)
{
    Fixture& f = fixture();
    f.view.fitToWindow();
    for (auto _ : state)
        f.paint();
    if (!qEnvironmentVariableIsEmpty("CANVAS_BENCH_PICTURE"))
        f.target.save(qEnvironmentVariable("CANVAS_BENCH_PICTURE"));
}
BENCHMARK(BM_RepaintAtFit)->Unit(benchmark::kMillisecond);

// One pointer move while a corner handle is dragged: the gesture's outline, then the repaint of
// the area the old and new outlines cover, as the window system would ask for it.
void BM_DragStep(benchmark::State& state)
{
    Fixture& f = fixture();
    f.view.setZoom(1.0f);
    LogoObject& object = *f.view.document().objects.at(49);
    f.view.document().objects.selectAll(false);
    object.setSelected(true);
    f.view.setHooks({});
    f.paint();
    const QPointF corner = f.view.selection().set(49).corners[2];
    const QPoint press = corner.toPoint();
    f.view.send(ui::WM_MOUSEMOVE, 0, ui::makeLParam(press.x(), press.y()));
    f.view.send(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::makeLParam(press.x(), press.y()));
    int step = 0;
    for (auto _ : state) {
        const QPoint at = press + QPoint(step % 40, step % 30);
        ++step;
        const QRect before = f.view.overlayBounds();
        f.view.send(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, ui::makeLParam(at.x(), at.y()));
        QPainter painter(&f.target);
        painter.setClipRect(before | f.view.overlayBounds());
        f.view.paintView(painter);
    }
    f.view.send(ui::WM_LBUTTONUP, 0, ui::makeLParam(press.x(), press.y()));
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    g_folder = root.path();
    qputenv("EMBLEMIST_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
