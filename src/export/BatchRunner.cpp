/*
 * Runs a batch on worker threads. Each worker owns a WorkerState (3D renderer, texture cache and
 * pipeline). It claims the next row index under a mutex, builds that row with makeRow, and stores
 * the result in the row's slot. The calling thread waits on a condition variable and hands results
 * on strictly in row order. It calls tick about every 250 ms and joins the workers once all have
 * exited and every begun row has been reported. Plug-in filters reach the single shared host
 * through SerialPlugins, which lets one call in at a time.
 */
#include "BatchRunner.h"

#include "BatchFields.h"
#include "Export.h"

#include "document/ProjectFile.h"
#include "render/PluginFilterRunner.h"
#include "render/RenderPipeline.h"
#include "threed/OffscreenRenderer.h"
#include "threed/TextureCache.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace batch {

namespace {

// The one plug-in host serves every thread, a record at a time: plug-ins may keep state of
// their own, and the host counts their failures.
class SerialPlugins final : public PluginFilterRunner {
public:
    explicit SerialPlugins(PluginFilterRunner* host) : m_host(host) {}
    void run(QImage& bitmap, const FilterItem& record) override
    {
        // Every worker's pipeline calls the same host, so calls are serialised here.
        const std::lock_guard lock(m_mutex);
        m_host->run(bitmap, record);
    }

private:
    PluginFilterRunner* m_host;
    std::mutex m_mutex;
};

// What each thread draws with. The 3D context is made on first use, on the thread that uses it.
struct WorkerState {
    threed::OffscreenRenderer offscreen;
    threed::TextureCache textures;
    RenderPipeline pipeline{threed::ExtrusionResources{offscreen, textures}};
};

} // namespace

BatchRunner::BatchRunner(const Document& templ, BatchOutput output, PluginFilterRunner* plugins)
    : m_template(templ), m_output(std::move(output)), m_plugins(plugins)
{
}

RowResult BatchRunner::makeRow(RenderPipeline& pipeline, const BatchRow& row) const
{
    RowResult result;
    // A link would carry the file out of the folder the batch was given.
    if (QFileInfo(row.path).isSymLink()) {
        result.outcome = fail(QStringLiteral("is a symbolic link, which a batch does not follow"));
        return result;
    }
    Document document;
    document.canvas = m_template.canvas;
    // Each row works on its own copy, since fillFields rewrites and removes objects; the shared
    // template is only read.
    if (!m_template.objects.copyAll(document.objects)) {
        result.outcome = fail(QStringLiteral("cannot copy the template"));
        return result;
    }
    if (Outcome filled = fillFields(document.objects, row.values); !filled) {
        result.outcome = filled;
        return result;
    }
    // Without a format the row is saved as a project, and no draw failures are reported.
    if (!m_output.format) {
        const ProjectResult saved = saveProject(document, row.path, Embedding::Project);
        if (!saved)
            result.outcome = fail(QStringLiteral("cannot save: ") + saved.error);
        return result;
    }
    ExportRequest request = m_output.request;
    request.format = *m_output.format;
    request.targetPath = row.path;
    ExportResult exported = exporting::exportDocument(pipeline, document, request);
    if (!exported)
        result.outcome = fail(QStringLiteral("cannot export: ") + exported.outcome.reason());
    // Draw failures are passed on whether or not the export succeeded.
    result.failures = std::move(exported.failures);
    return result;
}

int BatchRunner::run(const std::vector<BatchRow>& rows, int jobs, const std::atomic<bool>& stop,
                     const Finished& finished, const Tick& tick)
{
    SerialPlugins plugins(m_plugins);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<RowResult>> results(rows.size());
    std::size_t next = 0;
    int running = 0;

    auto work = [&] {
        WorkerState state;
        if (m_plugins)
            state.pipeline.setPluginRunner(&plugins);
        for (;;) {
            std::size_t index = 0;
            {
                const std::lock_guard lock(mutex);
                // Stop is checked only when a row is claimed. A worker that leaves lowers
                // `running` and wakes the reporter so it can notice the end.
                if (next == rows.size() || stop.load()) {
                    --running;
                    changed.notify_all();
                    return;
                }
                index = next++;
            }
            RowResult result;
            // Running out of memory on one row becomes that row's failure, and the worker goes on
            // to the next row.
            try {
                result = makeRow(state.pipeline, rows[index]);
            } catch (const std::bad_alloc&) {
                result.outcome = fail(QStringLiteral("not enough memory"));
            }
            const std::lock_guard lock(mutex);
            results[index] = std::move(result);
            changed.notify_all();
        }
    };

    // Jobs 8 with 3 rows gives 3 threads, and jobs 0 gives 1. With no rows, the single thread
    // exits at once.
    const int threads = std::clamp(jobs, 1, std::max(1, int(rows.size())));
    std::vector<std::thread> workers;
    // Set before any worker starts, so the reporter cannot see zero while threads are still to
    // come.
    running = threads;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(work);

    // Results are handed on in row order, whichever thread finished first.
    std::size_t reported = 0;
    auto nextTick = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex);
    for (;;) {
        // Only begun rows whose slot is filled are reported; a gap at `reported` waits even if
        // later rows are done.
        while (reported < next && results[reported]) {
            const RowResult result = std::move(*results[reported]);
            results[reported].reset();
            const BatchRow& row = rows[reported++];
            // The lock is released around the callback so workers can keep storing results while
            // it runs.
            lock.unlock();
            finished(row, result);
            lock.lock();
        }
        // The loop ends once every worker has exited and every begun row has been handed on.
        if (running == 0 && reported == next)
            break;
        // The timed wait lets tick run even when no result arrives.
        changed.wait_for(lock, std::chrono::milliseconds(250));
        if (tick && std::chrono::steady_clock::now() >= nextTick) {
            nextTick = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
            const int done = int(reported);
            lock.unlock();
            tick(done);
            lock.lock();
        }
    }
    lock.unlock();
    for (std::thread& worker : workers)
        worker.join();
    // Counts rows begun, which is less than rows.size() when stop was set.
    return int(next);
}

} // namespace batch
