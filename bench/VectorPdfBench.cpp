// The vector PDF writer's cost: a 1200 x 1200 canvas of 50 stars, each filled with a reflected
// linear or a stretched radial gradient (every fifth fading out, which needs a soft mask) and
// outlined, written to a file; the file's size is reported too.

#include "export/VectorPdf.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace vectorscene;

QString g_folder;

// Ten points alternating between the outer and inner radius, 36 degrees apart, starting straight
// up at -90 degrees, joined and closed into a five-pointed star; point 1 lies at -54 degrees on
// the inner radius.
QPainterPath star(QPointF centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5, radius = i % 2 ? inner : outer;
        const QPointF p = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

// 50 stars on a seven-column grid, 165 units across and 140 down, each turned by 11 degrees times
// its index; star 49 sits at (110, 1090). The 4 x 4 inch page at 300 per inch matches the 1200
// pixels.
Scene logo()
{
    Scene scene;
    scene.pixels = {1200, 1200};
    scene.physical = {4, 4};
    scene.unit = QStringLiteral("in");
    scene.resolution = 300;
    Item background;
    background.fillPath.addRect(0, 0, 1200, 1200);
    background.fill.kind = Paint::Kind::Solid;
    background.fill.colour = QColor(240, 232, 208);
    scene.background = background;
    for (int i = 0; i < 50; ++i) {
        Item item;
        item.name = QStringLiteral("Star %1").arg(i + 1);
        const QPointF centre(110 + (i % 7) * 165, 110 + (i / 7) * 140);
        item.transform = QTransform().translate(centre.x(), centre.y()).rotate(i * 11);
        item.fillPath = star({0, 0}, 70, 30);
        item.strokePath = item.fillPath;
        item.stroke = Stroke{QColor(20, 20, 60), 3};
        Paint& fill = item.fill;
        // Stars 0, 5, ..., 45 get a transparent last stop; the rest get an opaque one.
        const int fade = i % 5 == 0 ? 0 : 255;
        fill.stops = {
            {0, QColor(200, 30, 30)}, {0.5, QColor(250, 210, 40)}, {1, QColor(30, 60, 200, fade)}};
        if (i % 2) {
            fill.kind = Paint::Kind::Linear;
            fill.start = {-20, 0};
            fill.end = {10, 15};
        } else {
            fill.kind = Paint::Kind::Radial;
            fill.radius = 1;
            // A unit radius scaled by 60 and 35 gives an elliptical gradient 60 by 35 units,
            // turned by 7 degrees per index.
            fill.gradientTransform = QTransform().rotate(i * 7).scale(60, 35);
        }
        scene.items.push_back(item);
    }
    return scene;
}

void BM_WriteVectorPdf(benchmark::State& state)
{
    // The scene is built once; each iteration writes over the same file, and its size is read
    // after the last one.
    const Scene scene = logo();
    const QString path = g_folder + QStringLiteral("/logo.pdf");
    for (auto _ : state) {
        if (!exporting::writeVectorPdf(scene, path))
            state.SkipWithError("writing failed");
    }
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024.0;
}

} // namespace

BENCHMARK(BM_WriteVectorPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QTemporaryDir root;
    g_folder = root.path();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
