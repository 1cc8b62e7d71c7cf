#pragma once

#include "ExportRequest.h"

#include "document/Document.h"
#include "platform/Outcome.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class PluginFilterRunner;

namespace batch {

// One logo to make: the values of the template's fields and where the file goes.
struct BatchRow {
    int record = 0; // index among the table's data records, from 0
    int line = 0;   // where the record starts in the table
    QHash<QString, QString> values;
    QString path;
};

struct RowResult {
    Outcome outcome = Outcome::success();
    std::vector<DrawFailure> failures; // objects left out of a file that was written
};

// What the files are: a picture format as export writes it (the request's target is ignored),
// or a project file when there is no format.
struct BatchOutput {
    std::optional<ExportFormat> format;
    ExportRequest request;
};

// Makes one file per row on `jobs` threads. Each thread has a pipeline and 3D context of its
// own and fills a copy of the template, which is only read and stays shared; plug-in records
// run one at a time through `plugins` (may be null), whose host is not made for threads.
// A row's file depends on its row alone, so the files are the same for any number of threads.
//
// `finished` is called on the calling thread, in row order, as results come in; `tick` every
// few tenths of a second while rows are in progress. Once `stop` is set no new row is begun;
// rows in progress are finished and reported. Returns how many rows were begun.
class BatchRunner {
public:
    using Finished = std::function<void(const BatchRow&, const RowResult&)>;
    using Tick = std::function<void(int done)>;

    BatchRunner(const Document& templ, BatchOutput output, PluginFilterRunner* plugins);

    int run(const std::vector<BatchRow>& rows, int jobs, const std::atomic<bool>& stop,
            const Finished& finished, const Tick& tick = {});

    // One row on the caller's pipeline state, for a caller that makes its own threads.
    RowResult makeRow(class RenderPipeline& pipeline, const BatchRow& row) const;

private:
    const Document& m_template;
    BatchOutput m_output;
    PluginFilterRunner* m_plugins;
};

} // namespace batch
