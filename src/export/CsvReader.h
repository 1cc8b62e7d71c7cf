#pragma once

#include "platform/Outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A table as spreadsheets save it (RFC 4180): comma-separated, fields in double quotes may hold
// commas, quotes (doubled) and line breaks, lines end in CRLF or LF, and a UTF-8 byte-order
// mark may come first. The first record names the columns.
//
// A record that does not parse, is not UTF-8 or has another number of fields than the header
// is kept with its problem instead of its fields, so that the caller can report it and go on
// with the others; every record keeps its place in the file either way.
struct CsvRecord {
    int line = 0; // of the record's first character, from 1
    QStringList fields;
    QString problem; // empty for a good record
};

struct CsvTable {
    QStringList columns;
    std::vector<CsvRecord> records;
};

// Fails only when there is no header: an empty file, or a first record that is malformed.
Result<CsvTable> parseCsv(const QByteArray& bytes);
// Reads a file of at most maxBytes and parses it.
Result<CsvTable> readCsvFile(const QString& path, qint64 maxBytes = qint64(1) << 30);
