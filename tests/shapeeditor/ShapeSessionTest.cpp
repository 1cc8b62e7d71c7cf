/*
 * Checks ShapeSession, which loads a shape file into a ShapeDocument and saves the result into the
 * user's shapes folder. A shape loaded as a default is not written back. The first save creates a
 * new file whose name starts with "shp" and turns the session into an edit of that file; later
 * saves overwrite it, and saveAsNew adds another file each time. Saving an empty shape fails and
 * creates no file, and a failed load leaves the document as it was.
 */
#include "shapeeditor/ShapeSession.h"
#include "shapeeditor/ShapeDocument.h"
#include "shapeeditor/tools/ShapeOutlines.h"

#include "platform/Folders.h"
#include "render/ShapeFile.h"
#include "support/TestFolders.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace shapeeditor;

namespace {

QStringList userShapes()
{
    // Lists the .shp files directly in the user's shapes folder, so tests can count the files that
    // saves create.
    return QDir(platform::myShapesFolder()).entryList({QStringLiteral("*.shp")}, QDir::Files);
}

QString writeDefaultShape()
{
    // The default shape lives under the program folder's data tree, away from the user folder that
    // saves write to.
    const QString path = testProgramFolder() + QStringLiteral("Data/Graphics/Shapes/box.shp");
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(writeShapeFile(path, rectangleOutline({0, 0, 100, 50}).path));
    return path;
}

} // namespace

TEST(ShapeSessionTest, DefaultSavesToANewFileThenOverwritesIt)
{
    // The user folder is emptied first so that the single new file is the only one the listing
    // finds.
    for (const QString& name : userShapes())
        QFile::remove(platform::myShapesFolder() + u'/' + name);
    const QString original = writeDefaultShape();
    const QByteArray originalBytes = readTestFile(original);

    ShapeDocument document;
    ShapeSession session;
    ASSERT_TRUE(session.load(document, original, SourceKind::FromDefault));
    document.append(ellipseOutline({10, 10, 40, 40}));
    document.push();
    ASSERT_TRUE(document.isModified());

    ASSERT_TRUE(session.save(document));
    const QStringList first = userShapes();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("shp")));
    EXPECT_EQ(QFileInfo(session.shapePath()).fileName(), first[0]);
    // The original's bytes are compared to show the default file was left untouched.
    EXPECT_EQ(readTestFile(original), originalBytes);
    EXPECT_EQ(session.sourceKind(), SourceKind::Edit);
    // A successful save clears history: nothing to undo and nothing modified.
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.isModified());
    const Result<ShapeFile> saved = readShapeFile(session.shapePath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->outline.figures().size(), 2u);

    // A second save overwrites the same file.
    document.figures().pop_back();
    // With the added ellipse removed, the second save leaves one figure in the same file.
    document.push();
    ASSERT_TRUE(session.save(document));
    EXPECT_EQ(userShapes(), first);
    EXPECT_EQ(readShapeFile(session.shapePath())->outline.figures().size(), 1u);
    EXPECT_EQ(readTestFile(original), originalBytes);
}

TEST(ShapeSessionTest, SaveAsNewAlwaysMakesAnotherFile)
{
    ShapeDocument document;
    ShapeSession session;
    ASSERT_TRUE(session.newShape(document));
    document.append(rectangleOutline({0, 0, 20, 20}));
    document.push();
    const qsizetype before = userShapes().size();
    ASSERT_TRUE(session.saveAsNew(document));
    ASSERT_TRUE(session.saveAsNew(document));
    // Each saveAsNew adds one file, whatever the session's current path.
    EXPECT_EQ(userShapes().size(), before + 2);
    EXPECT_FALSE(document.canUndo());
}

TEST(ShapeSessionTest, EmptyShapeFailsToSaveAndLeavesNoFile)
{
    ShapeDocument document;
    ShapeSession session;
    ASSERT_TRUE(session.newShape(document));
    const QStringList before = userShapes();
    EXPECT_FALSE(session.save(document));
    EXPECT_FALSE(session.saveAsNew(document));
    EXPECT_EQ(userShapes(), before);
}

TEST(ShapeSessionTest, UnreadableFileIsNotLoaded)
{
    const QString bad = testRoot() + QStringLiteral("/bad.shp");
    writeTestFile(bad, QByteArray(20, '\0'));
    ShapeDocument document;
    document.append(rectangleOutline({0, 0, 20, 20}));
    ShapeSession session;
    // A failed load returns false and keeps the figure the document already held.
    EXPECT_FALSE(session.load(document, bad, SourceKind::Edit));
    EXPECT_EQ(document.figures().size(), 1u);
}
