// What one step of a property drag in the settings panel costs: the panel's apply phase through
// the canvas operation, then the repaint of the canvas, on a 1200 x 1200 text with a linear
// gradient and a shadow among 50 objects of a 1200 x 1200 logo, viewed at fit in full HD.
// Target: each step under 33 ms, so that a drag follows the hand at 30 steps a second.

#include "editor/CanvasOperations.h"
#include "editor/CanvasScrollFrame.h"
#include "editor/CanvasView.h"
#include "editor/PropertyChanges.h"
#include "editor/SharedBuffers.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/EngineContext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

using namespace editor;

namespace {

QString g_folder;
// The canvas operation of a panel's property change.
constexpr int kPropertyChangeOperation = 18;

double processSeconds();

struct Fixture {
    EngineContext engine;
    SharedBuffers shared;
    ui::UIWindow host;
    CanvasScrollFrame frame;
    CanvasView view{engine.pipeline()};
    CanvasOperations operations{view, shared};
    QImage target;
    QSize textSize;

    Fixture()
    {
        (void)host.create(nullptr, QStringLiteral("bench"), ui::WS_OVERLAPPEDWINDOW);
        host.moveWindow(0, 0, 1920 + 18, 1080 + 18);
        (void)frame.create(&host, QString());
        (void)view.create(&frame, QString());
        frame.setContent(&view);
        view.setScrollFrame(&frame);
        view.setSharedBuffers(&shared);
        frame.moveWindow(0, 0, 1920 + 18, 1080 + 18);
        host.showWindow();
        CanvasSettings& canvas = view.document().canvas.settings;
        canvas.width = 1200;
        canvas.height = 1200;
        QRandomGenerator random(7);
        for (int i = 0; i < 49; ++i) {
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
        view.document().objects.append(bigText());
        view.fitToWindow();
        target = QImage(view.view().client(), QImage::Format_ARGB32_Premultiplied);
        paint();
        textSize = view.document().objects.at(49)->cache().display.size();
        // The text is what the panel shows.
        view.document().objects.selectAll(false);
        view.document().objects.at(49)->setSelected(true);
        view.publish();
        paint();
    }

    std::unique_ptr<VectorObject> bigText()
    {
        auto text = std::make_unique<VectorObject>();
        (void)text->setText(QStringLiteral("Logo"));
        text->setTextMode(TextMode::Simple);
        WarpParams warp{};
        warp.setP(0, -1.0f);
        warp.setP(1, 400.0f); // the height
        text->setWarp(warp);
        (void)engine.pipeline().prepare(*text);
        // Stretched to fill 1200 x 1200; the bitmap's margins do not scale, so twice.
        for (int pass = 0; pass < 2; ++pass) {
            const QSize natural = text->cache().display.size();
            const ObjectProperties& p = text->properties();
            text->setScale(p.scaleX * 1200.0f / float(std::max(1, natural.width())),
                           p.scaleY * 1200.0f / float(std::max(1, natural.height())));
            (void)engine.pipeline().prepare(*text);
        }
        FillSettings fill = text->properties().fill;
        fill.type = std::int32_t(FillType::Linear);
        fill.colour1 = makeArgb(255, 20, 60, 200);
        fill.colour2 = makeArgb(255, 250, 200, 40);
        fill.angle = 30;
        fill.cycles = 1;
        text->setFill(fill);
        ShadowSettings shadow = text->properties().shadow;
        shadow.on = 1;
        shadow.colour = makeArgb(160, 0, 0, 0);
        shadow.offsetX = 12;
        shadow.offsetY = 12;
        shadow.blurRadius = 10;
        text->setShadow(shadow);
        text->setCentre(600, 600);
        return text;
    }

    void paint()
    {
        QPainter painter(&target);
        view.paintView(painter);
    }

    // One drag of the panel: the begin phase, then a value per step, each applied and painted.
    void drag(benchmark::State& state, int code, std::int32_t& field, int low, int high)
    {
        // Each drag starts from the text as made: opaque, unblurred.
        for (const auto& [reset, value] :
             {std::pair{property::kOpacity, 255}, std::pair{property::kBlur, 0}}) {
            (reset == property::kOpacity ? shared.panel.object.opacity : shared.panel.blur.amount) =
                value;
            (void)operations.run(kPropertyChangeOperation, reset);
        }
        paint();
        shared.panel.control.changeBegins = 1;
        (void)operations.run(kPropertyChangeOperation, code);
        shared.panel.control.changeBegins = 0;
        int step = 0;
        double applying = 0, painting = 0;
        for (auto _ : state) {
            field = low + step % (high - low + 1);
            ++step;
            const double start = processSeconds();
            (void)operations.run(kPropertyChangeOperation, code);
            const double applied = processSeconds();
            paint();
            applying += applied - start;
            painting += processSeconds() - applied;
        }
        // Where the processor time of a step goes, in milliseconds.
        state.counters["apply_ms"] = 1000 * applying / double(std::max(1, step));
        state.counters["paint_ms"] = 1000 * painting / double(std::max(1, step));
        state.counters["text_width"] = textSize.width();
        state.counters["text_height"] = textSize.height();
    }
};

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

Fixture& fixture()
{
    // Left to the end of the process: its windows must not outlive the application object,
    // which main() destroys before static objects go.
    static Fixture* f = new Fixture;
    return *f;
}

void BM_TransparencyDragStep(benchmark::State& state)
{
    Fixture& f = fixture();
    f.drag(state, property::kOpacity, f.shared.panel.object.opacity, 10, 255);
}
BENCHMARK(BM_TransparencyDragStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_BlurDragStep(benchmark::State& state)
{
    Fixture& f = fixture();
    f.drag(state, property::kBlur, f.shared.panel.blur.amount, 1, 100);
}
BENCHMARK(BM_BlurDragStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The part of every step that is not the object's own render: the cached canvas composed
// again from the 50 up-to-date objects and shown at fit.
void BM_CanvasRecompose(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.view.markDirty();
        f.paint();
    }
}
BENCHMARK(BM_CanvasRecompose)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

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
