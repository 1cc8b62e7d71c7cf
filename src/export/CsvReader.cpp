#include "CsvReader.h"

#include "platform/FileIo.h"

#include <QStringDecoder>

#include <algorithm>

#include <csv.h>

namespace {

// libcsv reports fields and record ends through callbacks; this collects them and knows on
// which line each record began. The input is fed a physical line at a time, so a parse error
// is pinned to its line and the parser can start afresh on the next one.
class Collector {
public:
    Collector() { start(); }
    ~Collector() { csv_free(&m_parser); }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    void feed(const char* line, std::size_t size, int lineNumber)
    {
        m_line = lineNumber;
        // Blank lines between records are no records at all.
        const bool blank =
            std::all_of(line, line + size, [](char c) { return c == '\r' || c == '\n'; });
        if (m_atRecordStart && !blank) {
            m_recordLine = lineNumber;
            m_atRecordStart = false;
        }
        if (csv_parse(&m_parser, line, size, &Collector::onField, &Collector::onRecordEnd, this) ==
            size)
            return;
        // A quote where none may stand: the record so far is dropped and reading resumes with
        // the next line, which is the likeliest start of the next record.
        malformed(QStringLiteral("a quote out of place"));
        csv_free(&m_parser);
        start();
    }

    void finish()
    {
        if (csv_fini(&m_parser, &Collector::onField, &Collector::onRecordEnd, this) != 0)
            malformed(QStringLiteral("a quoted field is not closed"));
    }

    std::vector<CsvRecord> take() { return std::move(m_records); }

private:
    void start()
    {
        // Strict RFC 4180: quotes only around whole fields, an unclosed one is an error; spaces
        // are part of the field, as a spreadsheet wrote them.
        csv_init(&m_parser, CSV_STRICT | CSV_STRICT_FINI);
        csv_set_space_func(&m_parser, [](unsigned char) { return 0; });
        m_fields.clear();
        m_atRecordStart = true;
        m_bad = false;
    }

    void malformed(const QString& why)
    {
        m_records.push_back(
            {m_recordLine, {}, QStringLiteral("line %1: %2").arg(m_recordLine).arg(why)});
        m_fields.clear();
    }

    static void onField(void* bytes, std::size_t size, void* self)
    {
        auto& c = *static_cast<Collector*>(self);
        QStringDecoder decode(QStringDecoder::Utf8);
        c.m_fields.append(decode(QByteArrayView(static_cast<const char*>(bytes), qsizetype(size))));
        c.m_bad = c.m_bad || decode.hasError();
    }

    static void onRecordEnd(int, void* self)
    {
        auto& c = *static_cast<Collector*>(self);
        CsvRecord record{c.m_recordLine, std::move(c.m_fields), {}};
        if (c.m_bad)
            record.problem = QStringLiteral("line %1: the text is not UTF-8").arg(c.m_recordLine);
        c.m_records.push_back(std::move(record));
        c.m_fields.clear();
        c.m_atRecordStart = true;
        c.m_bad = false;
    }

    csv_parser m_parser{};
    std::vector<CsvRecord> m_records;
    QStringList m_fields;
    int m_line = 1;
    int m_recordLine = 1;
    bool m_atRecordStart = true;
    bool m_bad = false;
};

} // namespace

Result<CsvTable> parseCsv(const QByteArray& bytes)
{
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    Collector collector;
    for (int line = 1; !rest.isEmpty(); ++line) {
        const qsizetype end = rest.indexOf('\n');
        const qsizetype size = end < 0 ? rest.size() : end + 1;
        collector.feed(rest.data(), std::size_t(size), line);
        rest = rest.sliced(size);
    }
    collector.finish();
    std::vector<CsvRecord> records = collector.take();
    if (records.empty())
        return fail(QStringLiteral("the table is empty"));
    if (!records.front().problem.isEmpty())
        return fail(QStringLiteral("the header cannot be read: ") + records.front().problem);
    CsvTable table;
    table.columns = records.front().fields;
    for (QString& column : table.columns)
        column = column.trimmed();
    for (auto it = records.begin() + 1; it != records.end(); ++it) {
        if (it->problem.isEmpty() && it->fields.size() != table.columns.size())
            it->problem = QStringLiteral("line %1: %2 fields where the header has %3")
                              .arg(it->line)
                              .arg(it->fields.size())
                              .arg(table.columns.size());
        if (!it->problem.isEmpty())
            it->fields.clear();
        table.records.push_back(std::move(*it));
    }
    return table;
}

Result<CsvTable> readCsvFile(const QString& path, qint64 maxBytes)
{
    const Result<QByteArray> bytes = platform::readRegularFile(path, maxBytes);
    if (!bytes)
        return bytes.outcome();
    return parseCsv(*bytes);
}
