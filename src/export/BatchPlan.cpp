/*
 * Turns a parsed table into batch rows. File names are made unique over every record before the
 * records are sharded, so each shard names a row alike. The shard's records are then taken; those
 * with a parse problem are listed as skipped. Each good record becomes a row whose values map
 * every column name to its field.
 */
#include "BatchPlan.h"

#include "BatchFields.h"

#include <QDir>

namespace batch {

QString extensionFor(std::optional<ExportFormat> format)
{
    // The enum value indexes kExportExtensions; with no format the project extension is used.
    return format ? QString::fromLatin1(kExportExtensions[int(*format)]) : QStringLiteral("qzl");
}

QStringList missingColumns(const QStringList& fields, const QStringList& columns)
{
    QStringList missing;
    for (const QString& field : fields)
        if (!columns.contains(field))
            missing.append(field);
    return missing;
}

BatchPlan planRows(const CsvTable& table, qsizetype nameColumn, const QString& folder,
                   const QString& extension, int shard, int shards)
{
    const int recordCount = int(table.records.size());
    QStringList names;
    for (const CsvRecord& record : table.records)
        names.append(nameColumn >= 0 ? record.fields.value(nameColumn) : QString());
    // Zero padding follows the digit count of the record count: with 250 records, unnamed rows are
    // "001" to "250".
    names = uniqueFileNames(names, int(QString::number(recordCount).size()));

    const QDir dir(folder);
    BatchPlan plan;
    // Shard 1 of 3 over 7 records takes records 1 and 4.
    for (int i = shard; i < recordCount; i += shards) {
        const CsvRecord& record = table.records[std::size_t(i)];
        if (!record.problem.isEmpty()) {
            plan.skipped.push_back(&record);
            continue;
        }
        BatchRow row{i, record.line, {}, dir.filePath(names[i] + '.' + extension)};
        for (qsizetype c = 0; c < table.columns.size(); ++c)
            row.values.insert(table.columns[c], record.fields[c]);
        plan.rows.push_back(std::move(row));
    }
    return plan;
}

} // namespace batch
