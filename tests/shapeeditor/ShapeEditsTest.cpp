/*
 * Checks the free functions that edit a document's selected figures (align, flip, copy, paste and
 * delete) and the availability table built from a document, a clipboard and a zoom. Each edit test
 * starts from twoSelected: three rectangles with the first two selected and one snapshot pushed.
 * Edits can then be checked against the unselected figure and the undo history.
 */
#include "shapeeditor/ShapeEdits.h"
#include "shapeeditor/ShapeAvailability.h"
#include "shapeeditor/ShapeDocument.h"
#include "shapeeditor/tools/ShapeOutlines.h"

#include <gtest/gtest.h>

using namespace shapeeditor;

namespace {

// Two selected rectangles, (0, 0, 10, 10) and (40, 20, 20, 40), and an unselected one.
ShapeDocument twoSelected()
{
    ShapeDocument document;
    for (QRectF box : {QRectF(0, 0, 10, 10), QRectF(40, 20, 20, 40), QRectF(200, 200, 5, 5)}) {
        Figure figure = rectangleOutline(box);
        // Only boxes left of x = 100 are selected, so the box at (200, 200) is a fixed reference
        // that no edit may move.
        figure.selected = box.x() < 100;
        document.append(std::move(figure));
    }
    // One pushed snapshot gives each test exactly one undo step to start with.
    document.push();
    return document;
}

} // namespace

TEST(ShapeEditsTest, AlignMovesEachSelectedFigureToTheCommonBounds)
{
    // The selected boxes have common bounds from (0, 0) to (60, 60). For example, Bottom puts the
    // 10-high square at y 50 and the 40-high box at y 20, and CentreX centres both on x 30, so the
    // square's left edge is 25 and the box's is 20.
    struct Case {
        Align align;
        QPointF first, second; // top-left corners afterwards
    } const cases[] = {
        {Align::Top, {0, 0}, {40, 0}},       {Align::Bottom, {0, 50}, {40, 20}},
        {Align::Left, {0, 0}, {0, 20}},      {Align::Right, {50, 0}, {40, 20}},
        {Align::CentreX, {25, 0}, {20, 20}}, {Align::CentreY, {0, 25}, {40, 10}},
    };
    for (const Case& c : cases) {
        ShapeDocument document = twoSelected();
        ASSERT_TRUE(alignSelected(document, c.align));
        EXPECT_EQ(document.figures()[0].bounds().topLeft(), c.first) << int(c.align);
        EXPECT_EQ(document.figures()[1].bounds().topLeft(), c.second) << int(c.align);
        EXPECT_EQ(document.figures()[2].bounds().topLeft(), QPointF(200, 200));
    }
    ShapeDocument one = twoSelected();
    one.figures()[1].selected = false;
    // With a single figure selected there is nothing to align: the call returns false and pushes
    // no snapshot.
    EXPECT_FALSE(alignSelected(one, Align::Top));
    EXPECT_TRUE(one.canUndo()); // only the fixture's own snapshot
    ASSERT_TRUE(one.undo());
    EXPECT_FALSE(one.canUndo());
}

TEST(ShapeEditsTest, FlipMirrorsAboutTheSelectionsCentre)
{
    ShapeDocument document = twoSelected();
    ASSERT_TRUE(flipSelected(document, Qt::Horizontal));
    // The common bounds run from x 0 to 60: the small square moves to the right end.
    EXPECT_EQ(document.figures()[0].bounds(), QRectF(50, 0, 10, 10));
    EXPECT_EQ(document.figures()[1].bounds(), QRectF(0, 20, 20, 40));
    ASSERT_TRUE(flipSelected(document, Qt::Vertical));
    EXPECT_EQ(document.figures()[0].bounds(), QRectF(50, 50, 10, 10));
}

TEST(ShapeEditsTest, PasteCascadesAndSelectsOnlyThePastedCopies)
{
    ShapeDocument document = twoSelected();
    Clipboard clipboard;
    ASSERT_TRUE(copySelected(document, clipboard));
    // Each paste is offset by a further 32 pixels: the first copy of the square lands at (32, 32)
    // and the second at (64, 64). The selection moves to the newest pair, indices 5 and 6.
    ASSERT_TRUE(paste(document, clipboard));
    ASSERT_TRUE(paste(document, clipboard));
    ASSERT_EQ(document.figures().size(), 7u);
    EXPECT_EQ(document.figures()[3].bounds().topLeft(), QPointF(32, 32));
    EXPECT_EQ(document.figures()[5].bounds().topLeft(), QPointF(64, 64));
    EXPECT_EQ(document.selectedCount(), 2);
    EXPECT_TRUE(document.figures()[6].selected);

    // Deleting removes the two selected copies; a second delete finds no selection and returns
    // false.
    ASSERT_TRUE(deleteSelected(document));
    EXPECT_EQ(document.figures().size(), 5u);
    EXPECT_FALSE(deleteSelected(document));
    EXPECT_FALSE(copySelected(document, clipboard));
    EXPECT_EQ(clipboard.size(), 2u); // a copy without a selection keeps the clipboard
}

TEST(ShapeAvailabilityTest, EntriesFollowSelectionHistoryClipboardAndZoom)
{
    // Looks up an entry through availabilityIndex, so the tests name commands by number rather
    // than table position.
    const auto at = [](const editor::AvailabilityTable& table, int command) {
        return table[std::size_t(editor::availabilityIndex(command))];
    };
    ShapeDocument empty;
    Clipboard clipboard;
    // With an empty document and clipboard at zoom 8, every listed command is off except 1101 and
    // 1102.
    const editor::AvailabilityTable none = availability(empty, clipboard, 8.0f);
    for (int command : editor::kAvailabilityCommands)
        EXPECT_EQ(at(none, command), command == 1101 || command == 1102 ? 1 : 0) << command;

    ShapeDocument document = twoSelected();
    ASSERT_TRUE(copySelected(document, clipboard));
    // With two figures selected, a filled clipboard and zoom 1, the first list is on and the
    // second off.
    const editor::AvailabilityTable some = availability(document, clipboard, 1.0f);
    for (int command : {1007, 1009, 1010, 1011, 1012, 1013, 1018, 1023, 1100, 1101})
        EXPECT_EQ(at(some, command), 1) << command;
    for (int command : {1008, 1014, 1015, 1024, 1027, 1102})
        EXPECT_EQ(at(some, command), 0) << command;
    // With one figure selected and zoom 0.125, entries 1020 and 1101 are off.
    document.figures()[1].selected = false;
    EXPECT_EQ(at(availability(document, clipboard, 0.125f), 1020), 0);
    EXPECT_EQ(at(availability(document, clipboard, 0.125f), 1101), 0);
}
