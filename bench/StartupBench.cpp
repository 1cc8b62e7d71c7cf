// The designer's start: from loading the skin and creating the application object to the first
// painted main window with the sample logo open (the splash's fixed wait left out; the process's
// own start and the Qt application object are not counted), and opening a 50-object project in
// the running designer until it is painted.

#include "shell/Application.h"
#include "shell/MainWindow.h"

#include "document/ImageObject.h"
#include "document/ProjectFile.h"
#include "document/VectorObject.h"
#include "uikit/UITheme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace shell;

namespace {

// Path of the temporary folder made in main; the fifty-object project and its pictures are written
// there.
QString g_folder;
QString g_sample;
QString g_fifty;

// Builds a 1200 x 1200 project of 25 pictures (odd i) and 25 warped texts (even i) on a ten-column
// grid and saves it to path. Each text sits 100 units below where a picture in its column would
// be: i = 13 puts a picture at (390, 280), and i = 12 puts a text at (280, 380).
void writeFifty(const QString& path)
{
    Document document;
    for (int i = 0; i < 50; ++i) {
        if (i % 2) {
            QImage picture(160, 120, QImage::Format_ARGB32);
            picture.fill(QColor::fromHsv(i * 7, 180, 230));
            // Each picture is saved to its own file first, because the object loads it from that
            // path rather than from the image in memory.
            const QString file = g_folder + QStringLiteral("/p%1.png").arg(i);
            picture.save(file);
            auto object = std::make_unique<ImageObject>();
            (void)object->loadPicture(file);
            object->setCentre(float(60 + (i % 10) * 110), float(60 + (i / 10) * 220));
            document.objects.append(std::move(object));
        } else {
            auto text = std::make_unique<VectorObject>();
            (void)text->setText(QStringLiteral("Logo %1").arg(i));
            WarpParams warp{};
            warp.setP(0, -1.0f);
            warp.setP(1, 60.0f);
            text->setWarp(warp);
            text->setCentre(float(60 + (i % 10) * 110), float(160 + (i / 10) * 220));
            document.objects.append(std::move(text));
        }
    }
    document.canvas.settings.width = 1200;
    document.canvas.settings.height = 1200;
    (void)saveProject(document, path, Embedding::Project);
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    // Every iteration builds and tears down a whole application with the sample logo as its
    // argument, so loading the skin, starting and the first render all fall inside the timed loop.
    for (auto _ : state) {
        ui::theme().load(1);
        StartOptions options;
        options.arguments = {g_sample};
        options.splashMilliseconds = 0;
        Application application(std::move(options));
        (void)application.start();
        // Delivers the events queued during start before the window is rendered, so that work is
        // counted in the time.
        QCoreApplication::sendPostedEvents();
        MainWindow& window = application.mainWindow();
        window.setQuitOnDestroy(false);
        QImage painted(window.size(), QImage::Format_ARGB32_Premultiplied);
        window.render(&painted);
        // Keeps the rendered pixels live so the render cannot be optimized away.
        benchmark::DoNotOptimize(painted.bits());
        ui::theme().release();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_OpenFiftyObjects(benchmark::State& state)
{
    // The application is started once, outside the loop; only opening the project and rendering
    // the window are timed.
    StartOptions options;
    options.splashMilliseconds = 0;
    Application application(std::move(options));
    (void)application.start();
    MainWindow& window = application.mainWindow();
    window.setQuitOnDestroy(false);
    for (auto _ : state) {
        (void)window.openProject(g_fifty);
        QImage painted(window.size(), QImage::Format_ARGB32_Premultiplied);
        window.render(&painted);
    }
}
BENCHMARK(BM_OpenFiftyObjects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    g_folder = root.path();
    qputenv("EMBLEMIST_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    // The platform must be chosen before QApplication is constructed; a value already set is kept,
    // so a real display can still be used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::theme().load(1);
    g_sample = QStringLiteral(EMBLEMIST_SAMPLE_LOGO);
    g_fifty = g_folder + QStringLiteral("/fifty.qzl");
    // The project is written once, before any benchmark runs, to the path set just above.
    writeFifty(g_fifty);
    // Called after QApplication, which removes the Qt options it recognizes from argc and argv, so
    // the benchmark library sees only the rest.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::theme().release();
    return 0;
}
