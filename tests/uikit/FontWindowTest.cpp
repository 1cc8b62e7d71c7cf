/*
 * Tests the font chooser in two ways. Its helpers (findFont, fontList, keepOnDesktop) are tested
 * directly, and its window is tested through the FontWindowTest fixture. Each window test calls
 * choose, which queues a zero-delay callback and then calls chooseFont. The callback runs while
 * chooseFont waits: it gets the open window from UIFontWindow::running, drives its controls with
 * the press, release and click helpers, and closes it, after which chooseFont's result is checked.
 * SetUp first writes fixed PreviewSize and ShowSelectedText settings so that every test starts
 * from known row heights and sample box state.
 */
#include "ControlHelpers.h"

#include <platform/Settings.h>
#include <uikit/UIEdit.h>
#include <uikit/UIFontWindow.h>
#include <uikit/UIFonts.h>
#include <uikit/UIWindowButton.h>
#include <uikit/UIWindowScaleBar.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

using namespace ui;
using namespace uitest;

namespace {

// Builds descriptions that carry only a face name, kept in the order given, so findFont can be
// tested against a list whose contents and order the test controls.
std::vector<UIFontDescription> faces(std::initializer_list<const char*> names)
{
    std::vector<UIFontDescription> list;
    for (const char* name : names) {
        UIFontDescription font;
        font.faceName = QLatin1String(name);
        list.push_back(font);
    }
    return list;
}

// Reads an integer from the font popup section and gives -1 when the read reports failure, so a
// missing key can be told apart from a stored value.
int setting(const char* key)
{
    int value = -1;
    return platform::readSettingInt(platform::kFontPopupSection, QLatin1String(key), value) ? value
                                                                                            : -1;
}

// Presses and then releases at (3, 3), a point inside even a small control, so the pair acts as
// one click on that control.
void click(UIWindow& control)
{
    press(&control, {3, 3});
    release(&control, {3, 3});
}

class FontWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, 400, 300);
        host.showWindow();
        processPosted();
        // Tests below index fontList()[1] and need a second row to move to, so with fewer than two
        // faces they are skipped rather than failed.
        if (fontList().size() < 2)
            GTEST_SKIP() << "fewer than two scalable faces are installed";
        // Known starting settings: preview size 36 gives the 46-pixel rows the preview test
        // expects, and ShowSelectedText 0 keeps the sample box off unless a test turns it on.
        platform::writeSettingInt(platform::kFontPopupSection, QStringLiteral("PreviewSize"), 36);
        platform::writeSettingInt(platform::kFontPopupSection, QStringLiteral("ShowSelectedText"),
                                  0);
    }
    void TearDown() override { host.destroyWindow(); }

    // Runs the chooser with `whileOpen` called on its window once it shows.
    std::optional<UIFontDescription> choose(const UIFontDescription* current, const QString* sample,
                                            std::function<void(UIFontWindow&)> whileOpen)
    {
        // A zero-delay timer fires only from the event loop, which runs while chooseFont below is
        // waiting, so whileOpen sees the window already shown; ASSERT_NE inside the lambda leaves
        // only the lambda, not the test.
        QTimer::singleShot(0, [whileOpen] {
            UIFontWindow* window = UIFontWindow::running();
            ASSERT_NE(window, nullptr);
            whileOpen(*window);
        });
        // The tests expect an empty result when the window closes by cancel, Escape, a press
        // outside it or a font-list refresh.
        return chooseFont(&host, QRect(20, 20, 500, 400), current, sample);
    }

    Host host;
};

} // namespace

TEST(FontList, FindGivesTheFirstFaceNotLessThanTheName)
{
    // The names are in case-insensitive order, the order fontList keeps its faces in.
    const auto list = faces({"Alef", "Arial", "arimo", "Courier New", "DejaVu Sans"});
    // Matching ignores case and compares whole names: "arian" sorts after "Arial" (l before n), so
    // it lands on "arimo" at 2; "b" lands on "Courier New" at 3; the empty name matches the first
    // face; a name after every face gives -1.
    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"ar", 1}, {"AR", 1}, {"arial", 1}, {"arian", 2}, {"b", 3}, {"", 0}, {"zzz", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findFont(list, QLatin1String(c.name)), c.expected);
    }
    // An empty list has no face to give, so any name gives -1.
    EXPECT_EQ(findFont({}, QStringLiteral("a")), -1);
}

TEST(FontList, HoldsOnlyFacesTheRecordCanNameInOrder)
{
    const auto& list = fontList();
    for (size_t i = 0; i < list.size(); ++i) {
        // Each name must stay strictly below kFaceNameChars to fit the record, and neighbours must
        // never be out of case-insensitive order.
        EXPECT_LT(list[i].faceName.size(), kFaceNameChars);
        if (i > 0) {
            EXPECT_LE(list[i - 1].faceName.compare(list[i].faceName, Qt::CaseInsensitive), 0);
        }
    }
}

TEST(FontList, PopupRectangleIsKeptOnTheDesktop)
{
    const QRect desktop(0, 0, 800, 600);
    // A rectangle past an edge is moved back with its size unchanged: x 750 plus width 100 ends at
    // 850, past 800, so x becomes 700; y 580 plus 50 ends at 630, past 600, so y becomes 550; a
    // negative x or y becomes 0.
    const struct {
        QRect given, expected;
    } cases[] = {
        {{10, 10, 100, 50}, {10, 10, 100, 50}},   {{-20, 10, 100, 50}, {0, 10, 100, 50}},
        {{750, 10, 100, 50}, {700, 10, 100, 50}}, {{10, 580, 100, 50}, {10, 550, 100, 50}},
        {{10, -5, 100, 50}, {10, 0, 100, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keepOnDesktop(c.given, desktop), c.expected);
}

TEST_F(FontWindowTest, TypingFindsTheFirstFaceAtOrAfterTheText)
{
    const auto& list = fontList();
    int expected = -1;
    // The expected row applies the chooser's rule by hand: the first face whose first 32
    // characters, lowered, are not less than the typed text.
    for (size_t i = 0; i < list.size() && expected < 0; ++i) {
        if (list[i].faceName.left(32).toLower() >= QStringLiteral("ar"))
            expected = int(i);
    }
    const auto chosen = choose(nullptr, nullptr, [&](UIFontWindow& window) {
        window.nameBox().setText(QStringLiteral("ar"));
        EXPECT_EQ(window.rows().selected(), expected);
        const int before = window.rows().selected();
        window.nameBox().setText(QStringLiteral("\xff\xff")); // after every face
        // Text that matches no face leaves the selection where it was instead of clearing it, and
        // emptying the box does the same.
        EXPECT_EQ(window.rows().selected(), before);
        window.nameBox().setText(QString());
        EXPECT_EQ(window.rows().selected(), before);
        click(window.cancelButton());
    });
    EXPECT_FALSE(chosen);
}

TEST_F(FontWindowTest, TheChosenFontKeepsTheCallersHeightAndBoldGives700)
{
    UIFontDescription current;
    // Height -57, weight 300 and underline 1 show which fields survive: the height is passed
    // through, weight 300 leaves Bold unchecked, and the underline comes back as 0.
    current.height = -57;
    current.weight = 300;
    current.underline = 1;
    current.faceName = fontList()[1].faceName;
    const auto chosen = choose(&current, nullptr, [&](UIFontWindow& window) {
        EXPECT_EQ(window.rows().selected(), 1);
        EXPECT_FALSE(window.boldBox().checked());
        UIWindowListBoxClient& rows = window.rows();
        // Row 0 is scrolled into view first so its item rectangle lies inside the visible list and
        // the press reaches it.
        window.fontListBox().scrollToItem(0);
        press(&rows, rows.itemRect(0).center());
        EXPECT_EQ(window.nameBox().text(), fontList()[0].faceName);
        click(window.boldBox());
        // Checking Bold also changes the font the rows are drawn in, seen here on row 0.
        EXPECT_EQ(window.rows().rowFont(0).weight(), QFont::Bold);
        click(window.okButton());
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->faceName, fontList()[0].faceName);
    EXPECT_EQ(chosen->height, -57);
    EXPECT_EQ(chosen->weight, 700);
    EXPECT_EQ(chosen->underline, 0);
}

TEST_F(FontWindowTest, WithoutACurrentFontItStartsAtArialHeight30)
{
    const auto chosen = choose(nullptr, nullptr, [&](UIFontWindow& window) {
        EXPECT_EQ(window.state().result.faceName, QStringLiteral("Arial"));
        EXPECT_EQ(window.nameBox().text(), QStringLiteral("Arial"));
        // OK without a selected row keeps the window open, so a row is selected when the installed
        // faces left none selected.
        if (window.rows().selected() < 0)
            window.rows().setSelected(0);
        click(window.italicBox());
        click(window.okButton());
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->height, 30);
    EXPECT_EQ(chosen->italic, 1);
    EXPECT_EQ(chosen->weight, 400);
}

TEST_F(FontWindowTest, AFaceNotListedStartsAtTheFaceDrawnForIt)
{
    // "Arial" is drawn with its installed twin where it is not installed itself.
    const QString drawn = matchedFontFamily(QStringLiteral("Arial"));
    // Only an exact match counts, because findFont on a missing name gives the next face after it
    // instead.
    const int twin = findFont(drawn);
    if (twin < 0 || fontList()[size_t(twin)].faceName != drawn)
        GTEST_SKIP() << "the face drawn for Arial is not in the list";
    choose(nullptr, nullptr, [&](UIFontWindow& window) {
        EXPECT_EQ(window.rows().selected(), twin);
        EXPECT_EQ(window.nameBox().text(), QStringLiteral("Arial"));
        click(window.cancelButton());
    });
}

TEST_F(FontWindowTest, OkWithoutARowKeepsTheWindowOpen)
{
    const auto chosen = choose(nullptr, nullptr, [&](UIFontWindow& window) {
        // With no row selected, OK is refused and the window stays the running one; Escape then
        // closes it with no result.
        window.rows().setSelected(-1);
        click(window.okButton());
        EXPECT_EQ(UIFontWindow::running(), &window);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
    });
    EXPECT_FALSE(chosen);
}

TEST_F(FontWindowTest, ClosingTheChooserGivesTheKeysBackWhereTheyWere)
{
    QLineEdit field(&host);
    field.show();
    // The line edit must hold the focus before the chooser opens, so the check after it closes
    // shows the focus was given back, not merely left alone.
    QApplication::setActiveWindow(&host);
    field.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    choose(nullptr, nullptr, [](UIFontWindow& window) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
    });
    // The focus change may arrive as a posted event, so posted events run before the check.
    processPosted();
    EXPECT_EQ(QApplication::focusWidget(), &field);
}

TEST_F(FontWindowTest, WithoutSampleTextTheSampleBoxIsOffAndTheSettingKept)
{
    // The stored setting is 1 here, yet with no sample text the box must stay off and the setting
    // must be kept as it was.
    platform::writeSettingInt(platform::kFontPopupSection, QStringLiteral("ShowSelectedText"), 1);
    const auto chosen = choose(nullptr, nullptr, [&](UIFontWindow& window) {
        EXPECT_FALSE(window.showSampleBox().isEnabled());
        EXPECT_FALSE(window.showSampleBox().checked());
        EXPECT_EQ(window.rows().rowText(0), fontList()[0].faceName);
        press(&host, {5, 5}); // a press outside cancels
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(setting("ShowSelectedText"), 1);

    const QString sample = QStringLiteral("Logo");
    // With sample text the box follows the stored 1 and the rows show the sample; unchecking the
    // box is then written back as 0.
    choose(nullptr, &sample, [&](UIFontWindow& window) {
        EXPECT_TRUE(window.showSampleBox().isEnabled());
        EXPECT_TRUE(window.showSampleBox().checked());
        EXPECT_EQ(window.rows().rowText(0), sample);
        click(window.showSampleBox());
        EXPECT_EQ(window.rows().rowText(0), fontList()[0].faceName);
        click(window.cancelButton());
    });
    EXPECT_EQ(setting("ShowSelectedText"), 0);
}

TEST_F(FontWindowTest, PreviewSizeSetsTheRowHeightAndIsStored)
{
    choose(nullptr, nullptr, [&](UIFontWindow& window) {
        // Rows are 10 pixels taller than the preview size: 36 gives 46 and 100 gives 110.
        EXPECT_EQ(window.rows().rowHeight(), 46);
        EXPECT_EQ(window.previewBar().value(), 36);
        UIWindowScaleBar& bar = window.previewBar();
        press(&bar, {bar.width() - 2, bar.height() / 2}); // the track's far end: 100
        release(&bar, {bar.width() - 2, bar.height() / 2});
        EXPECT_EQ(window.rows().rowHeight(), 110);
        click(window.cancelButton());
    });
    EXPECT_EQ(setting("PreviewSize"), 100);
    // A stored size outside the range comes back inside it.
    platform::writeSettingInt(platform::kFontPopupSection, QStringLiteral("PreviewSize"), 5000);
    choose(nullptr, nullptr, [&](UIFontWindow& window) {
        // 5000 is read back as the top of the range, 100, so rows are again 110 pixels.
        EXPECT_EQ(window.rows().rowHeight(), 110);
        click(window.cancelButton());
    });
}

TEST_F(FontWindowTest, ASecondChooserWhileOneRunsGetsNone)
{
    bool refused = false;
    choose(nullptr, nullptr, [&](UIFontWindow& window) {
        // The nested call returns at once with no result while the first chooser is running.
        refused = !chooseFont(&host, QRect(0, 0, 300, 300), nullptr, nullptr);
        click(window.cancelButton());
    });
    EXPECT_TRUE(refused);
    // Cancelling clears the running window, so a later chooser can open.
    EXPECT_EQ(UIFontWindow::running(), nullptr);
}

TEST_F(FontWindowTest, AFontChangeEndsTheOpenWindowAndRebuildsTheList)
{
    const auto chosen = choose(nullptr, nullptr, [&](UIFontWindow& window) {
        window.rows().setSelected(0);
        refreshFontList();                      // as the frame does on a font change
        EXPECT_EQ(window.rows().selected(), 0); // the window ends; it is not changed meanwhile
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(UIFontWindow::running(), nullptr);
    // After the refresh, the cached list equals a fresh enumeration.
    EXPECT_EQ(fontList(), enumerateFonts());
}
