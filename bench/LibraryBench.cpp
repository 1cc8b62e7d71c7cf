// The library panel and the templates browser: choosing a category of 40 or 80 templates (the
// shipped library's largest category holds six) until every visible preview is painted (target
// 300 ms), and one scroll step of the graphics page's largest
// category until the list is painted again (target 16 ms).

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/panels/library/WPLibrary.h"
#include "shell/workspaces/LogoEditorWorkspace.h"

#include "uikit/UITheme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace shell;

namespace {

// The program folder, with a trailing slash, so the paths below are built by appending.
QString g_program;
constexpr int kLargestCategory = 400;

// A picture with some detail, so decoding costs what a real one does.
QImage sample(int width, int height, int seed)
{
    // The background hue steps by 37 per seed. The twelve ellipses sit at width * (i + 1) / 13, so
    // at width 300 the centres run from about 23 to 277, with vertical radii of a third, a quarter
    // and a fifth of the height in turn.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 120, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 11 + i * 29) % 360, 200, 200));
        painter.drawEllipse(QPointF(width * (i + 1) / 13.0, height / 2.0), width / 8.0,
                            height / (3.0 + i % 3));
    }
    return image;
}

void writeContent()
{
    // Folders under the program folder that main announces through EMBLEMIST_PROGRAM_FOLDER.
    const QString templates = g_program + QStringLiteral("Data/Graphics/Templates/");
    // Two categories of each size; the browser lists them by name.
    const std::pair<const char*, int> categories[] = {
        {"A40", 40}, {"B40", 40}, {"C80", 80}, {"D80", 80}};
    // These become categories 0 to 3 in name order; the 80-template benchmark uses 2 and 3.
    for (const auto& [category, count] : categories) {
        const QString folder = templates + QLatin1String(category) + QLatin1Char('/');
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i)
            sample(300, 300, i).save(folder + QStringLiteral("t%1.jpg").arg(i), "JPG", 85);
    }
    const QString objects = g_program + QStringLiteral("Data/Graphics/Objects/Largest/");
    QDir().mkpath(objects);
    // Zero-padded to three digits, g000 to g399, so the names sort in numeric order.
    for (int i = 0; i < kLargestCategory; ++i)
        sample(90, 90, i).save(objects + QStringLiteral("g%1.bmp").arg(i, 3, 10, QLatin1Char('0')),
                               "BMP");
}

struct Designer {
    // Each benchmark starts its own application and tears it down on leaving the function, so
    // these runs do not share state.
    Designer()
    {
        StartOptions options;
        // No splash delay before the main window.
        options.splashMilliseconds = 0;
        application = std::make_unique<Application>(std::move(options));
        (void)application->start();
        window().setQuitOnDestroy(false);
        window().resize(1280, 800);
        // Delivers work queued during start-up before the benchmark's first iteration.
        QCoreApplication::sendPostedEvents();
    }
    MainWindow& window() { return application->mainWindow(); }
    std::unique_ptr<Application> application;
};

void BM_TemplateCategoryUntilPainted(benchmark::State& state)
{
    Designer designer;
    // The number is passed through as it stands.
    designer.window().showWorkspace(2005);
    TemplatesWorkspace& workspace = designer.window().templates();
    TemplatesClient& browser = workspace.client();
    QImage painted(workspace.size(), QImage::Format_ARGB32_Premultiplied);
    // Argument 80 alternates between categories 2 and 3 (C80, D80); any other value alternates
    // between 0 and 1.
    const int first = state.range(0) == 80 ? 2 : 0;
    int category = first;
    for (auto _ : state) {
        browser.chooseCategory(category);
        // Switching to the other category every step means each choice replaces the shown previews
        // instead of re-choosing the current ones.
        category = category == first ? first + 1 : first;
        // Painting the whole workspace into an image stands in for the window's repaint, so every
        // visible preview is drawn each step.
        workspace.render(&painted);
        benchmark::DoNotOptimize(painted.bits());
    }
    // The count for the category chosen in the last iteration.
    state.counters["previews"] = double(browser.previews().size());
}
BENCHMARK(BM_TemplateCategoryUntilPainted)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_GraphicsPageScrollStep(benchmark::State& state)
{
    Designer designer;
    library::ObjectsPage& page = designer.window().logoEditor().libraryPanel().objects();
    // Finds the "Largest" folder written by writeContent by name, since its index depends on the
    // other categories.
    page.selectCategory(int(page.categories().indexOf(QStringLiteral("Largest"))));
    library::ThumbnailList& list = page.thumbnails();
    library::ThumbnailClient& thumbnails = list.thumbnails();
    QImage painted(thumbnails.size(), QImage::Format_ARGB32_Premultiplied);
    const int step = 90; // one row of cells
    // The largest scroll position: the full list height less the visible height.
    const int bottom = list.extent().height() - thumbnails.height();
    int position = 0;
    const long long decodedBefore = thumbnails.decodedCount();
    for (auto _ : state) {
        // Wraps to the top when the next row would pass the bottom. For example, with a bottom of
        // 500 the positions run 90, 180, 270, 360, 450, then 0.
        position = position + step > bottom ? 0 : position + step;
        // Both the list's scroll position and the client's offset are set, keeping the two in
        // step.
        list.setScrollPosition(QPoint(0, position));
        thumbnails.setScrollOffset(QPoint(0, position));
        thumbnails.render(&painted);
        benchmark::DoNotOptimize(painted.bits());
    }
    state.counters["files"] = double(thumbnails.names().size());
    // Decodes made during the timed steps, averaged per step; decodes made before the loop are
    // left out by subtracting decodedBefore.
    state.counters["decodedPerStep"] =
        double(thumbnails.decodedCount() - decodedBefore) / double(state.iterations());
}
BENCHMARK(BM_GraphicsPageScrollStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    g_program = root.filePath(QStringLiteral("program")) + QLatin1Char('/');
    qputenv("EMBLEMIST_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    qputenv("EMBLEMIST_PROGRAM_FOLDER", QFile::encodeName(g_program));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The content exists before any benchmark starts an application that reads it.
    writeContent();
    // The theme is loaded once for all benchmarks and released before the application object is
    // destroyed.
    ui::theme().load(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::theme().release();
    return 0;
}
