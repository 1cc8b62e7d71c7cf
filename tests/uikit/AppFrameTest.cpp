/*
 * Tests the application frame UIWindowApp, which draws its own caption and sends commands. Frame
 * records the wParam of every system and application command, SetUp rebuilds a theme whose only
 * skin bitmap is a solid resize grip, and mouse sends synthetic Qt events straight to the window.
 * Together they cover caption-button tracking, maximize, minimize and close, the grip, hit
 * testing, the window region, saving the placement to settings, keyboard accelerators and the
 * first placement computed by initialRect.
 */
#include "SkinFiles.h"

#include <uikit/UITheme.h>
#include <uikit/UIWindowApp.h>

#include <platform/Settings.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

using namespace ui;

namespace {

// System commands are recorded and then passed to the base so they still take effect, as maximize
// and minimize must. Application commands are only recorded and answered with 0.
class Frame : public UIWindowApp {
public:
    std::vector<std::uint32_t> sysCommands;
    std::vector<std::uint32_t> commands;

    void clear()
    {
        sysCommands.clear();
        commands.clear();
    }

protected:
    UIResult onSysCommand(const UIMessage& m) override
    {
        sysCommands.push_back(m.wParam);
        return UIWindowApp::onSysCommand(m);
    }
    UIResult onCommand(const UIMessage& m) override
    {
        commands.push_back(m.wParam);
        return 0;
    }
};

// The grip bitmap is painted in this one colour so a grabbed pixel shows whether the grip is
// drawn.
const QColor kGripColour(0, 200, 0);

class AppFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing the theme folder and the settings file before writing the bitmap and loading
        // the theme means the frame sees only this skin and no saved placement.
        clearThemeFolder();
        QFile::remove(platform::settingsFilePath());
        writeSkinBitmap(QStringLiteral("resize.bmp"), solidPicture(10, 10, kGripColour));
        theme().load(1);
        frame.setQuitOnDestroy(false);
        ASSERT_TRUE(frame.createFrame(QStringLiteral("Frame")));
        // Letting pending events run and then clearing drops any commands sent while the frame was
        // created and shown.
        QCoreApplication::processEvents();
        frame.clear();
    }
    void TearDown() override
    {
        frame.destroyWindow();
        theme().release();
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // A release holds no buttons, a press or double click holds the one pressed, and a move
        // reports no held buttons, so moves act as hovering rather than dragging.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, frame.mapToGlobal(at), button,
                          type == QEvent::MouseMove ? Qt::NoButton : held, Qt::NoModifier);
        QApplication::sendEvent(&frame, &event);
    }
    void click(QPoint at)
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    QPoint centreOf(UIWindowApp::CaptionButton button) const
    {
        return frame.buttonRect(button).center();
    }
    // The client's bottom-right pixel, where the grip sits, in window coordinates.
    QPoint gripPixel() const
    {
        // Inside the frame border by kFrameWidth, and 2 pixels further from the right and bottom
        // edges.
        return QPoint(frame.width() - UIWindowApp::kFrameWidth - 2,
                      frame.height() - UIWindowApp::kFrameWidth - 2);
    }

    Frame frame;
};

} // namespace

TEST_F(AppFrameTest, CaptionButtonReleasedOutsideDoesNothing)
{
    mouse(QEvent::MouseButtonPress, centreOf(UIWindowApp::CaptionButton::Close));
    ASSERT_EQ(frame.trackedButton(), UIWindowApp::CaptionButton::Close);
    EXPECT_EQ(frame.buttonState(UIWindowApp::CaptionButton::Close),
              UIWindowApp::ButtonState::Pressed);
    EXPECT_TRUE(frame.hasCapture());

    // Dragged off the button, it shows the released look while still tracked.
    mouse(QEvent::MouseMove, QPoint(60, 80));
    EXPECT_EQ(frame.buttonState(UIWindowApp::CaptionButton::Close),
              UIWindowApp::ButtonState::Hover);

    mouse(QEvent::MouseButtonRelease, QPoint(60, 80));
    EXPECT_TRUE(frame.exists());
    EXPECT_FALSE(frame.trackedButton().has_value());
    EXPECT_FALSE(frame.hasCapture());
    EXPECT_EQ(frame.buttonState(UIWindowApp::CaptionButton::Close),
              UIWindowApp::ButtonState::Normal);
}

TEST_F(AppFrameTest, CaptionButtonsActWhenReleasedOnThem)
{
    click(centreOf(UIWindowApp::CaptionButton::Maximize));
    EXPECT_TRUE(frame.isMaximized());
    click(centreOf(UIWindowApp::CaptionButton::Maximize));
    EXPECT_FALSE(frame.isMaximized());
    click(centreOf(UIWindowApp::CaptionButton::Minimize));
    EXPECT_EQ(frame.sysCommands.back(), SC_MINIMIZE);
    // Restoring after minimize gives the Close button its normal place before it is clicked.
    frame.showNormal();
    click(centreOf(UIWindowApp::CaptionButton::Close));
    EXPECT_FALSE(frame.exists());
}

TEST_F(AppFrameTest, DoubleClickOnTheCaptionTogglesMaximize)
{
    const QPoint caption(30, UIWindowApp::kFrameWidth + 5);
    mouse(QEvent::MouseButtonDblClick, caption);
    EXPECT_TRUE(frame.isMaximized());
    mouse(QEvent::MouseButtonDblClick, caption);
    EXPECT_FALSE(frame.isMaximized());
}

TEST_F(AppFrameTest, MaximizedFrameShowsNoGripAndIgnoresGripClicks)
{
    const auto gripColour = [this] { return QColor(frame.grab().toImage().pixel(gripPixel())); };
    EXPECT_EQ(gripColour(), kGripColour);
    click(gripPixel());
    ASSERT_FALSE(frame.sysCommands.empty());
    // Pressing the grip asks for bottom-right sizing through SC_SIZE plus WMSZ_BOTTOMRIGHT.
    EXPECT_EQ(frame.sysCommands.back(), SC_SIZE + WMSZ_BOTTOMRIGHT);

    frame.showMaximized();
    frame.clear();
    // When maximized the grip is not painted, and clicking where it was sends no system command.
    EXPECT_NE(gripColour(), kGripColour);
    click(gripPixel());
    EXPECT_TRUE(frame.sysCommands.empty());
}

TEST_F(AppFrameTest, MaximizedCloseButtonReachesTheTopRightCorner)
{
    const QPoint corner(frame.width() - 1, 0);
    // In the normal frame the top-right pixel lies outside the Close hit area; once maximized the
    // hit area reaches it.
    EXPECT_FALSE(frame.buttonHitRect(UIWindowApp::CaptionButton::Close).contains(corner));
    frame.showMaximized();
    const QPoint maximizedCorner(frame.width() - 1, 0);
    EXPECT_TRUE(frame.buttonHitRect(UIWindowApp::CaptionButton::Close).contains(maximizedCorner));
    mouse(QEvent::MouseButtonPress, maximizedCorner);
    EXPECT_EQ(frame.trackedButton(), UIWindowApp::CaptionButton::Close);
    mouse(QEvent::MouseButtonRelease, maximizedCorner);
    EXPECT_FALSE(frame.exists());
}

TEST_F(AppFrameTest, HitTestingHasNoSizingBorders)
{
    const auto hitAt = [this](QPoint at) {
        const QPoint global = frame.mapToGlobal(at);
        return frame.send(WM_NCHITTEST, 0, makeLParam(global.x(), global.y()));
    };
    // The frame's edges and its top-left corner report HTNOWHERE, so the window offers no sizing
    // border. Only the caption band and the client area hit.
    EXPECT_EQ(hitAt(QPoint(1, frame.height() / 2)), HTNOWHERE);
    EXPECT_EQ(hitAt(QPoint(frame.width() / 2, frame.height() - 1)), HTNOWHERE);
    EXPECT_EQ(hitAt(QPoint(0, 0)), HTNOWHERE);
    EXPECT_EQ(hitAt(QPoint(40, UIWindowApp::kFrameWidth + 4)), HTCAPTION);
    EXPECT_EQ(hitAt(QPoint(frame.width() / 2, frame.height() / 2)), HTCLIENT);
}

TEST_F(AppFrameTest, CaptionPressMovesUnlessMaximized)
{
    const QPoint caption(40, UIWindowApp::kFrameWidth + 4);
    mouse(QEvent::MouseButtonPress, caption);
    ASSERT_EQ(frame.sysCommands.size(), 1u);
    // A press on the caption starts a move, SC_MOVE combined with HTCAPTION; a maximized frame
    // sends nothing.
    EXPECT_EQ(frame.sysCommands[0], SC_MOVE | std::uint32_t(HTCAPTION));

    frame.showMaximized();
    frame.clear();
    mouse(QEvent::MouseButtonPress, caption);
    EXPECT_TRUE(frame.sysCommands.empty());
}

TEST_F(AppFrameTest, HoverHighlightsTheButtonUnderTheCursor)
{
    mouse(QEvent::MouseMove, centreOf(UIWindowApp::CaptionButton::Minimize));
    EXPECT_EQ(frame.buttonState(UIWindowApp::CaptionButton::Minimize),
              UIWindowApp::ButtonState::Hover);
    EXPECT_EQ(frame.buttonState(UIWindowApp::CaptionButton::Close),
              UIWindowApp::ButtonState::Normal);
    mouse(QEvent::MouseMove, QPoint(50, 60));
    EXPECT_EQ(frame.buttonState(UIWindowApp::CaptionButton::Minimize),
              UIWindowApp::ButtonState::Normal);
}

TEST_F(AppFrameTest, CaptionButtonsSitAtTheirOffsetsFromTheRight)
{
    const QRect caption = frame.captionRect();
    const int right = caption.left() + caption.width();
    // The buttons are 15 pixels wide and spaced 15 + 3 apart from the caption's right edge: Close
    // at right - 18, Maximize at right - 36 and Minimize at right - 54.
    EXPECT_EQ(frame.buttonRect(UIWindowApp::CaptionButton::Close).left(), right - 15 - 3);
    EXPECT_EQ(frame.buttonRect(UIWindowApp::CaptionButton::Maximize).left(), right - 30 - 6);
    EXPECT_EQ(frame.buttonRect(UIWindowApp::CaptionButton::Minimize).left(), right - 45 - 9);
    EXPECT_EQ(frame.buttonRect(UIWindowApp::CaptionButton::Close).size(), QSize(15, 15));
}

TEST_F(AppFrameTest, RegionCutsTheTopCorners)
{
    const QRegion region = frame.mask();
    const int w = frame.width();
    // The two top corner pixels are cut out of the window region, while both bottom corners stay.
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(w - 1, 0)));
    EXPECT_TRUE(region.contains(QPoint(5, 1)));
    EXPECT_TRUE(region.contains(QPoint(0, frame.height() - 1)));
    EXPECT_TRUE(region.contains(QPoint(w - 1, frame.height() - 1)));
}

TEST_F(AppFrameTest, DestroyingSavesThePlacement)
{
    const QRect rect = frame.windowRect();
    frame.destroyWindow();
    int value = -1;
    ASSERT_TRUE(
        platform::readSettingInt(platform::kSettingsSection, QStringLiteral("wndX2"), value));
    // wndX2 is stored as the exclusive right edge, left + width.
    EXPECT_EQ(value, rect.left() + rect.width());
    ASSERT_TRUE(
        platform::readSettingInt(platform::kSettingsSection, QStringLiteral("maximized"), value));
    EXPECT_EQ(value, 0);
}

TEST_F(AppFrameTest, DestroyingMaximizedKeepsTheNormalRectangle)
{
    // Destroying a maximized frame stores maximized = 1 and leaves the saved normal rectangle
    // alone, so the 11 written here survives.
    platform::writeSettingInt(platform::kSettingsSection, QStringLiteral("wndX1"), 11);
    frame.showMaximized();
    frame.destroyWindow();
    int value = -1;
    ASSERT_TRUE(
        platform::readSettingInt(platform::kSettingsSection, QStringLiteral("maximized"), value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(
        platform::readSettingInt(platform::kSettingsSection, QStringLiteral("wndX1"), value));
    EXPECT_EQ(value, 11);
}

TEST_F(AppFrameTest, AcceleratorsTurnKeysIntoCommands)
{
    // The comment line and "not a line" are skipped, and the second Ctrl+M is ignored because the
    // first entry for a key wins.
    frame.setAccelerators(UIAcceleratorTable::fromText(
        QStringLiteral("Ctrl+M 1024\n# comment\nF11 1500\nnot a line\nCtrl+M 9\n")));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, QStringLiteral("\x0d"));
    QApplication::sendEvent(&frame, &press);
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(loWord(frame.commands[0]), 1024);
    // The command arrives with the id in the low word and 1 in the high word, the mark of an
    // accelerator.
    EXPECT_EQ(hiWord(frame.commands[0]), 1);

    // An unknown table id fails. Id 0 succeeds and leaves the frame with no accelerators, so the
    // same key press then gives no command.
    EXPECT_FALSE(frame.loadAccelerators(987654)) << "no such table";
    EXPECT_TRUE(frame.loadAccelerators(0));
    EXPECT_FALSE(frame.hasAccelerators());
    frame.clear();
    QApplication::sendEvent(&frame, &press);
    EXPECT_TRUE(frame.commands.empty());
}

TEST(AcceleratorTableTest, ParsesEntriesAndKeepsTheFirstOfAKey)
{
    const UIAcceleratorTable table = UIAcceleratorTable::fromText(
        QStringLiteral("Ctrl+M 1024\nF11 1500 # full screen\nEsc 1501\nCtrl+M 9\nCtrl+ 5\n"));
    EXPECT_EQ(table.entries().size(), 3u);
    EXPECT_EQ(table.command(QKeyCombination(Qt::ControlModifier, Qt::Key_M)), 1024);
    EXPECT_EQ(table.command(QKeyCombination(Qt::Key_F11)), 1500);
    EXPECT_EQ(table.command(QKeyCombination(Qt::Key_Escape)), 1501);
    EXPECT_FALSE(table.command(QKeyCombination(Qt::Key_M)).has_value());
}

TEST(AcceleratorTableTest, ShiftedSymbolsMatchAndTipsNameTheFirstKeys)
{
    const UIAcceleratorTable table = UIAcceleratorTable::fromText(
        QStringLiteral("Ctrl+Z 1007\nCtrl++ 1100\nCtrl+= 1100\nCtrl+- 1101\nCtrl+Shift+Z 1008\n"));
    struct Case {
        QKeyCombination keys;
        std::optional<int> command;
    };
    // Plus matches Ctrl++ with or without Shift or the keypad, since '+' is typed with Shift over
    // '='. Ctrl+Shift+Minus falls back to the unshifted Ctrl+- entry, and Ctrl+Shift+Z has its own
    // entry.
    const Case cases[] = {
        {Qt::ControlModifier | Qt::Key_Plus, 1100},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Plus, 1100}, // '+' over '='
        {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus, 1100},
        {Qt::ControlModifier | Qt::Key_Equal, 1100},
        {Qt::ControlModifier | Qt::Key_Minus, 1101},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z, 1008},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Minus, 1101},
        // Shift on a letter is meant: no fallback to the unshifted entry.
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::Key_Z, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.command(c.keys), c.command)
            << QKeySequence(c.keys).toString().toStdString();

    // For a command listed twice, keysFor names the first entry. tip appends the keys in
    // parentheses, and leaves the text unchanged when the command has no key.
    EXPECT_EQ(table.keysFor(1100), QStringLiteral("Ctrl++"));
    EXPECT_EQ(table.tip(QStringLiteral("Undo"), 1007), QStringLiteral("Undo (Ctrl+Z)"));
    EXPECT_EQ(table.tip(QStringLiteral("Canvas"), 1104), QStringLiteral("Canvas"));
}

namespace {

// Saves a rectangle as its four edges; the right and bottom values are exclusive, so
// (10,20,810,620) reads back as QRect(10,20,800,600).
void writeRect(int x1, int y1, int x2, int y2)
{
    const int values[4] = {x1, y1, x2, y2};
    const char* keys[4] = {"wndX1", "wndY1", "wndX2", "wndY2"};
    for (int i = 0; i < 4; ++i)
        platform::writeSettingInt(platform::kSettingsSection, QString::fromLatin1(keys[i]),
                                  values[i]);
}

} // namespace

TEST(InitialRectTest, DefaultAndSavedRectangles)
{
    QFile::remove(platform::settingsFilePath());
    const QRect desktop(0, 0, 1920, 1080);
    // With no saved placement the frame is inset from the desktop: by 50 and 25 on 1920 by 1080,
    // and by 110 and 60 on 1000 by 700.
    EXPECT_EQ(UIWindowApp::initialRect(desktop), QRect(50, 25, 1820, 1030));
    EXPECT_EQ(UIWindowApp::initialRect(QRect(0, 0, 1000, 700)), QRect(110, 60, 780, 580));
    // 1600 x 1000 at a scale of 2, below a 24-pixel panel: the caption stays on the screen.
    EXPECT_EQ(UIWindowApp::initialRect(QRect(0, 12, 800, 488)), QRect(10, 12, 780, 488));

    writeRect(10, 20, 810, 620);
    EXPECT_EQ(UIWindowApp::initialRect(desktop), QRect(10, 20, 800, 600));
    writeRect(10, 20, 2000, 620); // beyond the right edge: moved and shrunk onto the screen
    // A right edge of 2000 on a 1920-wide desktop clamps the rectangle to x = 0 and width 1920,
    // keeping its y and height.
    EXPECT_EQ(UIWindowApp::initialRect(desktop), QRect(0, 20, 1920, 600));
    writeRect(-1, 20, 810, 620);
    // A left edge of -1 moves to 0 and keeps the width 810 - (-1) = 811.
    EXPECT_EQ(UIWindowApp::initialRect(desktop), QRect(0, 20, 811, 600));
    writeRect(300, 400, 1100, 1400); // saved on a larger screen
    EXPECT_EQ(UIWindowApp::initialRect(QRect(0, 0, 800, 500)), QRect(0, 0, 800, 500));
    writeRect(500, 20, 400, 620); // inverted
    // A right edge left of the left edge is rejected and the default rectangle is used.
    EXPECT_EQ(UIWindowApp::initialRect(desktop), QRect(50, 25, 1820, 1030));
    QFile::remove(platform::settingsFilePath());
}
