/*
 * Checks Figure, a list of points with segment records that rebuildPath turns into a gfx::Path,
 * and ShapeDocument, which holds figures along with snapshot-based undo history. The figure tests
 * cover path type bytes, reversal, and splitting a combined path back into figures. The document
 * tests cover push, undo, redo, reset and loading a path.
 */
#include "shapeeditor/ShapeDocument.h"

#include <gtest/gtest.h>

using namespace shapeeditor;

namespace {

// A start point, one line and one cubic Bezier make five points. rebuildPath runs after closed is
// set because the close flag appears in the path's type bytes.
Figure triangle(bool closed)
{
    Figure figure;
    figure.start({0, 0});
    figure.addLine({10, 0});
    figure.addBezier({10, 3}, {7, 7}, {5, 10});
    figure.closed = closed;
    figure.rebuildPath();
    return figure;
}

} // namespace

TEST(FigureTest, PathTypesFollowSegmentsAndCloseFlag)
{
    const Figure figure = triangle(true);
    // One type byte per point: 0 for the start, 1 for the line end, and 3 for each of the Bezier's
    // three points, with 0x80 or-ed into the last byte of a closed figure.
    const std::vector<std::uint8_t> expected{0, 1, 3, 3, 3 | 0x80};
    EXPECT_EQ(figure.path.types(), expected);
}

TEST(FigureTest, ReverseKeepsSegmentsOnTheirPoints)
{
    Figure figure = triangle(false);
    // Reversing turns the point order round and moves each segment's start index. The Bezier now
    // starts at index 1 and the line at 4, so the types read 0, 3, 3, 3, 1.
    figure.reverse();
    EXPECT_EQ(figure.points.front(), QPointF(5, 10));
    EXPECT_EQ(figure.points[1], QPointF(7, 7));
    EXPECT_EQ(figure.points.back(), QPointF(0, 0));
    const std::vector<Segment> expected{{1, gfx::Bezier}, {4, gfx::Line}};
    EXPECT_EQ(figure.segments, expected);
    const std::vector<std::uint8_t> types{0, 3, 3, 3, 1};
    EXPECT_EQ(figure.path.types(), types);
}

TEST(FigureTest, FromPathSplitsSubpathsIntoFigures)
{
    // One closed and one open figure merged into one path; fromPath must give back one figure per
    // subpath with its closed flag, segments and points.
    gfx::Path path = combinedPath({triangle(true), triangle(false)});
    const std::vector<Figure> figures = Figure::fromPath(path);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_TRUE(figures[0].closed);
    EXPECT_FALSE(figures[1].closed);
    EXPECT_EQ(figures[1].segments, triangle(false).segments);
    EXPECT_EQ(figures[1].points, triangle(false).points);
}

TEST(ShapeDocumentTest, UndoRedoRestoreSnapshotsAndNewChangesDropRedo)
{
    ShapeDocument document;
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.isModified());
    document.append(triangle(true));
    // push records a snapshot of the figures; that snapshot is what makes the document modified
    // and undoable.
    document.push();
    EXPECT_TRUE(document.isModified());
    EXPECT_TRUE(document.hasContent());
    document.append(triangle(false));
    document.push();

    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.figures().size(), 1u);
    // After one undo, only the closed triangle remains: 5 points in the combined path.
    EXPECT_EQ(document.combined().count(), 5);
    EXPECT_TRUE(document.canRedo());
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(document.figures().size(), 2u);
    EXPECT_FALSE(document.redo());

    ASSERT_TRUE(document.undo());
    document.figures().clear();
    // A push after an undo drops the redo step, while the cleared state can still be undone back
    // to one figure.
    document.push();
    EXPECT_FALSE(document.canRedo());
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.figures().size(), 1u);
}

TEST(ShapeDocumentTest, ResetLeavesNothingToUndoAndQueryModifiedAnswersNo)
{
    ShapeDocument document;
    document.append(triangle(true));
    document.push();
    // reset takes the given figures as a new base: history is emptied and the document counts as
    // unmodified, but its content stays.
    document.reset(document.figures());
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(document.hasContent());
}

TEST(ShapeDocumentTest, LoadCentresTheOutlineAtThreeQuartersOfTheArea)
{
    // 100 x 50 around (10, 20): scaled by min(7.5, 15) x 0.75 to 562.5 x 281.25.
    Figure rectangle;
    rectangle.start({-40, -5});
    rectangle.addLine({60, -5});
    rectangle.addLine({60, 45});
    rectangle.addLine({-40, 45});
    rectangle.closed = true;
    rectangle.rebuildPath();
    ShapeDocument document;
    // load replaces the figures with those of the path, fits and centres them, and starts with no
    // history.
    document.load(rectangle.path);
    ASSERT_EQ(document.figures().size(), 1u);
    const QRectF bounds = document.combined().bounds();
    EXPECT_NEAR(bounds.center().x(), 375, 1e-3);
    EXPECT_NEAR(bounds.center().y(), 375, 1e-3);
    EXPECT_NEAR(bounds.width(), 562.5, 1e-3);
    EXPECT_NEAR(bounds.height(), 281.25, 1e-3);
    EXPECT_TRUE(document.figures()[0].closed);
    EXPECT_FALSE(document.canUndo());
}
