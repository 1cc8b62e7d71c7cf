// Export costs: a 1200 x 1200 logo of 20 objects rendered afresh and written as PNG and JPEG at
// 100 % and 300 % (and GIF, whose quantizer is ours), with the peak resident memory of each.

#include "document/Document.h"
#include "document/VectorObject.h"
#include "export/Export.h"
#include "gfx/PngWriter.h"
#include "render/EngineContext.h"
#include "render/ExportPicture.h"
#include "render/RenderPipeline.h"
#include "render/ShapeFile.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// One engine for the whole process, built on the first call; that call comes from inside a
// benchmark, so after main has made the application object. Every benchmark here shares it.
RenderPipeline& pipeline()
{
    static EngineContext engine;
    return engine.pipeline();
}

// Set by main to the temporary directory's path before any benchmark runs; the shape file and
// every exported file are written under it.
QString g_folder;

QString starFile()
{
    const QString path = g_folder + QStringLiteral("/star.shp");
    gfx::Path star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up and alternating between radius 100 and
        // 40. For example, i = 0 gives (0, -100) and i = 1 gives radius 40 at -54 degrees, so five
        // outer tips with five inner notches between them.
        const double angle = -M_PI / 2 + i * M_PI / 5, radius = i % 2 ? 40 : 100;
        star.addPoint({radius * std::cos(angle), radius * std::sin(angle)},
                      i ? gfx::Line : gfx::Start);
    }
    // Closes the path from the tenth point back to the first. The file is written again on every
    // call, always with the same star.
    star.closeFigure();
    (void)writeShapeFile(path, star);
    return path;
}

// Twenty stars in a 5 x 4 grid, every other one with a soft shadow, on a coloured canvas.
Document logo()
{
    Document document;
    document.canvas.settings.width = 1200;
    document.canvas.settings.height = 1200;
    document.canvas.settings.background = 0xFFF0E8D0u;
    // The number is passed through as it stands; the export's handling of it is not shown here.
    document.canvas.settings.setup.background = 2;
    document.canvas.settings.setup.resolution = 300.0;
    const QString shape = starFile();
    for (int i = 0; i < 20; ++i) {
        auto object = std::make_unique<VectorObject>();
        object->data().isShape = 1;
        object->data().textMode = 1;
        // Parameter 1 is the same warp value the render bench's star() takes as its height.
        object->data().warp.setP(1, 200.0f);
        (void)object->data().text.setText(shape);
        // Columns step 235 from 130 and rows step 300 from 150, giving centres from (130, 150) to
        // (1070, 1050). For example, i = 7 is column 2, row 1, at (600, 450) and rotated 77
        // degrees.
        object->properties().centreX = float(130 + (i % 5) * 235);
        object->properties().centreY = float(150 + (i / 5) * 300);
        object->properties().rotation = float(i * 11);
        // Only odd-numbered stars get the shadow, so ten of the twenty.
        object->properties().shadow.on = i % 2;
        object->properties().shadow.blurRadius = 8;
        object->properties().shadow.colour = 0x80000000u;
        document.objects.append(std::move(object));
    }
    return document;
}

// Linux keeps the peak resident size per process; writing 5 to clear_refs restarts it.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMemoryMegabytes()
{
    // Peak resident size since the last reset. The value follows the six-character "VmHWM:" prefix
    // in kB; std::stod skips the leading spaces and stops at " kB". With no such line, for example
    // without /proc, the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // kB
    return 0.0;
}

void exportLogo(benchmark::State& state, ExportFormat format, const char* name)
{
    Document document = logo();
    ExportRequest request;
    request.format = format;
    request.quality = 90;
    // The benchmark's argument, 100 or 300, as registered below.
    request.sizePercent = int(state.range(0));
    // Every iteration overwrites this one file, so the file_kB counter reports the last export.
    request.targetPath = g_folder + QLatin1String(name);
    // The first export brings the objects up to date; the timed ones measure the export alone.
    if (!exporting::exportDocument(pipeline(), document, request)) {
        // A failed warm-up ends the benchmark before its timed loop runs.
        state.SkipWithError("export failed");
        return;
    }
    // Done after the warm-up, so peak_MB leaves out the first export's object updates. Memory
    // still resident from before the reset counts toward the peak.
    resetPeakMemory();
    for (auto _ : state)
        if (!exporting::exportDocument(pipeline(), document, request))
            state.SkipWithError("export failed");
    state.counters["peak_MB"] = peakMemoryMegabytes();
    state.counters["file_kB"] = double(QFile(request.targetPath).size()) / 1024.0;
}

void BM_ExportPng(benchmark::State& state)
{
    exportLogo(state, ExportFormat::Png, "/logo.png");
}
void BM_ExportJpeg(benchmark::State& state)
{
    exportLogo(state, ExportFormat::Jpeg, "/logo.jpg");
}
void BM_ExportGif(benchmark::State& state)
{
    exportLogo(state, ExportFormat::Gif, "/logo.gif");
}

// The PNG encoder alone on the logo's picture, at each compression.
void BM_EncodePng(benchmark::State& state)
{
    Document document = logo();
    // Renders the logo once outside the timed loop, so only the encoder is measured.
    const auto made = makeExportPicture(pipeline(), document, false, 100.0f);
    if (!made) {
        state.SkipWithError("no picture");
        return;
    }
    const QImage& picture = made->picture;
    // The argument carries the compression enum, cast to int by the registration below.
    const auto compression = gfx::PngCompression(state.range(0));
    qint64 size = 0;
    for (auto _ : state) {
        // A fresh buffer each iteration, so size is the length of one encoding, not an
        // accumulation.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!gfx::writePng(buffer, picture, compression))
            state.SkipWithError("encoding failed");
        size = buffer.size();
    }
    state.SetLabel(compression == gfx::PngCompression::Fast ? "fast" : "smallest");
    state.counters["file_kB"] = double(size) / 1024.0;
}

} // namespace

BENCHMARK(BM_EncodePng)
    ->Arg(int(gfx::PngCompression::Fast))
    ->Arg(int(gfx::PngCompression::Smallest))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJpeg)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
// GIF is measured only at 100 %.
BENCHMARK(BM_ExportGif)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The directory and everything written in it go away when main returns.
    QTemporaryDir root;
    g_folder = root.path();
    // Points the program's home at a folder inside the temporary directory, so a run leaves the
    // user's own settings alone.
    qputenv("EMBLEMIST_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    // The offscreen platform is the default, but a platform the caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
