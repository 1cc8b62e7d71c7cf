// Load and save times of a project file with many objects and embedded pictures.

#include "document/ImageObject.h"
#include "document/ProjectFile.h"
#include "document/VectorObject.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

QString g_folder;

// Every tenth object (i % 10 == 9) is a picture and the rest are texts. Ten objects give 9 texts
// and 1 picture; 200 give 180 and 20. The casts assume create(2) makes an image object and
// create(1) a vector object.
void buildDocument(Document& document, int objects)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QString picture = g_folder + QStringLiteral("/picture.png");
    // Written once; every picture object loads this same file.
    image.save(picture);
    for (int i = 0; i < objects; ++i) {
        if (i % 10 == 9) {
            auto* object = static_cast<ImageObject*>(document.objects.create(2));
            (void)object->loadPicture(picture);
        } else {
            auto* object = static_cast<VectorObject*>(document.objects.create(1));
            (void)object->setText(QStringLiteral("Text %1").arg(i));
            object->data().textMode = 1;
        }
    }
}

void BM_SaveProject(benchmark::State& state)
{
    Document document;
    buildDocument(document, int(state.range(0)));
    // The same file is overwritten each iteration, so the bytes processed use the last save's
    // size.
    const QString path = g_folder + QStringLiteral("/save.qzl");
    for (auto _ : state) {
        if (!saveProject(document, path, Embedding::Project))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// The autosave's share of the main thread: the logo made into bytes, pictures embedded; the
// write itself happens on a worker.
void BM_AutosaveBytes(benchmark::State& state)
{
    Document document;
    buildDocument(document, int(state.range(0)));
    for (auto _ : state) {
        // A fresh array per iteration, so each pass builds the whole project from empty.
        QByteArray bytes;
        if (!saveProjectBytes(document, Embedding::Project, bytes))
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_LoadProject(benchmark::State& state)
{
    Document document;
    buildDocument(document, int(state.range(0)));
    const QString path = g_folder + QStringLiteral("/load.qzl");
    // Saved once outside the timing, then read into memory, so the timed loop measures parsing
    // alone, without disk reads.
    if (!saveProject(document, path, Embedding::Project)) {
        state.SkipWithError("save failed");
        return;
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        // A fresh document each iteration, so objects from earlier loads do not accumulate.
        Document loaded;
        const ProjectResult result = loadProjectBytes(loaded, bytes);
        // Files the load created are removed before the result is checked, so none accumulate over
        // iterations, even on a failed load.
        for (const QString& temporary : result.temporaryFiles)
            QFile::remove(temporary);
        if (!result)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_SaveProject)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutosaveBytes)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QTemporaryDir root;
    g_folder = root.path();
    qputenv("EMBLEMIST_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    // Only a core application object: nothing here opens a window.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
