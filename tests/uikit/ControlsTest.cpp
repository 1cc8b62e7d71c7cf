/*
 * Tests each uikit control as a child of a visible host window, driving it with the synchronous
 * input helpers and checking the WM_COMMAND notes the host records. place creates, positions and
 * settles a control, then clears the host so that notes start empty. tick stands in for elapsed
 * timers. Drop-down tests queue a zero-delay timer that acts inside the list's loop before
 * dropDown returns. The controls covered are scale bars, buttons, repeat arrows, combo placement
 * and lists, edits, list boxes, wheel scrolling, scroll shells and bars, side bars, tool bars,
 * panel numbering and statics.
 */
#include "ControlHelpers.h"

#include <uikit/UIComboBox.h>
#include <uikit/UIEdit.h>
#include <uikit/UIStatic.h>
#include <uikit/UIWindowButton.h>
#include <uikit/UIWindowScaleBar.h>
#include <uikit/UIWindowScrollBar.h>
#include <uikit/UIWindowSideBar.h>
#include <uikit/UIWindowToolBar.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

using namespace ui;
using namespace uitest;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.create(nullptr, QStringLiteral("host"), WS_OVERLAPPEDWINDOW));
        host.moveWindow(0, 0, 400, 300);
        host.showWindow();
        processPosted();
    }
    void TearDown() override { host.destroyWindow(); }
    // Creates a control as a child of the host at the given place.
    void place(UIWindow& control, QRect where)
    {
        ASSERT_TRUE(control.create(&host, QString()));
        control.moveWindow(where.x(), where.y(), where.width(), where.height());
        processPosted();
        // Creating and moving the control may notify the host; clearing here lets each test's
        // expectations start from no notes.
        host.clear();
    }

    Host host;
};

} // namespace

// Width 112, thumb 12: 100 pixels of travel for the range 0..100, one value per pixel.
TEST_F(ControlsTest, ScaleBarThumbDragReportsStartOnceThenEachChangeAndNothingOnRelease)
{
    // Id 7, range 0..100; at value 20 the thumb's left edge is at 20, since each pixel of travel
    // is one value.
    UIWindowScaleBar bar(7, 0, 100);
    place(bar, {10, 10, 112, 20});
    bar.setValue(20);
    ASSERT_EQ(bar.thumbLeft(), 20);

    press(&bar, {25, 10}); // on the thumb, 5 pixels in
    EXPECT_TRUE(host.notes().empty());
    EXPECT_EQ(bar.look(), 2);
    move(&bar, {25, 12}); // no horizontal movement
    EXPECT_TRUE(host.notes().empty());
    // The drag keeps the 5-pixel grab offset, so the cursor at 30 puts the thumb at 25, value 25.
    // 30 again sends nothing, 33 gives 28 and 500 is clamped to 100. Code 3 with the old value 20
    // comes only before the first real change, and each change sends code 1.
    move(&bar, {30, 10});
    move(&bar, {30, 4}); // same position again
    move(&bar, {33, 10});
    move(&bar, {500, 10}); // clamped at the right end
    release(&bar, {500, 10});
    EXPECT_EQ(host.notes(), (std::vector<Note>{{7, 3, 20}, {7, 1, 25}, {7, 1, 28}, {7, 1, 100}}));
    EXPECT_EQ(bar.look(), 0);
    EXPECT_FALSE(bar.dragging());
}

TEST_F(ControlsTest, ScaleBarPressWithoutMovingSendsNothing)
{
    // Range -50..50 at value 0. A press and release on the thumb with no move between them reports
    // neither a start nor a change.
    UIWindowScaleBar bar(7, -50, 50);
    place(bar, {10, 10, 112, 20});
    bar.setValue(0);
    press(&bar, {bar.thumbLeft() + 2, 10});
    release(&bar, {bar.thumbLeft() + 2, 10});
    EXPECT_TRUE(host.notes().empty());
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(ControlsTest, ScaleBarTrackClickSendsStartAndValueAtOnce)
{
    UIWindowScaleBar bar(9, -180, 180);
    place(bar, {0, 0, 192, 20}); // 180 pixels of travel, 2 values per pixel
    bar.setValue(-180);
    press(&bar, {96, 10}); // thumb centred under the cursor: left 90
    // A thumb left of 90 at 2 values per pixel from -180 gives 0. A track press sends the start
    // note with the old value and the new value at once, and the release adds nothing.
    EXPECT_EQ(host.notes(), (std::vector<Note>{{9, 3, -180}, {9, 1, 0}}));
    release(&bar, {96, 10});
    EXPECT_EQ(host.notes().size(), 2u);

    // With press-anywhere off, a press on the track away from the thumb, now at left 90, is
    // ignored and starts no drag.
    bar.setPressAnywhere(false);
    host.clear();
    press(&bar, {5, 10});
    EXPECT_TRUE(host.notes().empty());
    EXPECT_FALSE(bar.dragging());
}

TEST_F(ControlsTest, ScaleBarAsWideAsItsThumbKeepsTheThumbLeft)
{
    UIWindowScaleBar bar(1, 0, 10);
    place(bar, {0, 0, metric::scaleThumbWidth, 20});
    // With no travel, the thumb stays at 0 for any value, and the value is still clamped to 0..10.
    bar.setValue(7);
    EXPECT_EQ(bar.thumbLeft(), 0);
    EXPECT_EQ(bar.positionForThumb(0), 0);
    bar.setValue(99);
    EXPECT_EQ(bar.value(), 10);
    bar.setValue(-5);
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(ControlsTest, ScaleBarPlusAppliesATypedValueClampedAfterOneSecond)
{
    // The plus control combines a bar and a text box. setValue writes the text but does not arm
    // the one-second apply timer that typing arms.
    UIWindowScaleBarPlus plus(4, -180, 180);
    place(plus, {0, 0, 200, 24});
    plus.setValue(30);
    EXPECT_EQ(plus.box().text(), QStringLiteral("30"));
    EXPECT_FALSE(plus.hasTimer(UIWindowScaleBarPlus::kApplyTimer)); // own updates start nothing
    host.clear();

    QLineEdit& typing = plus.box().field().lineEdit();
    // Selecting all first makes the three keys replace 30 with 500, which is out of range.
    typing.selectAll();
    for (const char* key : {"5", "0", "0"}) {
        QKeyEvent typed(QEvent::KeyPress, key[0] == '5' ? Qt::Key_5 : Qt::Key_0, Qt::NoModifier,
                        QLatin1String(key));
        QApplication::sendEvent(&typing, &typed);
    }
    ASSERT_EQ(plus.box().text(), QStringLiteral("500"));
    EXPECT_EQ(plus.timerPeriod(UIWindowScaleBarPlus::kApplyTimer), 1000);
    EXPECT_TRUE(host.notes().empty());
    // The tick applies the typed value: 500 is clamped to 180 and reported as a start with the old
    // 30, then a change to 180. The value is written back into the box and the timer is gone.
    tick(plus, UIWindowScaleBarPlus::kApplyTimer);
    EXPECT_EQ(host.notes(), (std::vector<Note>{{4, 3, 30}, {4, 1, 180}}));
    EXPECT_EQ(plus.value(), 180);
    EXPECT_EQ(plus.box().text(), QStringLiteral("180"));
    EXPECT_FALSE(plus.hasTimer(UIWindowScaleBarPlus::kApplyTimer));

    // The same value again sends nothing; the bar's own drags are passed on.
    host.clear();
    // Text equal to the current value applies nothing on the tick.
    plus.box().setText(QStringLiteral("180"));
    tick(plus, UIWindowScaleBarPlus::kApplyTimer);
    EXPECT_TRUE(host.notes().empty());
    UIWindowScaleBar& bar = plus.bar();
    // A drag on the inner bar is passed on under the plus control's id 4 as a start with 180 and
    // then one change, and the box follows the new value.
    press(&bar, {bar.thumbLeft() + 1, 5});
    move(&bar, {bar.thumbLeft() - 20, 5});
    release(&bar, {0, 5});
    ASSERT_EQ(host.notes().size(), 2u);
    EXPECT_EQ(host.notes()[0], (Note{4, 3, 180}));
    EXPECT_EQ(plus.box().text(), QString::number(plus.value()));
}

TEST_F(ControlsTest, PushButtonSendsOnlyWhenReleasedInside)
{
    // A push button reports code 0 on a release inside it, even at a different point from the
    // press. Leaving shows PressedOutside, and a release there cancels.
    UIWindowButton button(12, {QStringLiteral("OK")});
    place(button, {0, 0, 80, 27});
    press(&button, {10, 10});
    EXPECT_EQ(button.look(), ButtonLook::Pressed);
    move(&button, {200, 10});
    EXPECT_EQ(button.look(), ButtonLook::PressedOutside);
    release(&button, {200, 10});
    EXPECT_TRUE(host.notes().empty());
    EXPECT_EQ(button.look(), ButtonLook::Normal);

    press(&button, {10, 10});
    release(&button, {20, 20});
    EXPECT_EQ(host.notes(), (std::vector<Note>{{12, 0, 0}}));
    button.disableWindow();
    EXPECT_EQ(button.look(), ButtonLook::Disabled);
    // A disabled button takes no clicks.
    host.clear();
    press(&button, {10, 10});
    release(&button, {10, 10});
    EXPECT_TRUE(host.notes().empty());
    EXPECT_EQ(button.look(), ButtonLook::Disabled);
}

TEST_F(ControlsTest, ToggleFlipsOnlyOnAReleaseInside)
{
    // A check box reports its new state as the value: 1 after the first full click and 0 after the
    // second. A release outside leaves it unchecked and sends nothing.
    UIWindowCheckBox box(5, {QStringLiteral("Snap")}, rgb(0, 0, 0), rgb(128, 128, 128));
    place(box, {0, 0, 100, 20});
    press(&box, {5, 5});
    release(&box, {300, 5});
    EXPECT_FALSE(box.checked());
    EXPECT_TRUE(host.notes().empty());
    press(&box, {5, 5});
    release(&box, {5, 5});
    press(&box, {5, 5});
    release(&box, {5, 5});
    EXPECT_EQ(host.notes(), (std::vector<Note>{{5, 0, 1}, {5, 0, 0}}));
}

TEST_F(ControlsTest, RepeatButtonSendsAfter50ThenPauses500ThenEvery50)
{
    UIWindowSpin spin(3, SpinOrientation::Vertical, 0, UIWindowSpin::arrowSlots("up"));
    place(spin, {0, 0, 18, 18});
    // The press arms a 50 ms timer. Each tick sends one step; the first tick re-arms for 500 and
    // later ticks keep 50, so four ticks send four notes.
    press(&spin, {5, 5});
    EXPECT_EQ(spin.timerPeriod(kRepeatTimer), 50);
    EXPECT_TRUE(host.notes().empty()); // nothing on the press itself
    std::vector<int> periods;
    for (int i = 0; i < 4; ++i) {
        tick(spin, kRepeatTimer);
        periods.push_back(spin.timerPeriod(kRepeatTimer));
    }
    EXPECT_EQ(periods, (std::vector<int>{500, 50, 50, 50}));
    EXPECT_EQ(host.notes().size(), 4u);

    move(&spin, {100, 5}); // outside: the ticks go on but send nothing
    tick(spin, kRepeatTimer);
    EXPECT_EQ(host.notes().size(), 4u);
    release(&spin, {100, 5});
    EXPECT_FALSE(spin.hasTimer(kRepeatTimer));
    EXPECT_EQ(host.notes().size(), 4u); // and a repeat button sends nothing on release

    // A click released before the first repeat still steps once.
    press(&spin, {5, 5});
    release(&spin, {5, 5});
    EXPECT_EQ(host.notes().size(), 5u);
}

TEST_F(ControlsTest, ComboListPlacementShrinksAndStaysOnTheDesktop)
{
    // Each case passes the combo rect, a requested width (0 keeps the combo's 120 here), a height,
    // flags, an item count and a 20-pixel row height. The list opens below the combo, starting on
    // its bottom row.
    const QRect desktop(0, 0, 800, 600);
    const QRect combo(100, 100, 120, 22); // bottom edge row 121
    struct Case {
        int width, height;
        std::uint32_t flags;
        int rows;
        QRect combo;
        QRect expected;
    };
    // Shrinking to 3 rows gives 3*20+10 = 70. The fifth case would run past the right and bottom
    // edges, so it moves left to 800-150 = 650 and opens above the combo at 500-200 = 400. The
    // last is pushed right to x 0 and keeps its top at 10+22-1 = 31.
    const Case cases[] = {
        {0, 200, 0, 3, combo, {100, 121, 120, 200}},
        {0, 200, kComboShrinkToRows, 3, combo, {100, 121, 120, 3 * 20 + 10}},
        {0, 95, kComboShrinkToRows | kComboWholeRows, 10, combo, {100, 121, 120, 82}},
        {0, 95, kComboShrinkToRows, 10, combo, {100, 121, 120, 95}},
        {150, 200, 0, 3, {700, 500, 120, 22}, {650, 400, 150, 200}},
        {0, 50, 0, 3, {-30, 10, 120, 22}, {0, 31, 120, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comboListRect(c.combo, c.width, c.height, c.flags, c.rows, 20, desktop),
                  c.expected);
}

TEST_F(ControlsTest, ComboClosedWithoutAChoiceSendsNothing)
{
    UIComboBox combo(21, 120);
    place(combo, {10, 10, 120, 22});
    for (const char* item : {"Arial", "Courier", "Times"})
        combo.items().addString(QLatin1String(item));
    // Courier is current; the list must open on it and hold the popup lock until it closes.
    combo.setCurrent(1);

    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(combo.listOpen());
        EXPECT_EQ(UIPopupLock::holder(), &combo);
        EXPECT_EQ(combo.items().selected(), 1);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&combo, &escape);
    });
    press(&combo, {5, 5});
    release(&combo, {5, 5}); // runs the list's loop until the Escape
    EXPECT_FALSE(combo.listOpen());
    EXPECT_EQ(UIPopupLock::holder(), nullptr);
    EXPECT_TRUE(host.notes().empty());

    // dropDown runs the list's loop and returns once it closes. A press outside closes it with no
    // choice, so current stays 1 and nothing is sent.
    QTimer::singleShot(0, [&] { press(&host, {390, 290}); }); // a click outside the list
    EXPECT_TRUE(combo.dropDown());
    EXPECT_TRUE(host.notes().empty());
    EXPECT_EQ(combo.current(), 1);
}

TEST_F(ControlsTest, ComboChoiceSendsTheItemAndASecondPopupIsRefused)
{
    UIComboBox combo(21, 120);
    UIComboBox other(22, 120);
    place(combo, {10, 10, 120, 22});
    place(other, {10, 40, 120, 22});
    for (const char* item : {"Arial", "Courier", "Times"})
        combo.items().addString(QLatin1String(item));

    bool refused = false;
    // Inside the first list's loop, the other combo is refused while the lock is held, and a
    // message posted to the host is still dispatched. The press on row 2 is queued on a further
    // zero-delay timer.
    QTimer::singleShot(0, [&] {
        refused = !other.dropDown();
        // Messages keep arriving while the loop runs: a posted one is delivered.
        host.post(WM_USER + 2);
        QTimer::singleShot(0, [&] {
            UIWindowListBoxClient& rows = combo.items();
            press(&rows, rows.itemRect(2).center());
        });
    });
    EXPECT_TRUE(combo.dropDown());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("user2")));
    EXPECT_EQ(host.notes(), (std::vector<Note>{{21, 0, 2}}));
    EXPECT_EQ(combo.current(), 2);
}

TEST_F(ControlsTest, ComboListFollowsTheArrowKeysAndEnterChooses)
{
    UIComboBox combo(21, 120);
    place(combo, {10, 10, 120, 22});
    for (const char* item : {"Arial", "Courier", "Times"})
        combo.items().addString(QLatin1String(item));
    combo.setCurrent(0);
    QTimer::singleShot(0, [&] {
        // From Arial, three Downs stop at Times, Up moves to Courier, and Return chooses it,
        // sending index 1.
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&combo, &event);
        }
    });
    EXPECT_TRUE(combo.dropDown());
    EXPECT_EQ(host.notes(), (std::vector<Note>{{21, 0, 1}})); // stopped at the last, one up
    EXPECT_EQ(combo.current(), 1);
}

TEST_F(ControlsTest, ComboListOpensOnTheCurrentChoiceFarDownTheList)
{
    UIComboBox combo(21, 120);
    place(combo, {10, 10, 120, 22});
    // 391 items from 10% to 400%. Index 90 is 100%, and its row must lie within the client's
    // visible height when the list opens.
    for (int i = 10; i <= 400; ++i)
        combo.items().addString(QStringLiteral("%1%").arg(i));
    combo.setCurrent(90); // 100 %
    bool shown = false;
    QTimer::singleShot(0, [&] {
        const UIWindowListBoxClient& rows = combo.list().client();
        const QRect row = rows.itemRect(90);
        shown = row.top() >= 0 && row.bottom() < rows.height();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&combo, &escape);
    });
    EXPECT_TRUE(combo.dropDown());
    EXPECT_TRUE(shown);
}

TEST_F(ControlsTest, ComboDestroyedWhileItsListIsOpenEndsTheLoop)
{
    auto combo = std::make_unique<UIComboBox>(21, 120);
    place(*combo, {10, 10, 120, 22});
    // Destroys and frees the combo from inside its own list loop. dropDown must still return true
    // and release the popup lock, and the unique_ptr is null afterwards.
    QTimer::singleShot(0, [&] {
        combo->destroyWindow();
        combo.reset();
    });
    UIComboBox* raw = combo.get();
    EXPECT_TRUE(raw->dropDown());
    EXPECT_EQ(combo, nullptr);
    EXPECT_EQ(UIPopupLock::holder(), nullptr);
    EXPECT_TRUE(host.notes().empty());
}

TEST_F(ControlsTest, EditPassesChangesOnWithTheFieldHandle)
{
    // The third argument, 5, is the length limit that setText enforces below.
    UIEdit edit(30, 0, 5);
    place(edit, {0, 0, 100, 22});
    edit.setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde")); // the length limit
    const auto field = std::int32_t(edit.field().handle());
    EXPECT_EQ(host.notes(), (std::vector<Note>{{30, 0x400, field}, {30, 0x300, field}}));
    // Appending past the limit leaves the text unchanged instead of adding part of the new text.
    edit.appendText(QStringLiteral("z"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde"));
    edit.setText(QStringLiteral("ab"));
    edit.appendText(QStringLiteral("c"));
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
}

TEST_F(ControlsTest, ListBoxSelectsReportsAndSorts)
{
    // The list owns the client after the move; rows stays a reference to it for the list's
    // lifetime.
    auto client = std::make_unique<UIWindowListBoxStringClient>(kListSorted);
    UIWindowListBoxStringClient& rows = *client;
    UIWindowListBox list(40, std::move(client));
    place(list, {0, 0, 150, 200});
    for (const char* item : {"pear", "Apple", "fig"})
        rows.addString(QLatin1String(item));
    // Sorted, the rows are Apple, fig, pear. string(2, 2) gives the first two characters of pear,
    // and an index past the end gives an empty string.
    EXPECT_EQ(rows.string(0), QStringLiteral("Apple"));
    EXPECT_EQ(rows.string(2, 2), QStringLiteral("pe"));
    EXPECT_EQ(rows.string(7), QString());

    press(&rows, rows.itemRect(1).center());
    EXPECT_EQ(host.notes(), (std::vector<Note>{{40, 0, 1}}));
    EXPECT_EQ(rows.selected(), 1);
    // The selection follows its item, fig, as rows are inserted before it or removed, so the
    // selected index changes.
    rows.addString(QStringLiteral("banana")); // sorted in before the selection
    EXPECT_EQ(rows.string(rows.selected()), QStringLiteral("fig"));
    EXPECT_TRUE(rows.removeString(0));
    EXPECT_EQ(rows.string(rows.selected()), QStringLiteral("fig"));
    EXPECT_FALSE(rows.removeString(9));

    // A separate notify window takes the reports instead of the parent.
    Host other;
    ASSERT_TRUE(other.create(nullptr, QStringLiteral("other"), WS_OVERLAPPEDWINDOW));
    // After setNotifyWindow the host receives nothing and other gets the note.
    list.setNotifyWindow(&other);
    host.clear();
    press(&rows, rows.itemRect(0).center());
    EXPECT_TRUE(host.notes().empty());
    EXPECT_EQ(other.notes(), (std::vector<Note>{{40, 0, 0}}));
    other.destroyWindow();
}

TEST_F(ControlsTest, TheWheelScrollsAListThatDoesNotFitAndPassesOnOneThatDoes)
{
    auto client = std::make_unique<UIWindowListBoxStringClient>(0);
    UIWindowListBoxStringClient& rows = *client;
    UIWindowListBox list(42, std::move(client));
    place(list, {0, 0, 150, 100});
    rows.addString(QStringLiteral("only"));
    // refreshRows is called after adding rows. With one row there is nothing to scroll, so the
    // wheel leaves the position at 0.
    list.refreshRows();
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(rows.mapToGlobal(QPoint(10, 10))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&rows, &event);
    };
    wheel(-120);
    EXPECT_EQ(list.scrollPosition().y(), 0);

    for (int i = 0; i < 60; ++i)
        rows.addString(QStringLiteral("row %1").arg(i));
    list.refreshRows();
    // One notch of 120 scrolls three wheel steps; two notches back stop at 0 rather than going
    // negative.
    wheel(-120);
    EXPECT_EQ(list.scrollPosition().y(), 3 * UIWindowScrollShell::kWheelStep);
    EXPECT_EQ(rows.scrollOffset().y(), list.scrollPosition().y());
    wheel(120);
    wheel(120);
    EXPECT_EQ(list.scrollPosition().y(), 0);
}

TEST_F(ControlsTest, ShiftWheelAndASidewaysWheelScrollAcross)
{
    UIWindowScrollShell shell(43);
    place(shell, {0, 0, 150, 100});
    shell.setExtent(QSize(600, 60));
    auto wheel = [&](QPoint angle, Qt::KeyboardModifiers keys) {
        QWheelEvent event(QPointF(10, 10), QPointF(shell.mapToGlobal(QPoint(10, 10))), QPoint(),
                          angle, Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&shell, &event);
    };
    // Shift turns a vertical notch into a horizontal scroll, and a sideways wheel scrolls across
    // directly. An extent 60 high fits the 100-high shell, so there is nothing to scroll down.
    const int notch = 3 * UIWindowScrollShell::kWheelStep;
    wheel({0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(shell.scrollPosition(), QPoint(notch, 0));
    wheel({-120, 0}, Qt::NoModifier);
    EXPECT_EQ(shell.scrollPosition(), QPoint(2 * notch, 0));
    wheel({120, 0}, Qt::NoModifier);
    EXPECT_EQ(shell.scrollPosition(), QPoint(notch, 0));
    wheel({0, -120}, Qt::NoModifier); // nothing to scroll downwards
    EXPECT_EQ(shell.scrollPosition(), QPoint(notch, 0));
}

namespace {

// A client whose drag hook takes presses on odd rows and double clicks everywhere.
class DragClient : public UIWindowListBoxGridClient {
public:
    DragClient() : UIWindowListBoxGridClient(QSize(40, 40)) {}
    std::vector<std::pair<DragHookEvent, int>> hooked;

protected:
    bool dragHook(DragHookEvent event, int index) override
    {
        hooked.emplace_back(event, index);
        // Returns true, taking over the event, for every double click and for presses on odd
        // indices.
        return event == DragHookEvent::DoubleClick || index % 2 == 1;
    }
};

} // namespace

TEST_F(ControlsTest, GridListLaysOutCellsAndHonoursTheDragHook)
{
    auto client = std::make_unique<DragClient>();
    DragClient& grid = *client;
    UIWindowListBox list(41, std::move(client));
    place(list, {0, 0, 130, 100});
    grid.setCount(10); // five rows of two: taller than the list, so the vertical bar shows
    EXPECT_EQ(grid.columns(), 2); // 130 - 18 = 112 wide: two whole cells
    // With 40-pixel cells in two columns, x 45 is column 1 and y 45 is row 1, so those points give
    // items 1 and 2. x 95 is past the second column and hits nothing.
    EXPECT_EQ(grid.itemAt({45, 5}), 1);
    EXPECT_EQ(grid.itemAt({5, 45}), 2);
    EXPECT_EQ(grid.itemAt({95, 5}), -1);

    press(&grid, {45, 5}); // item 1: the hook starts a drag, nothing selected
    press(&grid, {5, 45}); // item 2: selected and reported
    EXPECT_EQ(host.notes(), (std::vector<Note>{{41, 0, 2}}));
    // The double click on item 0 is the third hook call; the hook takes it, so no note is added.
    mouse(&grid, QEvent::MouseButtonDblClick, {5, 5});
    ASSERT_EQ(grid.hooked.size(), 3u);
    EXPECT_EQ(grid.hooked[2], std::make_pair(DragHookEvent::DoubleClick, 0));
    EXPECT_EQ(host.notes().size(), 1u);
}

TEST_F(ControlsTest, ScrollShellHidesTheBarsItDoesNotNeed)
{
    UIWindowScrollShell shell(50);
    place(shell, {0, 0, 200, 100});
    const QPoint hidden(-100, -100);
    // Bars that are not needed are placed at -100,-100 relative to the client origin.
    auto at = [&](UIWindow& bar) { return bar.geometry().topLeft() - shell.clientOrigin(); };

    shell.setExtent({150, 80});
    EXPECT_EQ(at(shell.verticalBar()), hidden);
    EXPECT_EQ(at(shell.horizontalBar()), hidden);
    // 150 by 80 fits in 200 by 100, so neither bar shows and the content fills the whole shell.
    EXPECT_EQ(shell.contentRect(), QRect(0, 0, 200, 100));

    shell.setExtent({150, 300});
    EXPECT_EQ(at(shell.verticalBar()), QPoint(200 - metric::verticalScrollBarWidth, 0));
    EXPECT_EQ(at(shell.horizontalBar()), hidden);

    // 190 wide fits 200 but not the 182 left beside the vertical bar.
    shell.setExtent({190, 300});
    EXPECT_NE(at(shell.horizontalBar()), hidden);
    // A horizontal bar alone can make the vertical one necessary.
    shell.setExtent({400, 90});
    EXPECT_NE(at(shell.verticalBar()), hidden);
}

TEST_F(ControlsTest, ScrollBarArrowsStepAndReportOnlyChanges)
{
    UIWindowScrollBar bar(60, Orientation::Vertical, 10);
    place(bar, {0, 0, 18, 200});
    // Total 100 and page 40 give positions 0..60; each arrow step is 10.
    bar.setRange(100, 40); // positions 0..60
    press(&bar.forwardArrow(), {5, 5});
    // The press sends nothing; the tick steps once to 10.
    tick(bar.forwardArrow(), kRepeatTimer);
    release(&bar.forwardArrow(), {5, 5});
    EXPECT_EQ(host.notes(), (std::vector<Note>{{60, 0, 10}}));
    bar.setPosition(55);
    host.clear();
    press(&bar.forwardArrow(), {5, 5});
    tick(bar.forwardArrow(), kRepeatTimer);
    tick(bar.forwardArrow(), kRepeatTimer);
    release(&bar.forwardArrow(), {5, 5});
    EXPECT_EQ(host.notes(), (std::vector<Note>{{60, 0, 60}})); // the second step changed nothing

    // Dragging the slider's thumb reports through the scroll bar.
    host.clear();
    UIWindowSlider& slider = bar.slider();
    bar.setPosition(0);
    // Moving the thumb by the slider's height minus the thumb length takes it to the far end,
    // position 60.
    const auto [start, length] = slider.thumb();
    EXPECT_GE(length, metric::scrollThumbMinimum);
    press(&slider, {5, start + 2});
    move(&slider, {5, start + 2 + (slider.height() - length)});
    release(&slider, {5, 0});
    EXPECT_EQ(host.notes(), (std::vector<Note>{{60, 0, 60}}));
}

TEST_F(ControlsTest, SideBarStacksHeadersAroundTheActivePage)
{
    UIWindowSideBar side(70);
    place(side, {0, 0, 150, 200});
    UIWindowSideBarClient a, b, c;
    // Pages are keyed 1 and 3, then key 2 is inserted before key 3, so the display order is a, b,
    // c.
    ASSERT_TRUE(side.addPage(1, QStringLiteral("Shapes"), &a));
    ASSERT_TRUE(side.addPage(3, QStringLiteral("Text"), &c));
    ASSERT_TRUE(side.addPage(2, QStringLiteral("Objects"), &b, 3)); // before key 3
    EXPECT_EQ(side.keyAt(1), 2);
    const int h = metric::sideBarHeaderHeight;
    // Headers up to the active one stack from the top, the page fills the space below them, and
    // later headers sit at the bottom. With a active, b's header is at 200-2h, c's at 200-h, and
    // the page is 200-3h tall.
    EXPECT_EQ(side.headerRect(0).top(), 0);
    EXPECT_EQ(side.headerRect(1).top(), 200 - 2 * h);
    EXPECT_EQ(side.headerRect(2).top(), 200 - h);
    EXPECT_EQ(side.pageRect(), QRect(0, h, 150, 200 - 3 * h));
    EXPECT_EQ(a.activeState(), 1);

    // A press and a release on the same header activate its page; released elsewhere, nothing.
    press(&side, side.headerRect(2).center());
    release(&side, side.headerRect(1).center());
    EXPECT_EQ(side.activeIndex(), 0);
    press(&side, side.headerRect(1).center());
    EXPECT_EQ(side.headerLook(1), 4);
    release(&side, side.headerRect(1).center());
    EXPECT_EQ(side.activeIndex(), 1);
    EXPECT_EQ(a.activeState(), 0);
    EXPECT_EQ(b.activeState(), 1);
    EXPECT_EQ(side.headerRect(1).top(), h);
    EXPECT_EQ(side.headerRect(2).top(), 200 - h);
    EXPECT_EQ(side.pageRect(), QRect(0, 2 * h, 150, 200 - 3 * h));
    EXPECT_EQ(b.geometry().topLeft() - side.clientOrigin(), QPoint(0, 2 * h));

    // Removing the active last page keeps the index in range and tells the new page.
    side.activatePage(2);
    ASSERT_TRUE(side.removePage(3));
    EXPECT_EQ(side.activeIndex(), 1);
    EXPECT_EQ(b.activeState(), 1);
    EXPECT_FALSE(side.removePage(3));
}

TEST_F(ControlsTest, ToolBarPostsTheCommandOfTheItemPressedAndReleased)
{
    UIWindowToolBar bar(80);
    place(bar, {0, 0, 300, 34});
    ASSERT_TRUE(bar.addItem(500, QStringLiteral("tb_copy.bmp")));
    ASSERT_TRUE(bar.addItem(502, QStringLiteral("NULL")));
    // insertItem places 501 before the item with command 502, making it index 1.
    ASSERT_TRUE(bar.insertItem(502, 501, QStringLiteral("tb_paste.bmp")));
    EXPECT_EQ(bar.items()[1].command, 501);
    const QPoint first = bar.itemRect(0).center();
    const QPoint second = bar.itemRect(1).center();

    // Only a press and release on the same item count. The command is posted, so it arrives only
    // after processPosted, carried in the note's code field.
    press(&bar, first);
    release(&bar, second); // released on another item
    press(&bar, second);
    release(&bar, second);
    EXPECT_TRUE(host.notes().empty()); // posted, not yet delivered
    processPosted();
    EXPECT_EQ(host.notes(), (std::vector<Note>{{80, 501, 0}}));

    // Three items exist, so this fills the bar up to kMaximumItems and one more is refused.
    for (int i = 3; i < UIWindowToolBar::kMaximumItems; ++i)
        ASSERT_TRUE(bar.addItem(600 + i, QStringLiteral("NULL")));
    EXPECT_FALSE(bar.addItem(999, QStringLiteral("NULL")));
}

TEST_F(ControlsTest, AToolBarItemLosesItsHoverLookOnceItsCommandTookThePointerAway)
{
    UIWindowToolBar bar(80);
    place(bar, {0, 0, 300, 34});
    ASSERT_TRUE(bar.addItem(500, QStringLiteral("tb_copy.bmp")));
    const QPoint item = bar.itemRect(0).center();
    // Moves the real cursor onto the item so that hover checks find it there.
    QCursor::setPos(bar.mapToGlobal(item));
    move(&bar, item);
    press(&bar, item);
    release(&bar, item);
    ASSERT_EQ(bar.hotItem(), 0);
    // The hover check runs again after the click, though no move follows it.
    EXPECT_TRUE(bar.hasTimer(kHoverTimer));
    tick(bar, kHoverTimer);
    EXPECT_EQ(bar.hotItem(), 0); // the pointer is still there

    // A modal dialog the command opened over the item has the pointer now.
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setGeometry(bar.geometry().translated(bar.mapToGlobal(QPoint())));
    dialog.show();
    // Once a modal widget is active, the next hover tick clears the hot item even though the
    // cursor never moved.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    tick(bar, kHoverTimer);
    EXPECT_EQ(bar.hotItem(), -1);
}

TEST_F(ControlsTest, PanelsTakeFreeNumbersAndGiveThemBack)
{
    // Counts are taken relative to base so that panels created elsewhere do not affect the check.
    const int base = UIWindowPanel::panelCount();
    auto first = std::make_unique<UIWindowPanel>();
    auto explicitOne = std::make_unique<UIWindowPanel>(first->controlId() + 1);
    UIWindowPanel next;
    EXPECT_EQ(next.controlId(), first->controlId() + 2); // skips the number taken explicitly
    UIWindowPanel duplicate(next.controlId());
    // A number already in use is not registered, so only first, explicitOne and next are counted.
    // Destroying explicitOne gives its number back and drops the count by one.
    EXPECT_FALSE(duplicate.registered());
    EXPECT_EQ(UIWindowPanel::panelCount(), base + 3);
    explicitOne.reset();
    EXPECT_EQ(UIWindowPanel::panelCount(), base + 2);
}

TEST_F(ControlsTest, StaticIsALabelOrASeparator)
{
    // The 1500-character label is cut to 1020 characters; the constructor without text makes a
    // separator.
    UIStatic label(90, QString(1500, u'x'), rgb(0, 0, 0), rgb(9, 9, 9));
    UIStatic line(91, rgb(1, 1, 1), rgb(2, 2, 2));
    EXPECT_EQ(label.text().size(), 1020);
    EXPECT_FALSE(label.isSeparator());
    EXPECT_TRUE(line.isSeparator());
}
