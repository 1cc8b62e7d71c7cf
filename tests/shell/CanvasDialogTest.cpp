/*
 * Tests for the canvas dialog, used both to start a new logo and to edit an existing canvas, plus
 * the unit conversion and number parsing behind its fields. The fixture opens the dialog without a
 * modal loop and drives it as a user would: typing, sending the kill-focus notification, choosing
 * presets and clicking buttons. Every prompt is answered by a ScriptedPrompts script. Checks read
 * back field texts, check states and enabled controls. After OK they read the results from
 * setup(), display() and projectPath(). The last test uses the modal entry point runCanvasDialog
 * instead.
 */
#include "ScriptedPrompts.h"

#include <shell/dialogs/CanvasDialog.h>

#include <support/TestFolders.h>

#include <platform/Folders.h>
#include <platform/StringTable.h>
#include <uikit/UIComboBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

using namespace shell;
using ui::makeWParam;
using ui::WM_COMMAND;
using D = CanvasDialog;

namespace {

// A dialog opened without a loop, answered by a script.
class CanvasDialogTest : public ::testing::Test {
protected:
    // Each call replaces the dialog, so a loop can reopen it per case with fresh fields; the
    // resource is the one the dialog picks for its mode.
    void open(CanvasDialogMode mode, const CanvasSetup& setup = defaultCanvasSetup(),
              CanvasDisplay display = {})
    {
        dialog = std::make_unique<CanvasDialog>(mode, setup, display);
        ASSERT_TRUE(dialog->open(nullptr, dialog->resource()));
    }
    // What the user does: typing sends the change notification, leaving the field its own.
    void type(int id, const QString& text) { dialog->edit(id)->setText(text); }
    // Packs the edit's id with the kill-focus code, which is when the dialog clamps and reformats
    // the field.
    void leave(int id) { dialog->send(WM_COMMAND, makeWParam(id, kEditKillFocus)); }
    // The preset index travels as the command's third argument, as a list selection would send it.
    void choosePreset(int index) { dialog->send(WM_COMMAND, D::Preset, index); }
    void pressOk() { dialog->send(WM_COMMAND, ui::IDOK); }
    QString field(int id) const { return dialog->text(id); }
    int preset() const { return dialog->presetList()->current(); }

    ScriptedPrompts script;
    ScopedPrompts installed{script};
    std::unique_ptr<CanvasDialog> dialog;
};

} // namespace

TEST(CanvasUnits, ConversionFollowsTheTable)
{
    using U = CanvasUnit;
    struct Case {
        double value;
        U from, to;
        double expected;
    };
    // All cases use 300 pixels per inch: 300 px is 1 in, 1 in is 2.54 cm, 25.4 mm is 1 in and so
    // 300 px, and 600 px is 2 in or 50.8 mm; a unit converted to itself is unchanged.
    const Case cases[] = {
        {300, U::Pixels, U::Inches, 1.0},
        {1, U::Inches, U::Centimetres, 2.54},
        {2, U::Centimetres, U::Millimetres, 20.0},
        {25.4, U::Millimetres, U::Pixels, 300.0},
        {2.54, U::Centimetres, U::Inches, 1.0},
        {600, U::Pixels, U::Millimetres, 50.8},
        {7, U::Inches, U::Inches, 7.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(convertSize(c.value, c.from, c.to, 300.0), c.expected, 1e-9)
            << c.value << " from " << int(c.from) << " to " << int(c.to);
}

TEST(CanvasUnits, DecimalsParseLikeACConversion)
{
    // Parsing takes the leading number and ignores what follows, skips leading spaces, and accepts
    // a sign, a bare fraction and an exponent; text with no number, empty text included, gives 0.
    const std::pair<const char*, double> cases[] = {
        {"12.5 mm", 12.5}, {"abc", 0.0},    {" 7", 7.0}, {".5", 0.5},
        {"-3", -3.0},      {"1e3", 1000.0}, {"", 0.0}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(parseDecimal(QString::fromLatin1(text)), value) << text;
}

TEST_F(CanvasDialogTest, NewLogoStartsFromTheDefaults)
{
    // In new-logo mode the passed setup is ignored and the fields show the defaults, so the width
    // of 5 never appears.
    CanvasSetup odd = defaultCanvasSetup();
    odd.width = 5;
    open(CanvasDialogMode::NewLogo, odd);
    EXPECT_EQ(field(D::Width), QStringLiteral("1200"));
    EXPECT_EQ(field(D::Height), QStringLiteral("1200"));
    EXPECT_EQ(field(D::Resolution), QStringLiteral("300"));
    EXPECT_EQ(field(D::GridSize), QStringLiteral("50"));
    EXPECT_EQ(field(D::FileName), QString());
    EXPECT_EQ(field(D::Folder), platform::logosFolder());
    EXPECT_EQ(preset(), kCustomPreset);
    EXPECT_TRUE(dialog->isChecked(D::Pixels));
    EXPECT_TRUE(dialog->isChecked(D::White));
    // With a white background and no grid, the colour, picture and grid controls start disabled.
    for (int id :
         {D::ChooseColour, D::PicturePath, D::BrowsePicture, D::Tile, D::GridSize, D::Snap})
        EXPECT_FALSE(dialog->control(id)->isWindowEnabled()) << id;
    EXPECT_FALSE(dialog->control(D::Swatch)->isWindowVisible());
}

TEST_F(CanvasDialogTest, PresetFillsMillimetresAndTypingMakesItCustom)
{
    open(CanvasDialogMode::NewLogo);
    choosePreset(1); // A4
    // Millimetre sizes are shown with two decimals.
    EXPECT_EQ(field(D::Width), QStringLiteral("210.00"));
    EXPECT_EQ(field(D::Height), QStringLiteral("297.00"));
    EXPECT_TRUE(dialog->isChecked(D::Millimetres));
    EXPECT_FALSE(dialog->isChecked(D::Pixels));
    EXPECT_EQ(preset(), 1);
    type(D::Width, QStringLiteral("200"));
    // Any typed size drops the preset back to custom.
    EXPECT_EQ(preset(), kCustomPreset);
}

TEST_F(CanvasDialogTest, MillimetresToPixelsAtTheResolution)
{
    open(CanvasDialogMode::NewLogo);
    choosePreset(1);
    dialog->click(D::Pixels);
    EXPECT_EQ(field(D::Width), QStringLiteral("2480")); // 210 / 25.4 x 300 = 2480.3
    // 297 / 25.4 x 300 = 3507.9, rounded to 3508.
    EXPECT_EQ(field(D::Height), QStringLiteral("3508"));
    EXPECT_EQ(dialog->setup().unit, int(CanvasUnit::Pixels));
    EXPECT_EQ(preset(), 1); // converting is not the user's typing
}

TEST_F(CanvasDialogTest, SizesAreClampedToTheUnitsLimitsOnLeavingTheField)
{
    struct Case {
        int unitButton;
        const char* typed;
        const char* shown;
    };
    // Each unit has its own lower and upper limit, shown in that unit's format; a value inside the
    // limits, such as 800 pixels, stays as typed.
    const Case cases[] = {
        {D::Pixels, "50000", "30000"},       {D::Pixels, "0", "1"},
        {D::Inches, "100", "84.00"},         {D::Centimetres, "0.001", "0.01"},
        {D::Millimetres, "5000", "2117.00"}, {D::Millimetres, "0.1", "0.36"},
        {D::Pixels, "800", "800"},
    };
    for (const Case& c : cases) {
        // A fresh dialog starts in pixels, so only the other units need a click.
        open(CanvasDialogMode::NewLogo);
        if (c.unitButton != D::Pixels)
            dialog->click(c.unitButton);
        type(D::Width, QString::fromLatin1(c.typed));
        leave(D::Width);
        EXPECT_EQ(field(D::Width), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(CanvasDialogTest, TheFieldLosingTheFocusConverts)
{
    open(CanvasDialogMode::NewLogo);
    type(D::Height, QStringLiteral("99999"));
    // A real focus-out event on the line edit must clamp as the notification does: 99999 pixels is
    // cut to 30000.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&dialog->edit(D::Height)->field().lineEdit(), &out);
    EXPECT_EQ(field(D::Height), QStringLiteral("30000"));
}

TEST_F(CanvasDialogTest, LowResolutionBecomes72AndSwitchesToPixels)
{
    open(CanvasDialogMode::NewLogo);
    choosePreset(1);
    // 10 is below the allowed resolution, so it is raised to 72 and the unit switches to pixels,
    // which recomputes the A4 width at 72.
    type(D::Resolution, QStringLiteral("10"));
    leave(D::Resolution);
    EXPECT_EQ(field(D::Resolution), QStringLiteral("72"));
    EXPECT_TRUE(dialog->isChecked(D::Pixels));
    EXPECT_EQ(field(D::Width), QStringLiteral("595")); // 210 / 25.4 x 72
}

TEST_F(CanvasDialogTest, OkMakesTheProjectPathAndLeavesNoFileBehind)
{
    open(CanvasDialogMode::NewLogo);
    const QString folder = testRoot() + QStringLiteral("/new-logos");
    QDir().mkpath(folder);
    type(D::FileName, QStringLiteral("Bakery"));
    type(D::Folder, folder); // typed without the trailing slash
    // Snap is clicked after ShowGrid because it is disabled while the grid is off.
    dialog->click(D::ShowGrid);
    dialog->click(D::Snap);
    dialog->click(D::Rulers);
    pressOk();
    // No prompt was raised on the way to acceptance.
    EXPECT_TRUE(script.asked.empty());
    ASSERT_TRUE(dialog->accepted());
    // The folder gets the missing slash and the name gets the .qzl extension.
    EXPECT_EQ(dialog->projectPath(), folder + QStringLiteral("/Bakery.qzl"));
    // OK only yields the path; no project file is created.
    EXPECT_FALSE(QFile::exists(dialog->projectPath()));
    const CanvasSetup& s = dialog->setup();
    EXPECT_EQ(s.width, 1200.0);
    EXPECT_EQ(s.resolution, 300.0);
    EXPECT_EQ(s.gridVisible, 1);
    EXPECT_EQ(s.snap, 1);
    EXPECT_FALSE(dialog->display().rulers);
    EXPECT_TRUE(dialog->display().infoText);
}

TEST_F(CanvasDialogTest, RefusalsKeepTheDialogOpen)
{
    const QString folder = testRoot() + QStringLiteral("/refusals/");
    QDir().mkpath(folder);
    writeTestFile(folder + QStringLiteral("Taken.qzl"), "x");
    struct Case {
        const char* name;
        QString folder;
        bool picture;
        QString message;
    };
    // Each case is refused with its own message: no name, no folder, a name whose file already
    // exists, a folder that does not exist (the message names the full path), and a picture
    // background with no picture given.
    const Case cases[] = {
        {"", folder, false, StringTable::instance().text(1737)},
        {"Logo", QString(), false, StringTable::instance().text(1738)},
        {"Taken", folder, false, StringTable::instance().text(1734)},
        {"Logo", folder + QStringLiteral("missing/"), false,
         formatString(1735, folder + QStringLiteral("missing/Logo.qzl"))},
        {"Logo", folder, true, StringTable::instance().text(1739)},
    };
    for (const Case& c : cases) {
        // Clearing the log makes messages() hold only this case's prompts.
        script.asked.clear();
        open(CanvasDialogMode::NewLogo);
        type(D::FileName, QString::fromLatin1(c.name));
        type(D::Folder, c.folder);
        if (c.picture)
            dialog->click(D::Picture);
        pressOk();
        EXPECT_EQ(script.messages(), QStringList{c.message}) << c.name;
        EXPECT_FALSE(dialog->accepted());
        EXPECT_TRUE(dialog->exists());
        EXPECT_EQ(field(D::FileName), QString::fromLatin1(c.name)); // the entries stay
    }
    // The refusal over the taken name leaves that file's contents untouched.
    EXPECT_EQ(readTestFile(folder + QStringLiteral("Taken.qzl")), QByteArray("x"));
}

TEST_F(CanvasDialogTest, EditModeKeepsTheRecordAndDropsSnapWithoutGrid)
{
    CanvasSetup setup = defaultCanvasSetup();
    setup.unit = int(CanvasUnit::Centimetres);
    setup.width = 10;
    setup.height = 5.5;
    setup.background = int(CanvasBackground::Colour);
    setup.colour = 0x0000FF;
    setup.snap = 1; // left over without a grid
    open(CanvasDialogMode::Edit, setup, CanvasDisplay{false, false});
    // Edit mode has no file-name control, and its projectPath stays empty.
    EXPECT_EQ(dialog->control(D::FileName), nullptr);
    EXPECT_EQ(field(D::Width), QStringLiteral("10.00"));
    EXPECT_EQ(field(D::Height), QStringLiteral("5.50"));
    EXPECT_TRUE(dialog->isChecked(D::Centimetres));
    // A colour background enables the colour button.
    EXPECT_TRUE(dialog->control(D::ChooseColour)->isWindowEnabled());
    EXPECT_FALSE(dialog->isChecked(D::Rulers));
    // The scripted colour picker answers the click with this value, which replaces the record's
    // colour.
    script.colourPick = 0x00FF00;
    dialog->click(D::ChooseColour);
    pressOk();
    ASSERT_TRUE(dialog->accepted());
    const CanvasSetup& s = dialog->setup();
    EXPECT_EQ(s.unit, int(CanvasUnit::Centimetres));
    EXPECT_DOUBLE_EQ(s.height, 5.5);
    EXPECT_EQ(s.background, int(CanvasBackground::Colour));
    EXPECT_EQ(s.colour, 0x00FF00u);
    // Snap is cleared on OK because the grid is off.
    EXPECT_EQ(s.snap, 0);
    EXPECT_TRUE(dialog->projectPath().isEmpty());
}

TEST_F(CanvasDialogTest, BackgroundAndGridChoicesEnableTheirControls)
{
    open(CanvasDialogMode::NewLogo);
    dialog->click(D::Picture);
    EXPECT_FALSE(dialog->isChecked(D::White));
    // A picture background enables its three controls and disables the colour button.
    for (int id : {D::PicturePath, D::BrowsePicture, D::Tile})
        EXPECT_TRUE(dialog->control(id)->isWindowEnabled()) << id;
    EXPECT_FALSE(dialog->control(D::ChooseColour)->isWindowEnabled());
    script.path = QStringLiteral("/pictures/paper.png");
    dialog->click(D::BrowsePicture);
    EXPECT_EQ(field(D::PicturePath), QStringLiteral("/pictures/paper.png"));
    // The picture browse offers a filter starting with all graphics formats and opens in the
    // pictures folder.
    EXPECT_TRUE(script.asked.back().text.startsWith(
        QStringLiteral("All graphics formats (*.*) (*.jpg *.jp *.jpeg *.bmp")));
    EXPECT_EQ(script.asked.back().folder, platform::picturesFolder());
    dialog->click(D::ShowGrid);
    EXPECT_TRUE(dialog->control(D::GridSize)->isWindowEnabled());
    // A second click turns the grid off again and disables Snap.
    dialog->click(D::ShowGrid);
    EXPECT_FALSE(dialog->control(D::Snap)->isWindowEnabled());
}

TEST_F(CanvasDialogTest, FolderBrowseAddsTheSlashAndUsesTheTitle)
{
    open(CanvasDialogMode::NewLogo);
    script.path = QStringLiteral("/work/logos");
    dialog->click(D::BrowseFolder);
    // The chosen folder gets a trailing slash, and the browse is titled with string 7003.
    EXPECT_EQ(field(D::Folder), QStringLiteral("/work/logos/"));
    EXPECT_EQ(script.asked.back().text, StringTable::instance().text(7003));
}

TEST_F(CanvasDialogTest, TheModalEntryPointCopiesBackOnlyOnOk)
{
    CanvasSetup setup = defaultCanvasSetup();
    CanvasDisplay display;
    QString path = QStringLiteral("/unchanged.qzl");
    // Queues a command for the next turn of the event loop, which is by then inside the modal
    // dialog; it finds the running canvas dialog among the top-level windows and sends the command
    // there.
    const auto answer = [](int command) {
        QTimer::singleShot(0, [command] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<CanvasDialog*>(w); d && d->isRunning())
                    d->send(WM_COMMAND, std::uint32_t(command));
        });
    };
    answer(ui::IDCANCEL);
    // Cancel returns false and must leave setup, display and path as they were.
    EXPECT_FALSE(runCanvasDialog(nullptr, CanvasDialogMode::Edit, path, setup, display));
    // The queued commands run in order, so the unit switch happens before OK.
    answer(D::Millimetres);
    answer(ui::IDOK);
    EXPECT_TRUE(runCanvasDialog(nullptr, CanvasDialogMode::Edit, path, setup, display));
    EXPECT_EQ(setup.unit, int(CanvasUnit::Millimetres));
    // 1200 pixels at 300 per inch is 4 in, which is 101.6 mm.
    EXPECT_NEAR(setup.width, 1200 / 300.0 * 25.4, 0.01);
    EXPECT_EQ(path, QStringLiteral("/unchanged.qzl"));
}
