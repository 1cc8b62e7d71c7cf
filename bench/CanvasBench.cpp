// The canvas view's interactive costs: repainting a full-HD view of a 1200 x 1200 logo of 50
// up-to-date objects at zoom 1 and at fit, and one drag step of a resize handle's outline.
// CANVAS_BENCH_PICTURE=FILE saves the view painted at fit, to look at.

#include "editor/CanvasScrollFrame.h"
#include "editor/CanvasView.h"

#include "document/ImageObject.h"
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

// Made on first use and destroyed by main while the application object still stands: its
// windows cannot outlive it.
std::unique_ptr<Fixture> g_fixture;

Fixture& fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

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
    g_fixture.reset();
    return 0;
}
