/*
 * Tests the palette file format: a colour model line, a name line, a colour count, then one
 * comma-separated colour per line, each line ending in CRLF. parsePalette returns a Result holding
 * either the Palette or a reason, and formatPalette writes the same layout back. loadPaletteFolder
 * reads the .upl files in a folder, keeps those that parse and sorts them by name without regard
 * to case.
 */
#include "platform/PaletteFile.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace platform;

namespace {

// Puts CRLF after every item, the last one included, as formatPalette does.
QByteArray lines(std::initializer_list<const char*> items)
{
    QByteArray text;
    for (const char* item : items)
        text += QByteArray(item) + "\r\n";
    return text;
}

} // namespace

// The model must be exactly RGB or CMYK and the count from 1 to 5000. The count may follow blanks,
// and text after its digits is ignored. Each colour line needs three numbers with no blank before
// a comma, and the name may be at most 254 bytes. Lines after the counted colours are not read.
TEST(PaletteFile, AcceptsOrRejectsByTheRulesOfEachLine)
{
    const QByteArray longName(255, 'n');
    const QByteArray longestName(254, 'n');
    const struct {
        const char* what;
        QByteArray text;
        bool accepted;
    } cases[] = {
        {"RGB", lines({"RGB", "Basic", "1", "1,2,3"}), true},
        {"CMYK", lines({"CMYK", "Print", "1", "1,2,3"}), true},
        {"lower-case model", lines({"rgb", "Basic", "1", "1,2,3"}), false},
        {"model with a blank", lines({"RGB ", "Basic", "1", "1,2,3"}), false},
        {"count 0", lines({"RGB", "Basic", "0"}), false},
        {"count 5001", lines({"RGB", "Basic", "5001", "1,2,3"}), false},
        {"count as text", lines({"RGB", "Basic", "many", "1,2,3"}), false},
        {"count after blanks", lines({"RGB", "Basic", "  1 colour", "1,2,3"}), true},
        {"two numbers", lines({"RGB", "Basic", "1", "10,20"}), false},
        {"blank before a comma", lines({"RGB", "Basic", "1", "10 ,20,30"}), false},
        {"name of 254", lines({"RGB", longestName.constData(), "1", "1,2,3"}), true},
        {"name of 255", lines({"RGB", longName.constData(), "1", "1,2,3"}), false},
        {"bad line after the colours", lines({"RGB", "Basic", "1", "1,2,3", "junk"}), true},
        // Line ends are two characters: a lone line feed costs the line its last letter.
        {"line feeds only", "RGB\nBasic\n1\n1,2,3\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Palette> parsed = parsePalette(c.text);
        EXPECT_EQ(parsed.ok(), c.accepted) << parsed.reason().toStdString();
    }
}

// Blanks before a number are allowed, and each component keeps its low eight bits: 256 becomes 0,
// -1 becomes 255 and 511 becomes 255. A CMYK palette still stores three components per colour, and
// the single-byte name comes back as "Café".
TEST(PaletteFile, ReadsColoursKeepingTheLowEightBits)
{
    const auto palette = parsePalette(
        lines({"CMYK", "Caf\xe9", "4", "10,20,30,40", "0,128,255", " 1, 2, 3", "256,-1,511"}));
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->model, PaletteModel::Cmyk);
    EXPECT_EQ(palette->name, QStringLiteral("Caf\u00e9"));
    const std::vector<PaletteColour> expected{
        {10, 20, 30}, {0, 128, 255}, {1, 2, 3}, {0, 255, 255}};
    EXPECT_EQ(palette->colours, expected);
    // colourRef packs blue, green and red from high to low byte, so red 0, green 128 and blue 255
    // give 0xFF8000.
    EXPECT_EQ(palette->colours[1].colourRef(), 0xFF8000u);
}

// 5000, the upper bound, is still accepted; red cycles through 0 to 255, so the last entry is 4999
// % 256, which is 135.
TEST(PaletteFile, ALargestPaletteIsAccepted)
{
    QByteArray text = lines({"RGB", "Big", "5000"});
    for (int i = 0; i < 5000; ++i)
        text += QByteArray::number(i % 256) + ",0,0\r\n";
    const auto palette = parsePalette(text);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->colours.size(), 5000u);
    EXPECT_EQ(palette->colours[4999].red, 4999 % 256);
}

// A file that ends early still parses, and the colours vector is sized to the count, with the
// unread entries left default-constructed.
TEST(PaletteFile, ShortFilesStillLoad)
{
    // Ends before the count line: no colours. Ends before its colours: the rest stay black.
    const auto early = parsePalette("RGB\r\nEarly\r\n");
    ASSERT_TRUE(early);
    EXPECT_TRUE(early->colours.empty());
    const auto cut = parsePalette(lines({"RGB", "Cut", "3", "9,9,9"}));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->colours, (std::vector<PaletteColour>{{9, 9, 9}, {}, {}}));
    // An empty line (a lone line feed) ends the reading.
    const auto stopped = parsePalette("RGB\r\nStop\r\n2\r\n1,1,1\r\n\n2,2,2\r\n");
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->colours, (std::vector<PaletteColour>{{1, 1, 1}, {}}));
    // A last line without a line feed is kept whole.
    const auto last = parsePalette("RGB\r\nLast\r\n1\r\n7,8,9");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->colours, (std::vector<PaletteColour>{{7, 8, 9}}));
}

// formatPalette writes the name as single bytes and every line with CRLF, and parsing that output
// gives back the same name and colours.
TEST(PaletteFile, FormattedPalettesReadBack)
{
    Palette palette;
    palette.model = PaletteModel::Cmyk;
    palette.name = QStringLiteral("Print \u00e9");
    palette.colours = {{0, 0, 0}, {255, 128, 7}};
    const QByteArray text = formatPalette(palette);
    EXPECT_EQ(text, QByteArray("CMYK\r\nPrint \xe9\r\n2\r\n0,0,0\r\n255,128,7\r\n"));
    const auto back = parsePalette(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, palette.name);
    EXPECT_EQ(back->colours, palette.colours);
}

// c.upl is dropped for its lower-case model and d.txt for its extension. The two left are sorted
// without regard to case, so "basic" comes before "Web", and each palette records the path it was
// read from.
TEST(PaletteFile, FolderListsAcceptedPalettesByNameWithoutRegardToCase)
{
    const QString folder = testRoot() + QStringLiteral("/palettes/");
    QDir(folder).removeRecursively();
    writeTestFile(folder + QStringLiteral("a.upl"), lines({"RGB", "Web", "1", "1,1,1"}));
    writeTestFile(folder + QStringLiteral("b.upl"), lines({"RGB", "basic", "1", "2,2,2"}));
    writeTestFile(folder + QStringLiteral("c.upl"), lines({"rgb", "Broken", "1", "3,3,3"}));
    writeTestFile(folder + QStringLiteral("d.txt"), lines({"RGB", "Aside", "1", "4,4,4"}));
    const std::vector<Palette> palettes = loadPaletteFolder(folder);
    ASSERT_EQ(palettes.size(), 2u);
    EXPECT_EQ(palettes[0].name, QStringLiteral("basic"));
    EXPECT_EQ(palettes[1].name, QStringLiteral("Web"));
    EXPECT_EQ(palettes[1].path, folder + QStringLiteral("a.upl"));
}
