// The undo history's size and speed: 100 transparency edits and 100 moves of a 1200 x 1200 text
// with blur 20 in a 50-object logo, then undo and redo of each. Records hold the objects' stored
// state only, so the history stays small and an undo only swaps records; the object renders
// again at the next paint, measured apart.

#include "editor/CanvasMessages.h"
#include "editor/CanvasOperations.h"
#include "editor/CanvasScrollFrame.h"
#include "editor/CanvasView.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/EngineContext.h"
#include "uikit/UIMessage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstring>

using namespace editor;

namespace {

QString g_folder;

// Bytes currently allocated from the glibc heap; used to measure how much the history grows over
// the edits.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

// The test logo, shared by both benchmarks. Members are constructed in declaration order, so view
// must follow engine, whose pipeline it takes, and operations must follow view and shared.
struct Logo {
    EngineContext engine;
    ui::UIWindow host;
    CanvasScrollFrame frame;
    CanvasView view{engine.pipeline()};
    SharedBuffers shared;
    CanvasOperations operations{view, shared};
    VectorObject* text = nullptr;

    Logo()
    {
        (void)host.create(nullptr, QStringLiteral("bench"), ui::WS_OVERLAPPEDWINDOW);
        (void)frame.create(&host, QString());
        (void)view.create(&frame, QString());
        frame.setContent(&view);
        view.setScrollFrame(&frame);
        frame.moveWindow(0, 0, 1200, 900);
        host.showWindow();
        CanvasSetup setup = defaultCanvasSetup();
        setup.width = 1200;
        setup.height = 1200;
        setup.unit = 0;
        view.newDocument(setup);
        // 49 pictures on a seven-column grid 100 units apart, plus the text added below, make 50
        // objects; i = 48 lands at (640, 640).
        for (int i = 0; i < 49; ++i) {
            QImage picture(120, 90, QImage::Format_ARGB32);
            picture.fill(QColor::fromHsv(i * 7, 200, 220));
            const QString path = g_folder + QStringLiteral("/p%1.png").arg(i);
            picture.save(path);
            (void)view.createObject(NewObject::Picture, path, {}, {},
                                    QPoint(40 + (i % 7) * 100, 40 + (i / 7) * 100));
        }
        auto made = std::make_unique<VectorObject>();
        (void)made->setText(QStringLiteral("Aa"));
        made->setTextMode(TextMode::Simple);
        WarpParams warp{};
        warp.setP(0, 1200.0f);
        warp.setP(1, 1200.0f);
        made->setWarp(warp);
        made->setCentre(600, 600);
        // Writes the float 20 into the start of the parameters of the text's blur filter, which is
        // added first if it is absent.
        std::memcpy(made->changeFilters().findOrAdd(FilterType::Blur)->parameters(), &kBlur,
                    sizeof kBlur);
        text = made.get();
        view.document().objects.append(std::move(made));
        // The setup's own edits are dropped so the benchmarks start with an empty history; the
        // paint that follows renders everything once before any timing.
        view.history().clear();
        paint();
    }
    void paint()
    {
        QImage target(view.view().client(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        view.paintView(painter);
    }
    void selectText()
    {
        view.document().objects.selectAll(false);
        text->setSelected(true);
    }
    // One transparency edit as the object page sends it: the begin phase, then the value.
    void transparencyEdit(int alpha)
    {
        shared.panel.control.changeBegins = 1;
        view.send(ui::WM_COMMAND, canvasOperation(18), 100);
        shared.panel.control.changeBegins = 0;
        shared.panel.object.opacity = alpha;
        view.send(ui::WM_COMMAND, canvasOperation(18), 100);
    }
    static constexpr float kBlur = 20.0f;
};

Logo& logo()
{
    // Function-local static, constructed on first use, so setup is outside every benchmark's time.
    // Edits from one benchmark remain for the next, which is why each one clears the history and
    // reselects the text first.
    static Logo l;
    return l;
}

void BM_HistoryOf200Edits(benchmark::State& state)
{
    Logo& l = logo();
    for (auto _ : state) {
        l.view.history().clear();
        l.selectText();
        // The heap is sampled after the history is cleared, so history_MB is the growth during the
        // 200 edits; 3,145,728 bytes of growth reports 3.0.
        const qint64 before = heapInUse();
        for (int i = 0; i < 100; ++i)
            l.transparencyEdit(255 - i);
        for (int i = 0; i < 100; ++i)
            l.view.nudge(1601, i % 2);
        const qint64 after = heapInUse();
        state.counters["history_MB"] = double(after - before) / (1 << 20);

        QElapsedTimer timer;
        qint64 slowest = 0;
        // Each of the 200 recorded edits is stepped one call at a time, first with one command,
        // then with the other; slowest keeps the longest single call among all 400.
        for (int i = 0; i < 200; ++i) {
            timer.start();
            (void)l.view.editCommand(1007);
            slowest = std::max(slowest, timer.nsecsElapsed());
        }
        for (int i = 0; i < 200; ++i) {
            timer.start();
            (void)l.view.editCommand(1008);
            slowest = std::max(slowest, timer.nsecsElapsed());
        }
        state.counters["slowest_undo_or_redo_ms"] = double(slowest) / 1e6;
        // Reloads the text pointer from the last slot of the object list, where the constructor
        // appended it, so the next iteration selects the object the list holds after the history
        // has been walked.
        l.text = static_cast<VectorObject*>(
            l.view.document().objects.at(l.view.document().objects.count() - 1));
    }
}
// Fixed at 3 iterations, since each one makes 200 edits and 400 history steps.
BENCHMARK(BM_HistoryOf200Edits)->Unit(benchmark::kMillisecond)->Iterations(3);

// The paint after an undo of a transparency edit: the restored text renders again.
void BM_RepaintAfterUndo(benchmark::State& state)
{
    Logo& l = logo();
    l.view.history().clear();
    l.selectText();
    // One recorded edit, painted once, gives the loop a single step to take back and forward. Each
    // iteration leaves the document as it found it and paints after each step.
    l.transparencyEdit(128);
    l.paint();
    for (auto _ : state) {
        (void)l.view.editCommand(1007);
        l.paint();
        (void)l.view.editCommand(1008);
        l.paint();
    }
}
BENCHMARK(BM_RepaintAfterUndo)->Unit(benchmark::kMillisecond);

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
