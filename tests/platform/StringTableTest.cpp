/*
 * Tests the numbered string table: parsing its text form of number, tab and escaped text, loading
 * entries into a caller's string or into a StringBuffer that reuses one string, and checking that
 * the installed table holds every number the program asks for with the expected placeholders.
 */
#include "platform/StringTable.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(StringTable, ParsesNumbersAndEscapes)
{
    const StringTable table = StringTable::fromText(
        QStringLiteral("# comment\n\n12\tA\\r\\nB\\tC\\\\D\r\nx\tbad\n13\t\n"));
    EXPECT_EQ(table.text(12), QStringLiteral("A\r\nB\tC\\D"));
    EXPECT_TRUE(table.contains(13));
    EXPECT_FALSE(table.contains(14));
}

// An unknown number returns 0 and clears the buffer. A size limit counts the terminator, so a
// limit of 5 keeps 4 characters.
TEST(StringTable, LoadsIntoACallerBufferOrTheSharedOne)
{
    QString buffer = QStringLiteral("stale");
    EXPECT_EQ(loadString(999999, buffer), 0);
    EXPECT_TRUE(buffer.isEmpty());

    const int length = loadString(1723, buffer);
    EXPECT_GT(length, 0);
    EXPECT_EQ(length, buffer.size());
    EXPECT_EQ(loadString(1723, buffer, 5), 4);

    StringBuffer strings;
    // The reference points into the StringBuffer and is overwritten by the next load, so a caller
    // must copy it before loading again.
    const QString& shared = strings.load(1000);
    const QString first = shared;
    EXPECT_FALSE(first.isEmpty());
    strings.load(1001);
    EXPECT_NE(shared, first); // the next load overwrites the shared buffer
}

TEST(StringTable, EveryNumberTheProgramUsesIsPresentWithItsPlaceholders)
{
    const std::pair<int, int> ranges[] = {
        {1000, 1037}, {1501, 1551}, {1600, 1609}, {1700, 1747}, {1750, 1750}, {1752, 1785},
        {2000, 2007}, {2500, 2523}, {2600, 2605}, {2900, 2900}, {3000, 3008}, {5000, 5018},
        {5100, 5103}, {5120, 5125}, {5162, 5162}, {5164, 5165}, {5200, 5201}, {7000, 7004},
    };
    const StringTable& table = StringTable::instance();
    for (const auto& [first, last] : ranges)
        for (int id = first; id <= last; ++id)
            EXPECT_FALSE(table.text(id).isEmpty()) << id;

    // Matches a % followed by any other character, so together with the %s count each of these
    // messages must have exactly one placeholder, and that one is %s.
    const QRegularExpression placeholder(QStringLiteral("%[^%]"));
    const int withPath[] = {1035, 1036, 1037, 1735, 1736, 7000, 7002};
    for (int id : withPath) {
        const QString text = table.text(id);
        EXPECT_EQ(text.count(QStringLiteral("%s")), 1) << id;
        EXPECT_EQ(text.count(placeholder), 1) << id;
    }
    EXPECT_TRUE(table.text(1036).contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(table.text(2600).contains(u'\t'));
}
