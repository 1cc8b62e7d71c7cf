/*
 * Exercises the logo editor's library panel. Some tests call LibraryFiles helpers and static
 * layout functions directly. The fixture starts a whole Application whose prompts are answered and
 * recorded by ScriptedPrompts. Page tests write picture or shape files into the program's data
 * folders before start(), then drop a thumbnail by index or by a synthetic mouse drag. They then
 * read the canvas document, the shared drop path and the recorded messages. Settings tests reset
 * the application so it stores its values, then read them back from the settings section.
 */
#include "ScriptedPrompts.h"

#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/panels/library/LibraryFiles.h"
#include "shell/panels/library/WPLibrary.h"
#include "shell/workspaces/LogoEditorWorkspace.h"

#include "editor/CanvasView.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "render/ShapeFile.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

using namespace shell;
using namespace shell::library;

namespace {

// Encodes a solid blue width×height RGB32 image as BMP in memory; the QBuffer writes straight into
// bytes, so nothing touches the disk here.
QByteArray bmpBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Each category is a subfolder of this folder; the suffix is appended to testProgramFolder() with
// no separator of its own.
QString objectsFolder()
{
    return testProgramFolder() + QStringLiteral("Data/Graphics/Objects/");
}

// Writes a closed 100×80 four-point path as a shape file, making its parent folder first.
// ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on after a
// failed write.
void writeShape(const QString& path)
{
    gfx::Path square;
    square.addPoint({0, 0}, gfx::Start);
    square.addPoint({100, 0}, gfx::Line);
    square.addPoint({100, 80}, gfx::Line);
    square.addPoint({0, 80}, gfx::Line | gfx::CloseFlag);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(writeShapeFile(path, square));
}

// The designer as it starts, its questions answered by the test.
class LibraryTest : public ::testing::Test {
protected:
    // Starts the application with no splash delay. The window is resized so the canvas has a real
    // area for drops and canvasCentre(). Posted and pending events are then flushed so layout is
    // done before the test reads any widget.
    void start()
    {
        StartOptions options;
        options.splashMilliseconds = 0;
        app = std::make_unique<Application>(std::move(options));
        ASSERT_TRUE(app->start());
        window().setQuitOnDestroy(false);
        window().resize(1200, 800);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // TearDown runs before the members are destroyed, so the window goes while the scripted
    // prompts are still installed.
    void TearDown() override { app.reset(); }
    MainWindow& window() { return app->mainWindow(); }
    WPLibrary& library() { return window().logoEditor().libraryPanel(); }
    editor::CanvasView& canvas() { return window().canvas(); }
    int objectCount() { return canvas().document().objects.count(); }
    QPoint canvasCentre() { return canvas().rect().center(); }
    // QStringList::indexOf gives -1 for a missing name, and that value is passed to selectCategory
    // unchanged.
    int categoryIndex(const QString& name)
    {
        return library().objects().categories().indexOf(name);
    }
    // Presses on a thumbnail and releases over a point of another window.
    void dragTo(ThumbnailClient& list, int index, QWidget& target, QPoint point)
    {
        // The item's cell centre is shifted by clientOrigin into the list widget's own
        // coordinates.
        const QPoint press = list.itemRect(index).center() + list.clientOrigin();
        QMouseEvent down(QEvent::MouseButtonPress, press, list.mapToGlobal(press), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        // The press alone must start the drag and show a hint; otherwise the asserts leave the
        // helper before any release is sent.
        QApplication::sendEvent(&list, &down);
        ASSERT_TRUE(list.dragging());
        ASSERT_NE(list.hint(), nullptr);
        // The release goes to the list that holds the drag, so the target point is mapped through
        // global coordinates into the list's coordinates, and both positions travel with the
        // event.
        const QPoint global = target.mapToGlobal(point);
        const QPoint local = list.mapFromGlobal(global);
        QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(&list, &up);
        // Work posted by the release is done before the caller checks the canvas.
        QCoreApplication::sendPostedEvents();
    }

    // Declared in this order so prompts outlives scoped and scoped outlives app, because members
    // are destroyed in reverse.
    ScriptedPrompts prompts;
    ScopedPrompts scoped{prompts};
    std::unique_ptr<Application> app;
};

} // namespace

TEST(LibraryFilesTest, CategoriesLeaveOutTheTestFolderAndSortWithoutCase)
{
    const QString folder = testRoot() + QStringLiteral("/categories/");
    for (const char* name : {"zoo", "( _Test_ )", "Animals", "birds"})
        QDir().mkpath(folder + QLatin1String(name));
    writeTestFile(folder + QStringLiteral("loose.bmp"), bmpBytes(4, 4));
    // The test folder and the loose .bmp are not categories. Case is ignored when sorting, so
    // birds falls between Animals and zoo. A folder that does not exist yields an empty list.
    EXPECT_EQ(
        listCategories(folder),
        (QStringList{QStringLiteral("Animals"), QStringLiteral("birds"), QStringLiteral("zoo")}));
    EXPECT_TRUE(listCategories(folder + QStringLiteral("gone/")).isEmpty());
}

TEST(LibraryFilesTest, TextStylesMapToTheirOperationsByPosition)
{
    // Positions 0 to 4 map to operations 3, 5, 6, 4 and 7; -1 and 5 fall outside and both give 0.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 3}, {1, 5}, {2, 6}, {3, 4}, {4, 7}, {5, 0}};
    for (const auto& [position, operation] : cases)
        EXPECT_EQ(textOperationFor(position), operation) << position;
    // Only the last suffix is replaced, so a.b.bmp keeps its inner dot.
    EXPECT_EQ(withExtension(QStringLiteral("a.b.bmp"), QStringLiteral("png")),
              QStringLiteral("a.b.png"));
}

TEST(LibraryFilesTest, ThumbnailsKeepTheirSizeWhenTheyFitAndScaleDownWhenNot)
{
    // With 20 as the third argument, 70 of the cell's 90 pixels are available. 40×20 fits and is
    // centred at x = 90 + (90 − 40)/2 = 115, y = (90 − 20)/2 = 35. 140×70 is halved to 70×35,
    // giving x = 100 and y = 27 with the half pixel dropped. 70×70 fits exactly and keeps its
    // size.
    const QRect cell(90, 0, 90, 90);
    EXPECT_EQ(ThumbnailClient::placement({40, 20}, cell, 20), QRect(115, 35, 40, 20));
    EXPECT_EQ(ThumbnailClient::placement({140, 70}, cell, 20), QRect(100, 27, 70, 35));
    EXPECT_EQ(ThumbnailClient::placement({70, 70}, cell, 20).size(), QSize(70, 70));
}

TEST_F(LibraryTest, ObjectsPageListsCategoriesWithoutTheTestFolder)
{
    // The test folder sits beside a real category so the list can be seen to leave it out.
    QDir().mkpath(objectsFolder() + QStringLiteral("( _Test_ )"));
    writeTestFile(objectsFolder() + QStringLiteral("Shapes A/one.bmp"), bmpBytes(10, 10));
    start();
    const QStringList& categories = library().objects().categories();
    EXPECT_FALSE(categories.contains(QStringLiteral("( _Test_ )")));
    EXPECT_TRUE(categories.contains(QStringLiteral("Shapes A")));
    // The side bar starts on the Objects page.
    EXPECT_EQ(library().sideBar().keyAt(library().sideBar().activeIndex()), WPLibrary::Objects);
}

TEST_F(LibraryTest, DroppingAnObjectCreatesItsPictureOrNamesTheMissingFile)
{
    const QString folder = objectsFolder() + QStringLiteral("Drops/");
    // Only .bmp files become thumbnails; a drop uses the .png of the same name, and lost.bmp has
    // none.
    writeTestFile(folder + QStringLiteral("has.bmp"), bmpBytes(10, 10));
    writeTestFile(folder + QStringLiteral("has.png"), pngBytes(30, 20, Qt::red));
    writeTestFile(folder + QStringLiteral("lost.bmp"), bmpBytes(10, 10));
    start();
    ObjectsPage& page = library().objects();
    page.selectCategory(categoryIndex(QStringLiteral("Drops")));
    ASSERT_EQ(page.thumbnails().thumbnails().names(),
              (QStringList{QStringLiteral("has.bmp"), QStringLiteral("lost.bmp")}));

    // A thumbnail without its .png creates nothing and reports string 1736, formatted with the
    // missing .png path.
    page.drop(1, canvasCentre());
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(prompts.messages(),
              QStringList{formatString(1736, folder + QStringLiteral("lost.png"))});

    // A good drop creates one object at the drop point, puts the .png path in the shared drop path
    // and tags the canvas with the category name.
    page.drop(0, QPoint(50, 60));
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(canvas().pointer(), QPoint(50, 60));
    EXPECT_EQ(app->shared().dropPath.text(), folder + QStringLiteral("has.png"));
    EXPECT_EQ(canvas().dropCategory(), QStringLiteral("Drops"));
}

TEST_F(LibraryTest, OnlyAReleaseOverTheCanvasCreatesAndNoHintStays)
{
    const QString folder = objectsFolder() + QStringLiteral("Released/");
    writeTestFile(folder + QStringLiteral("a.bmp"), bmpBytes(10, 10));
    writeTestFile(folder + QStringLiteral("a.png"), pngBytes(30, 20, Qt::red));
    start();
    ObjectsPage& page = library().objects();
    page.selectCategory(categoryIndex(QStringLiteral("Released")));
    ThumbnailClient& list = page.thumbnails().thumbnails();

    QWidget& settings = window().logoEditor().settingsPanel();
    // Releases over the library itself and over the settings panel must create nothing, end the
    // drag, clear the hint and show no message.
    dragTo(list, 0, library(), QPoint(10, 10));
    dragTo(list, 0, settings, settings.rect().center());
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(list.hint(), nullptr);
    EXPECT_FALSE(list.dragging());
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Only a release over the canvas creates an object, and the hint is cleared there too.
    dragTo(list, 0, canvas(), canvasCentre());
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(list.hint(), nullptr);
}

TEST_F(LibraryTest, AFreshlyDroppedObjectMovesOnTheFirstDragInOneUndoStep)
{
    const QString folder = objectsFolder() + QStringLiteral("Fresh/");
    writeTestFile(folder + QStringLiteral("a.bmp"), bmpBytes(10, 10));
    writeTestFile(folder + QStringLiteral("a.png"), pngBytes(60, 40, Qt::red));
    start();
    ObjectsPage& page = library().objects();
    page.selectCategory(categoryIndex(QStringLiteral("Fresh")));
    const QPoint at = canvasCentre();
    dragTo(page.thumbnails().thumbnails(), 0, canvas(), at);
    ASSERT_EQ(objectCount(), 1);
    const auto dropped = [this]() -> const LogoObject& {
        return *canvas().document().objects.at(0);
    };
    // The drag below starts on the freshly dropped object while it is still selected.
    EXPECT_TRUE(dropped().isSelected());
    const float x = dropped().properties().centreX, y = dropped().properties().centreY;
    // The history size is kept so the drag can be seen to add exactly one record.
    const int records = canvas().history().size();
    // The hand presses where the drop ended, with no move in between, pauses and drags.
    const QPoint to = at + QPoint(40, 0);
    const auto mouse = [this](QEvent::Type type, QPoint point, Qt::MouseButtons held) {
        QMouseEvent event(type, point, canvas().mapToGlobal(point), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &event);
    };
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    QThread::msleep(150); // longer than a click
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_TRUE(dropped().isSelected());
    // The 40 screen pixels move the centre by 40 divided by the zoom; at a zoom of 2 that is 20.
    EXPECT_FLOAT_EQ(dropped().properties().centreX, x + 40 / canvas().view().zoom());
    EXPECT_EQ(canvas().history().size(), records + 1);
    window().keyCommand(1007); // undo: the move, not the drop
    ASSERT_EQ(objectCount(), 1);
    // Undo restores both coordinates exactly, so plain equality is used rather than a float
    // tolerance.
    EXPECT_EQ(dropped().properties().centreX, x);
    EXPECT_EQ(dropped().properties().centreY, y);
}

TEST_F(LibraryTest, EachDropOfAUserShapeUsesItsOwnTemporaryCopy)
{
    const QString own = platform::myShapesFolder() + QStringLiteral("mine.shp");
    writeShape(own);
    start();
    ShapesPage& page = library().shapes();
    // The user shape was written before start() and must be the only entry in the user shapes
    // list.
    ASSERT_EQ(page.userShapes().thumbnails().names(), QStringList{QStringLiteral("mine.shp")});
    page.dropUserShape(0, canvasCentre());
    // Each drop goes through a fresh copy, and the shared drop path holds that copy's path.
    const QString first = app->shared().dropPath.text();
    page.dropUserShape(0, canvasCentre());
    const QString second = app->shared().dropPath.text();
    EXPECT_EQ(objectCount(), 2);
    EXPECT_NE(first, second);
    // Both copies differ from the original file, keep the .shp suffix and hold the same bytes.
    for (const QString& copy : {first, second}) {
        EXPECT_NE(QFileInfo(copy).absoluteFilePath(), QFileInfo(own).absoluteFilePath());
        EXPECT_TRUE(copy.endsWith(QStringLiteral(".shp"))) << copy.toStdString();
        EXPECT_EQ(readTestFile(copy), readTestFile(own));
    }
    // With the original gone, a drop reports string 1736 with the original path, and the count
    // stays at 2.
    QFile::remove(own);
    page.dropUserShape(0, canvasCentre());
    EXPECT_EQ(prompts.messages(), QStringList{formatString(1736, own)});
    EXPECT_EQ(objectCount(), 2);
}

TEST_F(LibraryTest, AnEmptyTextFieldCreatesTheDefaultTextAndShowsIt)
{
    start();
    TextPage& page = library().text();
    const QString standard = StringTable::instance().text(3005);
    EXPECT_EQ(page.field().text(), standard); // no defNewText stored yet
    // An emptied field is refilled with the default on drop, and the shared new text carries the
    // same default.
    page.field().setText(QString());
    page.drop(1, canvasCentre()); // circular text
    EXPECT_EQ(page.field().text(), standard);
    EXPECT_EQ(app->shared().newText.text(), standard);
    EXPECT_EQ(objectCount(), 1);
    page.drop(5, canvasCentre()); // no style at that position
    EXPECT_EQ(objectCount(), 1);

    // Text typed into the field is written to defNewText when the application is destroyed, which
    // app.reset() forces here.
    page.field().setText(QStringLiteral("Bakery"));
    app.reset();
    QString stored;
    ASSERT_TRUE(platform::readSettingString(platform::kSettingsSection,
                                            QStringLiteral("defNewText"), stored));
    EXPECT_EQ(stored, QStringLiteral("Bakery"));
}

TEST_F(LibraryTest, ADeletedImageFolderShowsNothingAndBrowseRemembersTheNewOne)
{
    // The stored folder is never created; the page shows its path but lists nothing.
    const QString gone = testRoot() + QStringLiteral("/deleted pictures");
    ASSERT_TRUE(platform::writeSettingString(platform::kSettingsSection,
                                             QStringLiteral("defMyImageFolder"), gone));
    const QString chosen = testRoot() + QStringLiteral("/holiday");
    writeTestFile(chosen + QStringLiteral("/beach.png"), pngBytes(20, 20, Qt::yellow));
    writeTestFile(chosen + QStringLiteral("/notes.txt"), "not a picture");
    start();
    MyImagesPage& page = library().myImages();
    EXPECT_EQ(page.field().text(), gone);
    EXPECT_EQ(page.thumbnails().thumbnails().count(), 0);

    // The scripted picker returns chosen; beach.png is listed and notes.txt is left out.
    prompts.path = chosen;
    page.browse();
    EXPECT_EQ(page.thumbnails().thumbnails().names(), QStringList{QStringLiteral("beach.png")});
    page.drop(0, canvasCentre());
    EXPECT_EQ(app->shared().dropPath.text(), chosen + QStringLiteral("/beach.png"));
    EXPECT_EQ(objectCount(), 1);

    // The browsed folder replaces the stored one once the application ends.
    app.reset();
    QString stored;
    ASSERT_TRUE(platform::readSettingString(platform::kSettingsSection,
                                            QStringLiteral("defMyImageFolder"), stored));
    EXPECT_EQ(stored, chosen);
}

TEST(ObjectsPageSplitterTest, TheSplitterStaysBetweenASixthAndTwoThirds)
{
    // The splitter is held between 600/6 = 100 and 600·2/3 = 400: 0 rises to 100, 500 falls to
    // 400, and 100 and 399 stay as they are.
    const std::pair<int, int> cases[] = {{0, 100}, {100, 100}, {500, 400}, {399, 399}};
    for (const auto& [position, expected] : cases)
        EXPECT_EQ(ObjectsPage::clampSplitter(position, 600), expected) << position;
}
