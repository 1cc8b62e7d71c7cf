/*
 * Tests the batch-export helpers: parseCsv turning bytes into a header and records, template field
 * discovery and filling in document objects, and file name sanitising and deduplication. parseCsv
 * returns a Result that is false only when the table as a whole cannot be read. A single bad
 * record keeps its place with a line number and a problem text instead of fields. The object tests
 * build an ObjectList by hand from text objects, a group and a shape.
 */
#include "export/BatchFields.h"
#include "export/CsvReader.h"

#include "document/GroupObject.h"
#include "document/VectorObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The EXPECT inside the helper flags a text that setText refuses, while still returning the
// object.
std::unique_ptr<VectorObject> text(const QString& words)
{
    auto object = std::make_unique<VectorObject>();
    EXPECT_TRUE(object->setText(words));
    return object;
}

QString textAt(const ObjectList& objects, int index)
{
    return static_cast<const VectorObject*>(objects.at(index))->data().text.text();
}

} // namespace

// Every case has header a,b and one record. The cases cover LF and CRLF endings, three leading
// bytes kept out of the first column name, quoted commas, doubled quotes, a quoted line break with
// an empty last field, spaces kept as written, and multibyte UTF-8.
TEST(Csv, ReadsWhatSpreadsheetsWrite)
{
    const struct {
        const char* bytes;
        QStringList fields;
    } cases[] = {
        {"a,b\n1,2\n", {"1", "2"}},
        {"a,b\r\n1,2\r\n", {"1", "2"}},
        {"\xEF\xBB\xBF"
         "a,b\r\n1,2",
         {"1", "2"}},
        {"a,b\n\"x, y\",\"say \"\"hi\"\"\"\n", {"x, y", "say \"hi\""}},
        {"a,b\n\"two\r\nlines\",\n", {"two\r\nlines", ""}},
        {"a,b\n  padded , \n", {"  padded ", " "}},
        {"a,b\n\xD0\x96,\xE6\x9D\xB1\n", {QString::fromUtf8("Ж"), QString::fromUtf8("東")}},
    };
    for (const auto& c : cases) {
        const Result<CsvTable> table = parseCsv(c.bytes);
        ASSERT_TRUE(table) << c.bytes;
        EXPECT_EQ(table->columns, (QStringList{"a", "b"})) << c.bytes;
        ASSERT_EQ(table->records.size(), 1u) << c.bytes;
        EXPECT_EQ(table->records[0].fields, c.fields) << c.bytes;
        EXPECT_TRUE(table->records[0].problem.isEmpty()) << c.bytes;
    }
}

TEST(Csv, MalformedRecordsKeepTheirPlaceAndLine)
{
    const Result<CsvTable> table = parseCsv("a,b\n"
                                            "1,2,3\n"
                                            "x\"y,2\n"
                                            "\"ok\nstill\",2\n"
                                            "\xFF,2\n"
                                            "\n"
                                            "5,6\n"
                                            "\"open,7\n");
    ASSERT_TRUE(table);
    const struct {
        int line;
        const char* problem; // empty for a good record
    } expected[] = {{2, "3 fields"}, {3, "quote"}, {4, ""},
                    {6, "UTF-8"},    {8, ""},      {9, "not closed"}};
    ASSERT_EQ(table->records.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CsvRecord& record = table->records[i];
        EXPECT_EQ(record.line, expected[i].line) << i;
        // A bad record must name the problem and start with "line N:" for its own line. It must
        // also carry no fields.
        if (*expected[i].problem) {
            EXPECT_TRUE(record.problem.contains(QLatin1String(expected[i].problem)))
                << i << ": " << record.problem.toStdString();
            EXPECT_TRUE(
                record.problem.startsWith(QStringLiteral("line %1:").arg(expected[i].line)));
            EXPECT_TRUE(record.fields.isEmpty());
        } else {
            EXPECT_TRUE(record.problem.isEmpty()) << i << ": " << record.problem.toStdString();
        }
    }
    // An empty input, the three prefix bytes alone, or a header whose quote is never closed gives
    // no table at all.
    EXPECT_FALSE(parseCsv(""));
    EXPECT_FALSE(parseCsv("\xEF\xBB\xBF"));
    EXPECT_FALSE(parseCsv("\"a,b\n"));
}

TEST(BatchFields, FindsAndFillsFieldsInTextsAndGroups)
{
    ObjectList objects;
    objects.append(text(QStringLiteral("{{Name}} from {{ Town }}, {{Name}}")));
    objects.append(text(QStringLiteral("{{Gone}}")));
    auto group = std::make_unique<GroupObject>();
    group->children().append(text(QStringLiteral("{{Team}} {{Unknown}}")));
    objects.append(std::move(group));
    auto shape = std::make_unique<VectorObject>();
    (void)shape->data().text.setText(QStringLiteral("/shapes/{{Name}}.shp"));
    shape->data().isShape = 1;
    objects.append(std::move(shape));

    // Fields are listed once each, in the order first met. Spaces inside the braces are trimmed,
    // group children are searched, and the shape's text is skipped.
    EXPECT_EQ(batch::templateFields(objects),
              (QStringList{"Name", "Town", "Gone", "Team", "Unknown"}));

    const QHash<QString, QString> values{
        {"Name", "Ann"}, {"Town", "{{Name}}"}, {"Gone", ""}, {"Team", "Red"}};
    ASSERT_TRUE(batch::fillFields(objects, values));
    // The value for Gone is empty, so that text becomes empty and its object is dropped, leaving 3
    // of 4.
    ASSERT_EQ(objects.count(), 3); // the emptied text is gone
    // A value is not read again for fields; a field without a value stays as written.
    EXPECT_EQ(textAt(objects, 0), QStringLiteral("Ann from {{Name}}, Ann"));
    EXPECT_EQ(textAt(static_cast<GroupObject*>(objects.at(1))->children(), 0),
              QStringLiteral("Red {{Unknown}}"));
    EXPECT_EQ(static_cast<VectorObject*>(objects.at(2))->data().text.text(),
              QStringLiteral("/shapes/{{Name}}.shp"));
    EXPECT_TRUE(objects.at(0)->dirty().test(Dirty::Outline));

    ObjectList tooLong;
    tooLong.append(text(QStringLiteral("{{Name}}")));
    // A 400-character value makes filling fail.
    EXPECT_FALSE(batch::fillFields(tooLong, {{"Name", QString(400, u'x')}}));
}

TEST(BatchFields, FileNamesAreSafeAndUnique)
{
    const struct {
        QString name;
        QString safe;
    } cases[] = {
        {"Paris", "Paris"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"a\\b", "a_b"},
        {"..", ""},
        {" .hidden ", "hidden"},
        {"tab\there\x1B", "tabhere"},
        {QString::fromUtf8("evil\u202Egnp.exe"), "evilgnp.exe"},
        {QString::fromUtf8("Zürich 東京"), QString::fromUtf8("Zürich 東京")},
    };
    // Path separators become underscores, and leading and trailing dots and spaces go.
    // "../../etc/passwd" becomes ".._.._etc_passwd", then loses its leading dot to give
    // "_.._etc_passwd". Control and direction characters are removed, and non-ASCII letters stay.
    for (const auto& c : cases)
        EXPECT_EQ(batch::safeFileName(c.name), c.safe) << c.name.toStdString();
    // Long names are cut on a character, within the bytes a file name may have.
    const QString cut = batch::safeFileName(QString::fromUtf8("😀").repeated(100));
    // The emoji is 4 UTF-8 bytes and two UTF-16 units, so 100 of them (400 bytes) must be cut to
    // 200 bytes or fewer, never mid-pair.
    EXPECT_LE(cut.toUtf8().size(), 200);
    EXPECT_FALSE(cut.back().isHighSurrogate());

    // Clashes are found regardless of case. "jo" becomes "jo-2", so the later "Jo-2" becomes
    // "Jo-2-2" and the last "Jo" becomes "Jo-3". A name left empty, such as "" or "\x01", becomes
    // its 1-based position: "02" and "05".
    EXPECT_EQ(batch::uniqueFileNames({"Jo", "", "jo", "Jo-2", "\x01", "Jo"}, 2),
              (QStringList{"Jo", "02", "jo-2", "Jo-2-2", "05", "Jo-3"}));
}
