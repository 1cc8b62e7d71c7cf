/*
 * Tests for the batch dialog, which fills the logo's {{field}} texts from the rows of a CSV table
 * and writes one picture per row into a folder. Each test builds a logo with logoWithTexts and
 * opens the dialog through the fixture. It then loads a table that table() writes to a fresh
 * folder. After that it either checks the field listing and the Run button, or starts a run and
 * waits for it to end. Prompts go to a ScriptedPrompts object, so the messages can be read back.
 */
#include "ScriptedPrompts.h"

#include <shell/dialogs/BatchDialog.h>

#include <support/TestEngine.h>
#include <support/TestFolders.h>

#include <document/CanvasRecords.h>
#include <document/VectorObject.h>
#include <platform/StringTable.h>
#include <uikit/UIComboBox.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>

using namespace shell;
using B = BatchDialog;

namespace {

// Builds an in-memory document with a width by height canvas and one vector text object per entry
// of texts; a text that setText refuses fails the test.
Document logoWithTexts(const QStringList& texts, int width = 40, int height = 30)
{
    CanvasSetup setup = defaultCanvasSetup();
    setup.width = width;
    setup.height = height;
    Document document;
    document.canvas.settings = canvasFromSetup(setup);
    for (const QString& words : texts) {
        auto object = std::make_unique<VectorObject>();
        EXPECT_TRUE(object->setText(words));
        document.objects.append(std::move(object));
    }
    return document;
}

class BatchDialogTest : public ::testing::Test {
protected:
    void open(const Document& logo)
    {
        dialog = std::make_unique<BatchDialog>(logo, testPipeline(), nullptr);
        ASSERT_TRUE(dialog->open(nullptr, B::kResource));
    }
    // A table in a folder of its own, and the folder the files go to beside it.
    QString table(const QByteArray& bytes)
    {
        // The shared counter gives every table its own batch-N folder, so a later call never sees
        // an earlier table or output; out is only a path here, and nothing creates it.
        const QString folder = testRoot() + QStringLiteral("/batch-%1").arg(++s_count);
        writeTestFile(folder + QStringLiteral("/table.csv"), bytes);
        out = folder + QStringLiteral("/out");
        return folder + QStringLiteral("/table.csv");
    }
    void runToTheEnd()
    {
        // The run goes on in the background, so the helper processes events for up to 30 seconds
        // until running() turns false.
        dialog->send(ui::WM_COMMAND, ui::IDOK);
        ASSERT_TRUE(dialog->running());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->running(); }, 30000));
    }
    QStringList written() const
    {
        // Hidden files are listed too, so a leftover temporary file would show in the counts.
        return QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QString text(int id) { return StringTable::instance().text(id); }

    ScriptedPrompts script;
    ScopedPrompts installed{script};
    std::unique_ptr<BatchDialog> dialog;
    QString out;
    static inline int s_count = 0;
};

} // namespace

TEST_F(BatchDialogTest, ShowsWhichColumnFillsEachFieldAndRefusesAMissingOne)
{
    open(logoWithTexts({QStringLiteral("{{name}}"), QStringLiteral("{{town}} shop")}));
    EXPECT_TRUE(dialog->text(B::Fields).contains(QStringLiteral("{{town}}")));
    EXPECT_FALSE(dialog->control(ui::IDOK)->isWindowEnabled()); // no table yet

    // This table has no town column, so town is listed as unfilled and Run stays off; OK pressed
    // anyway must neither start a run nor create the output folder.
    ASSERT_TRUE(dialog->loadTable(table("name,colour\nAnna,red\nOle,blue\n")));
    const QString fields = dialog->text(B::Fields);
    EXPECT_TRUE(fields.contains(text(6308).arg(QStringLiteral("name")))) << fields.toStdString();
    EXPECT_TRUE(fields.contains(text(6309).arg(QStringLiteral("town")))) << fields.toStdString();
    EXPECT_FALSE(dialog->control(ui::IDOK)->isWindowEnabled());
    dialog->send(ui::WM_COMMAND, ui::IDOK);
    EXPECT_FALSE(dialog->running());
    EXPECT_FALSE(QDir(out).exists());

    // With every column there, Run is offered and the first rows are drawn small.
    ASSERT_TRUE(dialog->loadTable(table("town,name\nOslo,Anna\nBergen,Ole\n")));
    // The columns are the same in another order, so matching goes by header name, not by position.
    EXPECT_FALSE(dialog->text(B::Fields).contains(text(6309).arg(QStringLiteral("town"))));
    EXPECT_TRUE(dialog->control(ui::IDOK)->isWindowEnabled());
    ASSERT_EQ(dialog->previews().size(), 2u);
    for (const QImage& preview : dialog->previews())
        EXPECT_FALSE(preview.isNull());
}

TEST_F(BatchDialogTest, AnUnreadableTableIsToldAndOffersNoRun)
{
    open(logoWithTexts({QStringLiteral("{{name}}")}));
    EXPECT_FALSE(dialog->loadTable(testRoot() + QStringLiteral("/no-such-table.csv")));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_FALSE(dialog->control(ui::IDOK)->isWindowEnabled());
}

TEST_F(BatchDialogTest, WritesOneFilePerRowNamedByTheChosenColumn)
{
    open(logoWithTexts({QStringLiteral("{{name}} in {{town}}")}));
    // The rows hold two Annas, a name with a path part, and a line with more fields than the
    // header.
    ASSERT_TRUE(dialog->loadTable(table("town,name\n"
                                        "Oslo,Anna\n"
                                        "Bergen,../Ole\n"
                                        "Rome,Anna\n"
                                        "too,many,fields\n")));
    // The first field's column names the files unless another is chosen.
    auto* names = dynamic_cast<ui::UIComboBox*>(dialog->control(B::NameColumn));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->items().string(names->current()), QStringLiteral("name"));
    dialog->setText(B::Folder, out);
    runToTheEnd();

    // The second Anna gets "-2", and "../Ole" becomes "_Ole" so that it stays inside the folder.
    // "Anna-2.png" sorts first because '-' comes before '.'.
    EXPECT_EQ(written(), (QStringList{"Anna-2.png", "Anna.png", "_Ole.png"}));
    for (const QString& file : written())
        EXPECT_EQ(QImage(out + u'/' + file).size(), QSize(40, 30)) << file.toStdString();
    EXPECT_EQ(dialog->summary().written, 3);
    EXPECT_EQ(dialog->summary().failed, 1);
    ASSERT_EQ(dialog->summary().reasons.size(), 1);
    EXPECT_TRUE(dialog->summary().reasons[0].startsWith(QStringLiteral("line 5:")));
    ASSERT_FALSE(script.messages().isEmpty());
    EXPECT_TRUE(script.messages().back().startsWith(text(6323).arg(3).arg(1)));
    EXPECT_TRUE(dialog->exists()); // the summary stays for another run or Close
}

TEST_F(BatchDialogTest, CancelStopsAfterTheRowsInProgressAndLeavesNoPartialFile)
{
    // A 600 by 400 canvas, 60 rows and one job at a time keep the run going long enough for Cancel
    // to land before most rows are drawn.
    open(logoWithTexts({QStringLiteral("{{n}}")}, 600, 400));
    QByteArray rows = "n\n";
    for (int i = 1; i <= 60; ++i)
        rows += QByteArray::number(i) + '\n';
    ASSERT_TRUE(dialog->loadTable(table(rows)));
    dialog->setText(B::Folder, out);
    dialog->setJobs(1);
    dialog->send(ui::WM_COMMAND, ui::IDOK);
    ASSERT_TRUE(dialog->running());
    dialog->send(ui::WM_COMMAND, ui::IDCANCEL);
    EXPECT_TRUE(dialog->exists()); // Cancel stops the batch, not the dialog
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->running(); }, 30000));

    const BatchDialog::Summary& summary = dialog->summary();
    EXPECT_GT(summary.notBegun, 0);
    // Every row ends up in exactly one of the three counts.
    EXPECT_EQ(summary.written + summary.failed + summary.notBegun, 60);
    // Only whole pictures are left: no temporary or half-written file.
    EXPECT_EQ(written().size(), summary.written);
    for (const QString& file : written())
        EXPECT_EQ(QImage(out + u'/' + file).size(), QSize(600, 400)) << file.toStdString();

    // With no run going, Cancel closes the dialog.
    dialog->send(ui::WM_COMMAND, ui::IDCANCEL);
    EXPECT_FALSE(dialog->exists());
}
