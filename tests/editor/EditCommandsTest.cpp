/*
 * Runs edit commands through the fixture's view and checks what they do to the document: paste
 * offsets, deleting around locked objects, hiding, locking and showing, stacking moves, grouping,
 * alignment, the availability table, dropping files and text, and saving and opening. Most tests
 * start from four() and use select() to set an exact selection. They then call run() with a
 * command id and compare order() or object properties against the pointers four() returned. Undo
 * is run after most commands to show that a single history step restores the document.
 */
#include "CanvasFixture.h"

#include "document/GroupObject.h"
#include "editor/EditCommands.h"

#include <QFile>

using namespace canvastest;

namespace {

class EditCommandsTest : public CanvasFixture {
protected:
    // Four pictures side by side; the pointers stay valid as the list is reordered.
    std::vector<LogoObject*> four()
    {
        std::vector<LogoObject*> objects;
        // Centres fall at x = 60, 150, 240 and 330, all at y = 200, so o[1] sits at (150, 200) as
        // the paste test expects.
        for (int i = 0; i < 4; ++i)
            objects.push_back(&add(pictureObject(Look::Solid, {60.0 + 90 * i, 200})));
        // Resetting the counters makes the names run from Image 1 to Image 4, so later pastes and
        // undo checks can predict each name.
        view.document().objects.name(0, 4, ObjectList::Counters::Reset);
        refresh();
        return objects;
    }
    // Lists raw pointers in list order, bottom first, so a whole stacking order can be compared
    // with one vector of the pointers from four().
    std::vector<LogoObject*> order()
    {
        std::vector<LogoObject*> list;
        for (const auto& object : objects())
            list.push_back(object.get());
        return list;
    }
    // Clears every selection first, so afterwards exactly the given objects are selected and an
    // empty list leaves none.
    void select(std::initializer_list<LogoObject*> objects)
    {
        view.document().objects.selectAll(false);
        for (LogoObject* object : objects)
            object->setSelected(true);
    }
    // The tests read a false result as the command having done nothing.
    bool run(int id) { return view.editCommand(id); }
    ObjectList& objects() { return view.document().objects; }
};

} // namespace

// Copying adds no history step; each paste lands 32 pixels right and down from the previous one:
// (182, 232), (214, 264), then (246, 296).
TEST_F(EditCommandsTest, EachPasteLandsAnother32PixelsOn)
{
    const auto o = four();
    select({o[1]});
    ASSERT_TRUE(run(command::kCopy));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(run(command::kPaste));
        // The pasted object is the last in the list, on top of the others.
        const LogoObject& pasted = *objects().at(objects().count() - 1);
        EXPECT_EQ(pasted.properties().centreX, 150.0f + 32 * i);
        EXPECT_EQ(pasted.properties().centreY, 200.0f + 32 * i);
        EXPECT_TRUE(pasted.isSelected());
        EXPECT_FALSE(o[1]->isSelected());
        // The name counter carries on after the four pictures, giving Image 5, 6 and 7.
        EXPECT_EQ(pasted.name(), QStringLiteral("Image %1").arg(4 + i));
    }
    // Three pastes make three steps.
    EXPECT_EQ(view.history().size(), 3);
    ASSERT_TRUE(run(command::kUndo));
    // Undo removes only the last paste: 4 + 3 - 1 = 6.
    EXPECT_EQ(objects().count(), 6);
}

TEST_F(EditCommandsTest, DeleteSkipsLockedObjectsAndOneUndoBringsEverythingBack)
{
    const auto o = four();
    o[2]->setLocked(true);
    select({o[2]});
    // A selection made only of locked objects deletes nothing and reports false.
    EXPECT_FALSE(run(command::kDelete));
    EXPECT_EQ(objects().count(), 4);
    select({o[0], o[1], o[2]});
    ASSERT_TRUE(run(command::kDelete));
    // o[2] is selected but locked, so it stays.
    EXPECT_EQ(order(), (std::vector<LogoObject*>{o[2], o[3]}));
    ASSERT_TRUE(run(command::kUndo));
    ASSERT_EQ(objects().count(), 4);
    // Both deleted pictures come back below the others, with their names, in their first places.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(objects().at(i)->name(), QStringLiteral("Image %1").arg(i + 1));
    // Deleting two objects is one step, and the failed delete earlier pushed none, so nothing is
    // left to undo.
    EXPECT_EQ(view.history().size(), 1);
    EXPECT_FALSE(view.history().canUndo());
}

TEST_F(EditCommandsTest, HideThenUndoShowsAndUnlocksWithNothingSelected)
{
    const auto o = four();
    select({o[0], o[3]});
    ASSERT_TRUE(run(command::kHide));
    // Hiding also locks the object and clears the selection.
    EXPECT_TRUE(o[0]->properties().hidden && o[0]->properties().locked);
    EXPECT_TRUE(objects().selected().empty());
    ASSERT_TRUE(run(command::kUndo));
    for (const auto& object : objects()) {
        EXPECT_FALSE(object->properties().hidden);
        EXPECT_FALSE(object->properties().locked);
        EXPECT_FALSE(object->isSelected());
    }
}

// Unlock all frees visible objects only; Show all both shows and unlocks, and neither changes the
// selection.
TEST_F(EditCommandsTest, UnlockAllLeavesHiddenObjectsLockedAndShowAllKeepsTheSelection)
{
    const auto o = four();
    select({o[0]});
    ASSERT_TRUE(run(command::kLock));
    select({o[1]});
    // Hiding o[1] locks it too, and that lock is the one that must survive Unlock all.
    ASSERT_TRUE(run(command::kHide));
    select({o[2]});
    ASSERT_TRUE(run(command::kUnlockAll));
    EXPECT_FALSE(o[0]->properties().locked);
    EXPECT_TRUE(o[1]->properties().locked);
    EXPECT_TRUE(o[2]->isSelected());
    ASSERT_TRUE(run(command::kShowAll));
    EXPECT_FALSE(o[1]->properties().hidden);
    EXPECT_FALSE(o[1]->properties().locked);
    EXPECT_TRUE(o[2]->isSelected());
    EXPECT_FALSE(o[1]->isSelected());
}

TEST_F(EditCommandsTest, BringForwardAndItsUndo)
{
    const auto o = four();
    select({o[1], o[2]});
    // The two selected objects move above o[3] as a block, keeping their order.
    ASSERT_TRUE(run(command::kBringForward));
    EXPECT_EQ(order(), (std::vector<LogoObject*>{o[0], o[3], o[1], o[2]}));
    ASSERT_TRUE(run(command::kUndo));
    EXPECT_EQ(order(), o);
    ASSERT_TRUE(run(command::kRedo));
    EXPECT_EQ(order(), (std::vector<LogoObject*>{o[0], o[3], o[1], o[2]}));
    select({o[0]});
    // o[0] is already at the bottom, so sending it backward reports false.
    ASSERT_TRUE(run(command::kSendBackward) == false);
}

TEST_F(EditCommandsTest, GroupTakesTheSelectedObjectsInOrderAndGoesOnTop)
{
    const auto o = four();
    select({o[0], o[2]});
    // The group replaces its members in the list and is appended at the top; children keep their
    // list order.
    ASSERT_TRUE(run(command::kGroup));
    ASSERT_EQ(objects().count(), 3);
    EXPECT_EQ(objects().at(0), o[1]);
    EXPECT_EQ(objects().at(1), o[3]);
    // The cast is checked by the kind on the next line.
    auto* group = static_cast<GroupObject*>(objects().at(2));
    ASSERT_EQ(group->kind(), ObjectKind::Group);
    EXPECT_EQ(group->children().at(0), o[0]);
    EXPECT_EQ(group->children().at(1), o[2]);
    EXPECT_TRUE(group->isSelected());
    EXPECT_EQ(group->name(), QStringLiteral("Group 1"));
    // The box of the two: 10..290 across, 150..250 down.
    EXPECT_NEAR(group->properties().centreX, 150.5f, 1.0f);
    EXPECT_NEAR(group->properties().centreY, 200.5f, 1.0f);
    ASSERT_TRUE(run(command::kUndo));
    EXPECT_EQ(objects().count(), 4);
}

TEST_F(EditCommandsTest, UngroupKeepsThePartsWhereTheMovedGroupShowsThem)
{
    const auto o = four();
    select({o[0], o[1]});
    ASSERT_TRUE(run(command::kGroup));
    // The group is the last entry after grouping.
    LogoObject& group = *objects().at(objects().count() - 1);
    refresh();
    const float groupX = group.properties().centreX;
    const float before = o[0]->properties().centreX - groupX;
    // Moving the group by (40, 10) after grouping must carry over into the parts when it is
    // ungrouped.
    group.setCentre(groupX + 40, group.properties().centreY + 10);
    ASSERT_TRUE(run(command::kUngroup));
    EXPECT_EQ(objects().count(), 4);
    // The freed parts go after o[2] and o[3], so index 2 holds the former o[0].
    const LogoObject& first = *objects().at(2);
    EXPECT_NEAR(first.properties().centreX - (groupX + 40), before, 1.0f);
    // The parts start at y = 200 and pick up the group's move of 10.
    EXPECT_NEAR(first.properties().centreY, 210.0f, 1.0f);
    EXPECT_TRUE(objects().selected().empty());
}

TEST_F(EditCommandsTest, AlignTopUsesTheCanvasEdgeWhateverTheScroll)
{
    const auto o = four();
    // At zoom 2 with a scroll of 150, an edge taken from the view would differ from the canvas
    // edge.
    view.setZoom(2.0f);
    view.send(kScrollVertical, 0, 150);
    ASSERT_EQ(view.view().scroll().y(), 150);
    select({o[1]});
    ASSERT_TRUE(run(command::kAlignTop));
    // The pictures are 100 high (150..250 in the group box), so a top at canvas 0 puts the centre
    // at 50.
    EXPECT_EQ(o[1]->properties().centreY, 50.0f);
    select({o[1], o[2]});
    o[2]->setCentre(o[2]->properties().centreX, 300);
    // Both objects are 100 high, so o[1]'s centre matches o[2]'s at 300.
    ASSERT_TRUE(run(command::kAlignBottom));
    EXPECT_EQ(o[1]->properties().centreY, 300.0f);
}

TEST_F(EditCommandsTest, TheAvailabilityTableFollowsTheDocument)
{
    const auto o = four();
    select({o[3]});
    // Each publish refreshes the table, and the entry after the last records whether it changed
    // since the publish before.
    view.publish();
    const AvailabilityTable& t = view.availabilityTable();
    EXPECT_EQ(t[0], 0);                    // nothing to undo
    EXPECT_EQ(t[2], 1);                    // cut
    EXPECT_EQ(t[6], 3);                    // select all
    EXPECT_EQ(t[17], 0);                   // already on top
    EXPECT_EQ(t[18], 1);                   // can go back
    EXPECT_EQ(t[23], 0);                   // at 1:1
    EXPECT_EQ(t[kAvailabilityEntries], 1); // changed since the last
    view.publish();
    // A second publish with nothing changed clears the flag.
    EXPECT_EQ(view.availabilityTable()[kAvailabilityEntries], 0);
    ASSERT_TRUE(run(command::kCopy));
    // After a copy, entry 4 becomes 1 and the changed flag is raised again without a publish.
    EXPECT_EQ(view.availabilityTable()[4], 1);
    EXPECT_EQ(view.availabilityTable()[kAvailabilityEntries], 1);
}

TEST_F(EditCommandsTest, APictureDropIsFittedToAThirdOfTheCanvasAndUndoRemovesIt)
{
    // A 1200-pixel square canvas; the wide picture is fitted to about a third of it.
    CanvasSetup setup = defaultCanvasSetup();
    setup.width = 1200;
    setup.height = 1200;
    setup.unit = std::int32_t(CanvasUnit::Pixels);
    view.newDocument(setup);
    const QString wide = testRoot() + QStringLiteral("/drop/wide.png");
    writeTestFile(wide, pngBytes(3000, 1000, Qt::blue));
    const QString small = testRoot() + QStringLiteral("/drop/small.png");
    writeTestFile(small, pngBytes(100, 100, Qt::blue));

    ASSERT_TRUE(view.createObject(NewObject::Picture, wide, QStringLiteral("Objects"), {},
                                  QPoint(300, 300)));
    const LogoObject& dropped = *objects().at(0);
    // 0.132 × 3000 gives 396 pixels across, and the same factor is used down.
    EXPECT_NEAR(dropped.properties().scaleX, 0.132f, 1e-6);
    EXPECT_EQ(dropped.properties().scaleX, dropped.properties().scaleY);
    EXPECT_TRUE(dropped.isSelected());
    ASSERT_TRUE(view.createObject(NewObject::Picture, small, {}, {}, QPoint(300, 300)));
    // A 100-pixel picture already fits, so it keeps a scale of 1.
    EXPECT_EQ(objects().at(1)->properties().scaleX, 1.0f);
    EXPECT_FALSE(objects().at(0)->isSelected());
    // Undo removes only the second drop.
    ASSERT_TRUE(run(command::kUndo));
    EXPECT_EQ(objects().count(), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(EditCommandsTest, ANonPictureLeavesNothingBehindAndSaysSoOnce)
{
    // A file named as a PNG that holds text.
    const QString text = testRoot() + QStringLiteral("/drop/notes.png");
    writeTestFile(text, QByteArrayLiteral("not a picture at all"));
    EXPECT_FALSE(view.createObject(NewObject::Picture, text, {}, {}));
    EXPECT_EQ(objects().count(), 0);
    EXPECT_EQ(view.history().size(), 0);
    // The reason follows the general message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The file cannot be loaded.\n")));
    // "The file cannot be loaded.\n" is 27 characters, so any longer message has a reason after
    // the newline.
    EXPECT_GT(messages[0].size(), 27);
}

TEST_F(EditCommandsTest, ANewTextWiderThanTheCanvasFitsItsWidth)
{
    ASSERT_TRUE(view.createObject(NewObject::SimpleText, {}, {},
                                  QStringLiteral("A rather long line of words on a small canvas"),
                                  QPoint(200, 200)));
    const auto& text = static_cast<const VectorObject&>(*objects().at(0));
    // The text's width is set to 97 % of the 400-pixel canvas width these values imply.
    EXPECT_NEAR(text.data().warp.p(0), 400 * 0.97f, 1e-3);
    EXPECT_LT(text.data().warp.p(1), 40.0f); // no longer a tenth of the canvas high
    EXPECT_NEAR(text.cache().contentRect.width(), 400 * 0.97, 2.0);
    EXPECT_EQ(text.name(), QStringLiteral("Simple text 1"));
    // Kept on the canvas.
    EXPECT_GE(text.properties().centreX - text.cache().contentRect.width() / 2, -0.5);
}

TEST_F(EditCommandsTest, SaveEmptiesTheHistoryAndOpenOfABadFileLeavesTheDocumentAsItWas)
{
    const auto o = four();
    select({o[0]});
    // A nudge marks the document modified and adds a step that the save must drop.
    view.nudge(command::kNudgeRight, false);
    EXPECT_TRUE(view.isModified());
    const QString path = testRoot() + QStringLiteral("/logo.qzl");
    ASSERT_TRUE(view.save(path, false));
    EXPECT_FALSE(view.isModified());
    EXPECT_FALSE(view.history().canUndo());

    const QString bad = testRoot() + QStringLiteral("/bad.qzl");
    writeTestFile(bad, QByteArrayLiteral("garbage"));
    const int width = view.document().canvas.settings.width;
    // A second nudge after the save gives the failed open a change and a step that it must keep.
    view.nudge(command::kNudgeRight, false);
    const float movedX = o[0]->properties().centreX;
    EXPECT_FALSE(view.open(bad));
    ASSERT_EQ(objects().count(), 4);
    EXPECT_EQ(objects().at(0)->properties().centreX, movedX);
    EXPECT_TRUE(view.isModified());
    EXPECT_TRUE(view.history().canUndo());
    EXPECT_FALSE(view.loading());
    EXPECT_EQ(view.document().canvas.settings.width, width);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The file cannot be loaded.\n")));

    // The saved file holds the state after the first nudge, with the original names.
    ASSERT_TRUE(view.open(path));
    EXPECT_EQ(objects().count(), 4);
    EXPECT_EQ(objects().at(0)->name(), QStringLiteral("Image 1"));
}
