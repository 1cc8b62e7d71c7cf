/*
 * Tests for the export dialog and for exportWithMessages, the call that writes the file and tells
 * the user the outcome. The dialog is built for a project path and a 400 by 300 canvas. Clicking a
 * format radio button switches the file extension and the format-specific controls, the size combo
 * box holds percentages, and OK either fills request() or raises a scripted prompt. Later tests
 * send real key, mouse and wheel events so the size list is checked with the keyboard, the wheel
 * and inside a modal loop. The ExportMessages tests export a small blank document through the test
 * pipeline.
 */
#include "ScriptedPrompts.h"

#include <shell/dialogs/ExportDialog.h>

#include <support/TestEngine.h>
#include <support/TestFolders.h>

#include <document/Document.h>
#include <export/Export.h>
#include <platform/Folders.h>
#include <platform/StringTable.h>
#include <uikit/UIComboBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace shell;
using ui::WM_COMMAND;
using E = ExportDialog;

namespace {

class ExportDialogTest : public ::testing::Test {
protected:
    void open(const QString& projectPath = {})
    {
        // The size is the canvas in pixels, from which the dialog computes the picture size it
        // shows.
        dialog = std::make_unique<ExportDialog>(projectPath, QSize(400, 300));
        ASSERT_TRUE(dialog->open(nullptr, ExportDialog::kResource));
    }
    void pressOk() { dialog->send(WM_COMMAND, ui::IDOK); }
    ui::UIComboBox& sizes() const
    {
        return *dynamic_cast<ui::UIComboBox*>(dialog->control(E::Size));
    }
    // isHidden reports only an explicit hide, so the answer does not depend on the dialog window
    // being on screen.
    bool shown(int id) const { return !dialog->control(id)->isHidden(); }

    ScriptedPrompts script;
    ScopedPrompts installed{script};
    std::unique_ptr<ExportDialog> dialog;
};

} // namespace

TEST_F(ExportDialogTest, OffersEightFormatsAndSizesFrom10To300Percent)
{
    open();
    // There are ten format buttons; 5 and 6 stay hidden, leaving eight.
    for (int format = 0; format < 10; ++format)
        EXPECT_EQ(shown(E::FirstFormat + format), format != 5 && format != 6) << format;
    EXPECT_TRUE(dialog->isChecked(E::FirstFormat)); // JPEG
    // There is one entry per whole percent from 10 to 300: 300 - 10 + 1 = 291.
    ASSERT_EQ(sizes().items().count(), 291);
    EXPECT_EQ(sizes().items().string(0), QStringLiteral("10%"));
    EXPECT_EQ(sizes().items().string(290), QStringLiteral("300%"));
    EXPECT_EQ(sizes().items().string(sizes().current()), QStringLiteral("100%"));
    // The exports folder ends in a slash, since target paths join it directly to the name.
    EXPECT_EQ(dialog->text(E::Folder), platform::exportsFolder());
    EXPECT_TRUE(shown(E::Quality));
    EXPECT_FALSE(shown(E::Depth24));
}

TEST_F(ExportDialogTest, TheNameFollowsTheProjectAndTheFormat)
{
    // With no project the base name is Untitled; otherwise it is the project file's name without
    // folder or extension. JPEG is the starting format.
    EXPECT_EQ(defaultExportName(QString()), QStringLiteral("Untitled.jpg"));
    EXPECT_EQ(defaultExportName(QStringLiteral("/logos/Corner shop.qzl")),
              QStringLiteral("Corner shop.jpg"));
    open(QStringLiteral("/logos/bakery.qzl"));
    EXPECT_EQ(dialog->text(E::FileName), QStringLiteral("bakery.jpg"));
    // Formats 7 and 9 both give .pdf; quality is shown only for JPEG (0) and the bit-depth choice
    // only for BMP (1).
    const std::pair<int, const char*> steps[] = {
        {1, "bakery.bmp"}, {2, "bakery.png"}, {3, "bakery.tif"}, {4, "bakery.gif"},
        {7, "bakery.pdf"}, {8, "bakery.svg"}, {9, "bakery.pdf"}};
    for (const auto& [format, name] : steps) {
        dialog->click(E::FirstFormat + format);
        EXPECT_EQ(dialog->text(E::FileName), QString::fromLatin1(name));
        EXPECT_EQ(shown(E::Quality), format == 0);
        EXPECT_EQ(shown(E::Depth16), format == 1);
    }
}

TEST_F(ExportDialogTest, OkFillsTheRequest)
{
    open();
    dialog->click(E::FirstFormat + 1); // BMP
    dialog->click(E::Depth32);
    // The depth buttons are exclusive, so choosing 32 clears 24.
    EXPECT_FALSE(dialog->isChecked(E::Depth24));
    // Index 0 is 10%.
    sizes().setCurrent(0);
    dialog->click(E::OpenAfter);
    // The typed extension is replaced by the chosen format's, so mark.png ends up as mark.bmp.
    dialog->edit(E::FileName)->setText(QStringLiteral("mark.png"));
    pressOk();
    ASSERT_TRUE(dialog->accepted());
    const ExportRequest& r = dialog->request();
    EXPECT_EQ(r.format, ExportFormat::Bmp);
    EXPECT_EQ(r.bitDepth, 32);
    EXPECT_EQ(r.sizePercent, 10);
    // The quality was never touched, so this is its starting value.
    EXPECT_EQ(r.quality, 100);
    EXPECT_TRUE(r.openAfterExport);
    EXPECT_EQ(r.targetPath, platform::exportsFolder() + QStringLiteral("mark.bmp"));
}

TEST_F(ExportDialogTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const QString path = platform::exportsFolder() + QStringLiteral("Untitled.jpg");
    writeTestFile(path, "old");
    open();
    // After a No to the overwrite question the dialog stays open and unaccepted; asked again and
    // answered Yes, it accepts the same path.
    script.answers = {MessageAnswer::No};
    pressOk();
    EXPECT_EQ(script.messages(), QStringList{formatString(1035, path)});
    EXPECT_EQ(script.asked.back().messageKind, MessageKind::Question);
    EXPECT_TRUE(dialog->exists());
    EXPECT_FALSE(dialog->accepted());
    script.answers = {MessageAnswer::Yes};
    pressOk();
    EXPECT_TRUE(dialog->accepted());
    EXPECT_EQ(dialog->request().targetPath, path);
    // Removes the file so the exports folder keeps no leftover.
    QFile::remove(path);
}

TEST_F(ExportDialogTest, EmptyNameOrFolderIsRefused)
{
    // Each case empties one field and expects only that field's refusal.
    const std::pair<int, int> cases[] = {{E::FileName, 1737}, {E::Folder, 1738}};
    for (const auto& [id, message] : cases) {
        script.asked.clear();
        open();
        dialog->edit(id)->setText(QString());
        pressOk();
        EXPECT_EQ(script.messages(), QStringList{StringTable::instance().text(message)});
        EXPECT_TRUE(dialog->exists());
    }
}

namespace {

// A blank 40 by 30 canvas with no objects is enough for a real export.
Document smallDocument()
{
    CanvasSetup setup = defaultCanvasSetup();
    setup.width = 40;
    setup.height = 30;
    Document document;
    document.canvas.settings = canvasFromSetup(setup);
    return document;
}

} // namespace

TEST(ExportMessages, SuccessTellsThePathAndOpensTheFileWhenAsked)
{
    ScriptedPrompts script;
    ScopedPrompts installed(script);
    Document document = smallDocument();
    ExportRequest request = defaultExportRequest();
    request.format = ExportFormat::Png;
    request.sizePercent = 50;
    request.openAfterExport = true;
    request.targetPath = testRoot() + QStringLiteral("/exported.png");
    // Opening is made to fail, yet the export still counts as done and both messages appear in
    // this order.
    script.openSucceeds = false;
    EXPECT_TRUE(exportWithMessages(nullptr, testPipeline(), document, request));
    // 50 percent of 40 by 30 is 20 by 15.
    EXPECT_EQ(QImage(request.targetPath).size(), QSize(20, 15));
    EXPECT_EQ(script.opened, QStringList{request.targetPath});
    EXPECT_EQ(script.messages(), (QStringList{formatString(1037, request.targetPath),
                                              formatString(1036, request.targetPath)}));
}

TEST(ExportMessages, FailureIsToldAndNothingIsOpened)
{
    struct Case {
        ExportFormat format;
        QString target;
        QString message; // empty: the file's own message
    };
    // The missing folder fails with a message headed by string 1735 and followed by the reason;
    // the PDF export shows only its own text.
    const Case cases[] = {
        {ExportFormat::Jpeg, testRoot() + QStringLiteral("/no/such/folder/logo.jpg"), {}},
        // The test program folder has no PDF library: the export's own message is shown.
        {ExportFormat::Pdf, testRoot() + QStringLiteral("/logo.pdf"),
         QString::fromLatin1(exporting::kNoPdfLibrary)},
    };
    for (const Case& c : cases) {
        ScriptedPrompts script;
        ScopedPrompts installed(script);
        Document document = smallDocument();
        ExportRequest request = defaultExportRequest();
        request.format = c.format;
        request.openAfterExport = true;
        request.targetPath = c.target;
        EXPECT_FALSE(exportWithMessages(nullptr, testPipeline(), document, request));
        // The file's message names the reason under it.
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 1);
        if (c.message.isEmpty()) {
            const QString heading = formatString(1735, c.target) + QLatin1Char('\n');
            EXPECT_TRUE(told[0].startsWith(heading)) << told[0].toStdString();
            // The heading must be followed by a reason, not stand alone.
            EXPECT_GT(told[0].size(), heading.size());
        } else {
            EXPECT_EQ(told[0], c.message);
        }
        // A failed export opens nothing and leaves no file behind.
        EXPECT_TRUE(script.opened.isEmpty());
        EXPECT_FALSE(QFile::exists(c.target));
    }
}

TEST_F(ExportDialogTest, FolderBrowseStartsAtExportsAndAddsTheSlash)
{
    open();
    script.path = QStringLiteral("/pictures/out");
    dialog->click(E::BrowseFolder);
    EXPECT_EQ(dialog->text(E::Folder), QStringLiteral("/pictures/out/"));
    EXPECT_EQ(script.asked.back().text, StringTable::instance().text(7003));
    // The browse starts from the exports folder without its trailing slash.
    EXPECT_EQ(script.asked.back().folder + u'/', platform::exportsFolder());
}

TEST_F(ExportDialogTest, ReturnInAFieldPressesOkAndEscapeCancels)
{
    const auto key = [](QWidget* target, int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    };
    open();
    dialog->edit(E::FileName)->setText(QStringLiteral("keyed"));
    // Return in a field acts as OK, and the typed name gets the JPEG extension.
    key(&dialog->edit(E::FileName)->field().lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(dialog->accepted());
    EXPECT_TRUE(dialog->request().targetPath.endsWith(QStringLiteral("/keyed.jpg")));
    open();
    // Escape in a field closes the dialog without accepting.
    key(&dialog->edit(E::Folder)->field().lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->exists());
    EXPECT_FALSE(dialog->accepted());
}

TEST_F(ExportDialogTest, TheSizeListTakesTheMouseWhileTheDialogRunsModally)
{
    // Not opened here: run() below opens the dialog in its own modal loop.
    dialog = std::make_unique<ExportDialog>(QString(), QSize(400, 300));
    bool opened = false;
    int aimed = -1, chosen = -1;
    // Runs once the modal loop spins. The inner timer is queued before the click on the box, so it
    // fires while the opened list handles events. It clicks the row two below the list's top row,
    // and if that row did not become selected it closes the list so the outer click can return.
    QTimer::singleShot(0, [&] {
        ui::UIComboBox& box = sizes();
        QTimer::singleShot(0, [&] {
            opened = box.listOpen();
            ui::UIWindowListBoxClient& rows = box.items();
            aimed = rows.itemAt(QPoint(5, 5)) + 2;
            const QPoint at = rows.mapToGlobal(rows.itemRect(aimed).center());
            QWindow* list = box.list().windowHandle();
            QTest::mouseClick(list, Qt::LeftButton, {}, list->mapFromGlobal(at));
            if (rows.selected() != aimed)
                box.closeList(-1); // the click never reached the list
        });
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                          box.mapTo(dialog.get(), box.rect().center()));
        // Once the list has closed, the box's current row must be the one clicked in the list.
        chosen = box.current();
        dialog->send(WM_COMMAND, ui::IDCANCEL);
    });
    // Cancel ends the modal run with false.
    EXPECT_FALSE(dialog->run(nullptr, ExportDialog::kResource));
    EXPECT_TRUE(opened);
    EXPECT_GT(aimed, 1);
    EXPECT_EQ(chosen, aimed);
}

TEST_F(ExportDialogTest, TheSizeListTakesATypedPercentAndTheWheel)
{
    open();
    ui::UIComboBox& box = sizes();
    // Each character goes out as its own key press that carries text but no key code.
    auto type = [&box](const char* keys) {
        for (const char* k = keys; *k; ++k) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(*k)));
            QApplication::sendEvent(&box, &press);
        }
    };
    // A vertical wheel turn of delta units at a point inside the box; 120 is one notch.
    auto wheel = [&box](int delta) {
        QWheelEvent turn(QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &turn);
    };
    auto percent = [&box] { return box.items().string(box.current()); };
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"300", "300%"}, {"45", "45%"}, {"999", "300%"}, {"5", "10%"}, {"72\b", "10%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(" "); // a new value, not more digits
        type(c.typed);
        EXPECT_EQ(percent(), QLatin1String(c.shown));
    }
    type(" 15");
    // Without the pause the 0 would make 150; after it, the 0 stands alone and is raised to 10%.
    QTest::qWait(ExportDialog::kTypingPause + 50); // a pause starts a new value too
    type("0");
    EXPECT_EQ(percent(), QStringLiteral("10%"));
    type(" 150");
    // 150 percent of the 400 by 300 canvas is 600 by 450 pixels.
    EXPECT_EQ(dialog->text(E::PictureSize), QStringLiteral("of the canvas: 600 x 450 pixels"));
    wheel(120); // up the list, as the Up key goes
    EXPECT_EQ(percent(), QStringLiteral("149%"));
    // Two notches down from 149 give 151.
    wheel(-240);
    EXPECT_EQ(percent(), QStringLiteral("151%"));
    wheel(-60); // half a notch waits for the other half
    EXPECT_EQ(percent(), QStringLiteral("151%"));
    wheel(-60);
    EXPECT_EQ(percent(), QStringLiteral("152%"));
    // 200 notches would pass the end, so the box stops at 300%.
    wheel(-120 * 200); // stops at the end
    EXPECT_EQ(percent(), QStringLiteral("300%"));
    type(" 150");
    type("x"); // not a digit: nothing changes
    EXPECT_EQ(percent(), QStringLiteral("150%"));
    pressOk();
    ASSERT_TRUE(dialog->accepted());
    EXPECT_EQ(dialog->request().sizePercent, 150);
}

TEST_F(ExportDialogTest, TransparencyIsOfferedOnlyForFormatsThatHoldIt)
{
    open();
    const auto offered = [this] {
        return shown(E::TransparentBackground) &&
               dialog->control(E::TransparentBackground)->isEnabled();
    };
    // Formats 0, 1 and 7 offer no transparency; 2, 3, 4, 8 and 9 do.
    const std::pair<int, bool> formats[] = {{0, false}, {1, false}, {2, true}, {3, true},
                                            {4, true},  {7, false}, {8, true}, {9, true}};
    for (const auto& [format, expected] : formats) {
        dialog->click(E::FirstFormat + format);
        EXPECT_EQ(offered(), expected) << format;
    }
    dialog->click(E::FirstFormat + 1); // BMP: with 32 bits only
    dialog->click(E::Depth32);
    EXPECT_TRUE(offered());
    dialog->click(E::TransparentBackground);
    // Moving BMP off 32 bits withdraws the offer, and the ticked box then no longer reaches the
    // request.
    dialog->click(E::Depth16);
    EXPECT_FALSE(offered());
    pressOk();
    ASSERT_TRUE(dialog->accepted());
    EXPECT_FALSE(dialog->request().transparentBackground);
    // In a fresh dialog with format 2, the tick does reach the request.
    open();
    dialog->click(E::FirstFormat + 2);
    dialog->click(E::TransparentBackground);
    pressOk();
    ASSERT_TRUE(dialog->accepted());
    EXPECT_TRUE(dialog->request().transparentBackground);
}
