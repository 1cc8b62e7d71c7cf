#pragma once

#include "BatchRunner.h"
#include "CsvReader.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Turning a table into the rows of a batch, shared by the command-line tool and the designer so
// that both name and skip rows alike.
namespace batch {

// The file extension of the batch's files: the picture format's, or the project file's.
QString extensionFor(std::optional<ExportFormat> format);

// The template's fields that no column of the table fills, in the template's order.
QStringList missingColumns(const QStringList& fields, const QStringList& columns);

struct BatchPlan {
    std::vector<BatchRow> rows;
    std::vector<const CsvRecord*> skipped; // records that did not parse, with their problem
};

// One row per good record of shard `shard` (from 0) of `shards`, its file in `folder`. Names
// come from column `nameColumn` (-1: row numbers) and are made unique over the whole table, so
// that every shard names a row alike. The skipped records point into `table`.
BatchPlan planRows(const CsvTable& table, qsizetype nameColumn, const QString& folder,
                   const QString& extension, int shard = 0, int shards = 1);

} // namespace batch
