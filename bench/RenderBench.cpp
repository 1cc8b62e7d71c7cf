// Render pipeline costs: blur and shadow against a plain streaming pass, a full vector update,
// the document draw and a large picture's reduction.

#include "document/Document.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/Blur.h"
#include "render/DocumentPainter.h"
#include "render/EngineContext.h"
#include "render/ExportPicture.h"
#include "render/RenderPipeline.h"
#include "render/ShapeFile.h"
#include "render/VectorGeometry.h"

#include "gfx/Bitmap.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstring>

namespace {

RenderPipeline& pipeline()
{
    static EngineContext engine;
    return engine.pipeline();
}

QString g_folder;

// Seed 1 makes every call yield the same pixels, the alpha channel included.
QImage noise(int w, int h)
{
    QImage bitmap = gfx::createBitmap(w, h);
    QRandomGenerator random(1);
    std::uint32_t* p = gfx::pixels(bitmap);
    for (qsizetype i = 0; i < gfx::pixelCount(bitmap); ++i)
        p[i] = random.generate();
    return bitmap;
}

QString starFile()
{
    const QString path = g_folder + QStringLiteral("/star.shp");
    gfx::Path star;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5, radius = i % 2 ? 40 : 100;
        star.addPoint({radius * std::cos(angle), radius * std::sin(angle)},
                      i ? gfx::Line : gfx::Start);
    }
    star.closeFigure();
    (void)writeShapeFile(path, star);
    return path;
}

std::unique_ptr<VectorObject> star(float height)
{
    auto object = std::make_unique<VectorObject>();
    object->data().isShape = 1;
    object->data().textMode = 1;
    object->data().warp.setP(1, height);
    (void)object->data().text.setText(starFile());
    return object;
}

// The memory-bound floor: read every pixel and write it back changed.
void BM_StreamingPass(benchmark::State& state)
{
    // 2000 x 2000 is four million pixels, 16 MB at four bytes each.
    QImage bitmap = noise(2000, 2000);
    for (auto _ : state) {
        std::uint32_t* p = gfx::pixels(bitmap);
        const qsizetype n = gfx::pixelCount(bitmap);
        for (qsizetype i = 0; i < n; ++i)
            p[i] ^= 0x00FFFFFFu;
        // Keeps the compiler from dropping the loop, whose result is otherwise never read.
        benchmark::DoNotOptimize(p);
    }
}

void BM_Blur(benchmark::State& state)
{
    const QImage source = noise(2000, 2000);
    // Blurred in place, so each iteration works on the previous one's output.
    QImage bitmap = source.copy();
    for (auto _ : state)
        blur(bitmap, float(state.range(0)), false);
}

void BM_ShadowAlphaBlur(benchmark::State& state)
{
    QImage bitmap = noise(2000, 2000);
    for (auto _ : state)
        blurAlpha(bitmap, float(state.range(0)));
}

void BM_VectorFullUpdate(benchmark::State& state)
{
    // A height of 1160.
    auto object = star(1200.0f - 40.0f);
    auto& p = object->properties();
    p.fill.type = std::int32_t(FillType::Linear);
    p.fill.colour1 = 0xFF1565C0u;
    p.fill.colour2 = 0xFF80DEEAu;
    p.fill.angle = 30;
    p.shadow.on = 1;
    p.shadow.colour = 0x80000000u;
    p.shadow.blurRadius = 20;
    object->data().outlineOn = 1;
    object->data().outlineWidth = 6;
    object->data().outlineColour = 0xFF0D47A1u;
    // The filter code is passed through as it stands. The float radius is copied into the first
    // four bytes of the record's parameters.
    FilterItem* blurRecord = object->filters().findOrAdd(12);
    const float radius = 20.0f;
    std::memcpy(blurRecord->parameters(), &radius, 4);
    for (auto _ : state) {
        // Marking everything dirty forces every pipeline stage on each iteration.
        object->dirty().setAll();
        if (!pipeline().update(*object))
            state.SkipWithError("update failed");
    }
    state.counters["width"] = object->cache().display.width();
}

void BM_DocumentDraw50(benchmark::State& state)
{
    Document document;
    document.canvas.settings.width = 1200;
    document.canvas.settings.height = 1200;
    for (int i = 0; i < 50; ++i) {
        auto object = star(120.0f);
        // Ten columns 110 apart from x = 100 and five rows 220 apart from y = 100. For example, i
        // = 23 sits at (430, 540), rotated 161 degrees.
        object->properties().centreX = float(100 + (i % 10) * 110);
        object->properties().centreY = float(100 + (i / 10) * 220);
        object->properties().rotation = float(i * 7);
        object->properties().shadow.on = i % 2;
        object->properties().shadow.blurRadius = 5;
        object->properties().shadow.colour = 0x80000000u;
        // Objects are brought up to date once, before timing, so the loop measures drawing alone.
        // Dirty flags are cleared only when the update succeeds.
        if (pipeline().update(*object))
            object->dirty().clearAll();
        document.objects.append(std::move(object));
    }
    QImage canvas = gfx::createBitmap(1200, 1200);
    for (auto _ : state) {
        // Cleared each iteration because the objects are drawn over what the canvas already holds.
        canvas.fill(0xFFFFFFFFu);
        QPainter painter(&canvas);
        const auto failures =
            renderObjects(pipeline(), painter, document.objects, gfx::Interpolation::Bilinear);
        if (!failures.empty())
            state.SkipWithError("draw failed");
    }
}

// Fifty texts of 200 CJK letters (or of one letter under 200 stacked marks), drawn once as the
// command-line render draws them: the outlines' work limit keeps the whole well under 5 s,
// leaving out what does not fit.
void BM_ManyLongTexts(benchmark::State& state)
{
    const bool marks = state.range(0) == 1;
    // Argument 1 gives "a" followed by 200 combining acute accents (U+0301). Argument 0 gives 200
    // ideographs from U+4E00 + (i * 37) % 20000, so within U+4E00 to U+9E1F; for example, i = 1
    // gives U+4E25.
    QString letters = marks ? QStringLiteral("a") : QString();
    for (int i = 0; i < 200; ++i)
        letters += marks ? QChar(0x0301) : QChar(0x4E00 + (i * 37) % 20000);
    for (auto _ : state) {
        // Building the document is left out of the timing.
        state.PauseTiming();
        Document document;
        document.canvas.settings.width = 1200;
        document.canvas.settings.height = 1200;
        for (int i = 0; i < 50; ++i) {
            auto object = std::make_unique<VectorObject>();
            (void)object->setText(letters);
            object->data().textMode = std::int32_t(TextMode::Simple);
            object->data().warp.setP(1, 20.0f);
            object->properties().centreX = 600;
            // Rows 24 apart from y = 12 to y = 1188, each text 20 high.
            object->properties().centreY = float(12 + i * 24);
            document.objects.append(std::move(object));
        }
        state.ResumeTiming();
        const auto made = makeExportPictureOnce(pipeline(), document, false, 100.0f);
        if (!made)
            state.SkipWithError("render failed");
        else
            state.counters["left out"] = double(made->failures.size());
    }
}

void BM_LargeJpegAt12Percent(benchmark::State& state)
{
    const QString path = g_folder + QStringLiteral("/large.jpg");
    // Made once per process and reused by later runs of this benchmark.
    if (!QFile::exists(path)) {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient gradient(0, 0, 4000, 3000);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(photo.rect(), gradient);
        painter.end();
        photo.save(path, "jpg", 90);
    }
    ImageObject image;
    if (!image.loadPicture(path)) {
        state.SkipWithError("cannot load the picture");
        return;
    }
    // Scales the 4000 x 3000 picture to about 480 x 360.
    image.properties().scaleX = 0.12f;
    image.properties().scaleY = 0.12f;
    for (auto _ : state) {
        // Only the size is marked, so each update redoes the work that depends on the size.
        image.dirty().set(Dirty::Size);
        if (!pipeline().update(image))
            state.SkipWithError("update failed");
    }
}

// Building, warping and placing a 20-character text: the cost of every text edit.
void BM_TextGeometry(benchmark::State& state)
{
    // The argument, 1 to 6 from DenseRange, converted directly to a mode.
    const auto mode = TextMode(state.range(0));
    VectorObject text;
    (void)text.setText(QStringLiteral("Emblemist Logo Maker"));
    text.data().textMode = std::int32_t(mode);
    WarpParams& warp = text.data().warp;
    switch (mode) {
    case TextMode::Simple:
        warp.setP(1, 100);
        break;
    case TextMode::Projective:
        for (int i = 0; i < 8; ++i)
            warp.setP(i, float(std::array{0, 900, 850, 30, 0, 60, 200, 150}[std::size_t(i)]));
        break;
    case TextMode::Circular: // the radius that gives a 36-degree sweep, the finest arc grid
        warp.setP(1, 60);
        warp.setP(0, 1000);
        (void)rebuildGeometry(text, true, true, true);
        // The first build measures the sweep at parameter 0 = 1000; the value is then scaled so
        // the sweep becomes 36 degrees. For example, a measured sweep of 90 gives 1000 * 90 / 36 =
        // 2500.
        warp.setP(0, 1000 * warp.p(3) / 36.0f);
        break;
    case TextMode::Elliptical:
        for (int i = 0; i < 6; ++i)
            warp.setP(i, std::array{300.0f, 200.0f, 60.0f, 60.0f, 200.0f, 140.0f}[std::size_t(i)]);
        break;
    case TextMode::Wavy:
        warp.setP(1, 80);
        warp.setP(2, 1);
        warp.setP(4, 0.3f);
        break;
    case TextMode::Concave:
        warp.setP(1, 100);
        warp.setP(2, -0.5f);
        break;
    }
    for (auto _ : state) {
        if (!rebuildGeometry(text, true, true, true))
            state.SkipWithError("geometry failed");
    }
    // Point count of the last build's final path.
    state.counters["points"] = text.finalPath().count();
    if (mode == TextMode::Circular)
        state.counters["sweep"] = warp.p(3);
}

// A 10-character text extruded in perspective, 1200 x 400 or so, its sides textured.
std::unique_ptr<VectorObject> extrudedText()
{
    const QString texture = g_folder + QStringLiteral("/wood.png");
    // Made once per process and shared by every extruded text.
    if (!QFile::exists(texture))
        (void)noise(256, 256).save(texture);
    auto text = std::make_unique<VectorObject>();
    (void)text->setText(QStringLiteral("Emblem Pro"));
    // Stretched onto a 1168 x 368 rectangle: 1200 x 400 with the bitmap's margins.
    text->data().textMode = std::int32_t(TextMode::Projective);
    // x values, then y values, of the corners: 1168 wide, 368 high.
    const float corners[] = {0, 1168, 1168, 0, 0, 0, 368, 368};
    for (int i = 0; i < 8; ++i)
        text->data().warp.setP(i, corners[i]);
    auto& p = text->properties();
    p.fill.type = std::int32_t(FillType::Linear);
    p.fill.colour1 = 0xFF1565C0u;
    p.fill.colour2 = 0xFF80DEEAu;
    Object3DSettings& settings = text->settings3D();
    // Starts from default 3D settings, so only what is set below differs.
    resetObject3DSettings(settings);
    settings.enabled = 1;
    settings.sideTextureOn = 1;
    (void)settings.texturePath.setText(texture);
    return text;
}

// The first 3D render of a process: context, shader compilation, texture decode and all. The
// font system is warmed by a flat render first, which any program start does anyway.
void BM_Extrusion3DFirstRender(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Made fresh each iteration so no cached 3D result carries over.
        auto text = extrudedText();
        text->settings3D().enabled = 0;
        (void)pipeline().update(*text);
        text->settings3D().enabled = 1;
        // The flat update has already run, so marking the outline makes the timed update redo the
        // outline with the extrusion.
        text->dirty().set(Dirty::Outline);
        state.ResumeTiming();
        if (!pipeline().update(*text))
            state.SkipWithError("update failed");
        state.counters["width"] = text->cache().source.width();
        state.counters["height"] = text->cache().source.height();
    }
}

// A 3D edit: geometry, extrusion and the later stages again.
void BM_Extrusion3DUpdate(benchmark::State& state)
{
    auto text = extrudedText();
    (void)pipeline().update(*text);
    for (auto _ : state) {
        text->dirty().set(Dirty::Outline);
        if (!pipeline().update(*text))
            state.SkipWithError("update failed");
    }
}

// The extruded source render alone.
void BM_Extrusion3DSourceRender(benchmark::State& state)
{
    auto text = extrudedText();
    (void)pipeline().update(*text);
    for (auto _ : state) {
        // Nothing is marked dirty, so the same source is rendered again each time.
        if (!pipeline().renderSource(*text))
            state.SkipWithError("render failed");
    }
}

} // namespace

// Registered first, so it runs before the other 3D benchmarks when no filter is given; one
// iteration, since only the first render of a process is measured.
BENCHMARK(BM_Extrusion3DFirstRender)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extrusion3DUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extrusion3DSourceRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextGeometry)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamingPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Arg(2)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowAlphaBlur)->Arg(2)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorFullUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentDraw50)->Unit(benchmark::kMillisecond);
// One iteration each, since every pass builds and renders fifty long texts.
BENCHMARK(BM_ManyLongTexts)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeJpegAt12Percent)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QTemporaryDir root;
    g_folder = root.path();
    qputenv("EMBLEMIST_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
