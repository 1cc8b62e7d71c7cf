/*
 * Checks the shape file format through writeShapeFile, parseShapeFile, readShapeFile and
 * drawShapeThumbnail. A written rectangle is inspected byte by byte and read back. The parser is
 * then fed truncated, oversized and corrupted copies and a file with extra bytes after the types.
 * Last, a thumbnail is checked pixel by pixel for filled and unfilled parts.
 */
#include "RenderTestSupport.h"

#include "render/ShapeFile.h"

#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace projectbytes;

namespace {

gfx::Path rectangle(double x, double y, double w, double h)
{
    gfx::Path path;
    path.addPoint({x, y}, gfx::Start);
    path.addPoint({x + w, y}, gfx::Line);
    path.addPoint({x + w, y + h}, gfx::Line);
    path.addPoint({x, y + h}, gfx::Line | gfx::CloseFlag);
    return path;
}

} // namespace

TEST(ShapeFile, WritesTheNormalisedOutline)
{
    const QString path = testRoot() + QStringLiteral("/shapes/rect.shp");
    QDir().mkpath(testRoot() + QStringLiteral("/shapes"));
    ASSERT_TRUE(writeShapeFile(path, rectangle(10, 20, 100, 50)));
    const QByteArray bytes = readTestFile(path);
    // 44 header bytes, then two floats (8 bytes) per point for the 4 points, then one type byte
    // each: 80 bytes.
    ASSERT_EQ(bytes.size(), 44 + 4 * 8 + 4);
    EXPECT_EQ(getInt(bytes, 0), 44);
    EXPECT_EQ(getInt(bytes, 4), 1);
    EXPECT_EQ(getInt(bytes, 8), 8);
    // The 100 x 50 outline is scaled to 448 x 224, keeping its 2 : 1 aspect, and centred in a 512
    // x 512 box: 32 + 448 / 2 = 256 and 144 + 224 / 2 = 256. The four ints that follow hold that
    // box.
    EXPECT_EQ(getFloat(bytes, 12), 32.0f);  // left
    EXPECT_EQ(getFloat(bytes, 16), 144.0f); // top
    EXPECT_EQ(getFloat(bytes, 20), 448.0f);
    EXPECT_EQ(getFloat(bytes, 24), 224.0f);
    EXPECT_EQ(bytes.mid(28, 16), int32(0) + int32(0) + int32(512) + int32(512));
    // Points are stored relative to the centre, so the first corner is (-224, -112) and the third,
    // at 44 + 2 * 8, is (224, 112); the offset (10, 20) of the source is gone.
    EXPECT_EQ(getFloat(bytes, 44), -224.0f);
    EXPECT_EQ(getFloat(bytes, 48), -112.0f);
    EXPECT_EQ(getFloat(bytes, 44 + 16), 224.0f);
    EXPECT_EQ(getFloat(bytes, 44 + 20), 112.0f);
    // The type bytes follow the path's own types, with the close flag set on the last.
    EXPECT_EQ(bytes.mid(76), QByteArray("\x00\x01\x01\x81", 4));

    const auto shape = readShapeFile(path);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->bounds, QRectF(32, 144, 448, 224));
    EXPECT_EQ(shape->outline.count(), 4);
    EXPECT_EQ(shape->outline.points()[2], QPointF(224, 112));
    // An empty path cannot be written.
    EXPECT_FALSE(writeShapeFile(path, gfx::Path()));
}

TEST(ShapeFile, RejectsShortFilesAndIgnoresASecondSection)
{
    const QString path = testRoot() + QStringLiteral("/shapes/two.shp");
    QDir().mkpath(testRoot() + QStringLiteral("/shapes"));
    gfx::Path twoFigures = rectangle(0, 0, 10, 10);
    const gfx::Path inner = rectangle(3, 3, 4, 4);
    // Appending the inner square's points with their own types makes one path of two closed
    // figures, 8 points in all.
    for (std::size_t i = 0; i < 4; ++i)
        twoFigures.addPoint(inner.points()[i], inner.types()[i]);
    ASSERT_TRUE(writeShapeFile(path, twoFigures));
    const QByteArray bytes = readTestFile(path);
    const auto parsed = parseShapeFile(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->outline.count(), 8);
    gfx::Path closed, open;
    parsed->outline.splitFigures(closed, open);
    EXPECT_EQ(closed.count(), 8);

    // Whatever follows the types is never read.
    const QByteArray withSecond = bytes + QByteArray(8 * 12 + 12, '\x7F');
    const auto second = parseShapeFile(withSecond);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->outline.points(), parsed->outline.points());

    // 0 and 43 bytes are shorter than the header, 44 is the header alone, and one byte short loses
    // the last type byte; each must be refused.
    for (qsizetype length : {qsizetype(0), qsizetype(43), qsizetype(44), bytes.size() - 1})
        EXPECT_FALSE(parseShapeFile(bytes.left(length))) << length;
    QByteArray huge = bytes;
    // The int at offset 8 is raised far beyond what the file holds, so the parser must refuse the
    // file rather than read past its end.
    putInt(huge, 8, 0x7FFFFFFF);
    EXPECT_FALSE(parseShapeFile(huge));
    QByteArray badType = bytes;
    // With 8 points the types start at 44 + 8 * 8 = 108; the value 2 there must make the parse
    // fail.
    badType[44 + 8 * 8] = 2;
    EXPECT_FALSE(parseShapeFile(badType));
    EXPECT_FALSE(readShapeFile(path + QStringLiteral(".missing")));
}

TEST(ShapeFile, ThumbnailFillsClosedFiguresOnly)
{
    const QString path = testRoot() + QStringLiteral("/shapes/thumb.shp");
    QDir().mkpath(testRoot() + QStringLiteral("/shapes"));
    gfx::Path shape = rectangle(0, 0, 10, 10);
    shape.addPoint({0, 20}, gfx::Start); // an open stroke below the square
    shape.addPoint({10, 20}, gfx::Line);
    ASSERT_TRUE(writeShapeFile(path, shape));
    QImage target = gfx::createBitmap(90, 90);
    // If the 10 x 20 bounds fill the 80-pixel height around (45, 45), the square covers x 25 to 65
    // and y 5 to 45, and the stroke lies at y 85. The probes then fall inside the square, near its
    // top, and beside it.
    ASSERT_TRUE(drawShapeThumbnail(target, path, QPointF(45, 45), QSizeF(80, 80)));
    // The square (top half of the 80-pixel box) is filled, the stroke only drawn.
    EXPECT_EQ(pixelAt(target, 45, 25) >> 24, 255u);
    EXPECT_LT(channel(pixelAt(target, 45, 10), 16), 40); // dark at the top of the gradient
    EXPECT_EQ(pixelAt(target, 20, 60) >> 24, 0u);        // below the square, off the stroke
    // A missing file makes the call return false.
    EXPECT_FALSE(
        drawShapeThumbnail(target, path + QStringLiteral("x"), QPointF(45, 45), QSizeF(80, 80)));
}
