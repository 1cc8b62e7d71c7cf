/*
 * Checks that UndoHistory records three kinds of step (object positions with a group angle, one
 * changed object, a snapshot of the whole list) and swaps the document both ways through undo and
 * redo. Undo and redo get the list and the angle variable together, and the tests read the angle
 * back afterwards, so a step writes the angle as well as the objects. A new push cuts off whatever
 * could still be redone.
 */
#include "editor/undo/UndoHistory.h"

#include "document/ObjectList.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

// Centres (10, 20), (20, 40), (30, 60) and rotations 0, 1, 2, so each restored value can be told
// apart from the others.
ObjectList threeShapes()
{
    ObjectList list;
    for (int i = 0; i < 3; ++i) {
        LogoObject* object = list.create(1);
        object->setCentre(10.0f * (i + 1), 20.0f * (i + 1));
        object->setRotation(float(i));
    }
    return list;
}

} // namespace

TEST(UndoHistory, PositionsSwapBackAndForthWithTheGroupAngle)
{
    ObjectList list = threeShapes();
    float angle = 15.0f;
    UndoHistory history;
    ASSERT_TRUE(history.pushPositions(list, angle));
    list.at(1)->setCentre(99, 98);
    list.at(2)->setRotation(45);
    angle = 30.0f;

    // Object 1 goes back to (20, 40) and object 2 to rotation 2. Redo then restores the edits made
    // after the push, so undo must have kept them.
    ASSERT_TRUE(history.undo({list, angle}));
    EXPECT_EQ(list.at(1)->properties().centreX, 20.0f);
    EXPECT_EQ(list.at(1)->properties().centreY, 40.0f);
    EXPECT_EQ(list.at(2)->properties().rotation, 2.0f);
    EXPECT_EQ(angle, 15.0f);
    EXPECT_FALSE(history.canUndo());

    ASSERT_TRUE(history.redo({list, angle}));
    EXPECT_EQ(list.at(1)->properties().centreX, 99.0f);
    EXPECT_EQ(list.at(2)->properties().rotation, 45.0f);
    EXPECT_EQ(angle, 30.0f);
}

TEST(UndoHistory, AChangedObjectComesBackSelectedUnlessLocked)
{
    // The object is reselected after undo only when unlocked. Object 0, selected after the push,
    // is deselected in both runs.
    for (const bool locked : {false, true}) {
        ObjectList list = threeShapes();
        float angle = 0;
        UndoHistory history;
        ASSERT_TRUE(history.pushChangedObject(list, 1));
        list.at(1)->setScale(3.0f, 4.0f);
        list.at(1)->setLocked(locked);
        list.at(0)->setSelected(true);

        ASSERT_TRUE(history.undo({list, angle}));
        EXPECT_EQ(list.at(1)->properties().scaleX, 1.0f);
        EXPECT_FALSE(list.at(0)->isSelected());
        EXPECT_EQ(list.at(1)->isSelected(), !locked);
        ASSERT_TRUE(history.redo({list, angle}));
        EXPECT_EQ(list.at(1)->properties().scaleX, 3.0f);
    }
}

TEST(UndoHistory, AListSnapshotRestoresEveryObject)
{
    ObjectList list = threeShapes();
    float angle = 0;
    UndoHistory history;
    ASSERT_TRUE(history.pushListSnapshot(list));
    for (const auto& object : list)
        object->setScale(2.0f, 2.0f);
    list.remove(0);

    ASSERT_TRUE(history.undo({list, angle}));
    ASSERT_EQ(list.count(), 3);
    for (const auto& object : list)
        EXPECT_EQ(object->properties().scaleX, 1.0f);
    // Undo rebuilds the removed first object and renumbers the list, so the third object has index
    // 2 again.
    EXPECT_EQ(list.at(2)->listIndex(), 2);
    ASSERT_TRUE(history.redo({list, angle}));
    EXPECT_EQ(list.count(), 2);
}

TEST(UndoHistory, PushingAfterAnUndoDropsTheRedoBranch)
{
    ObjectList list = threeShapes();
    float angle = 0;
    UndoHistory history;
    ASSERT_TRUE(history.pushPositions(list, angle));
    ASSERT_TRUE(history.pushPositions(list, angle));
    ASSERT_TRUE(history.undo({list, angle}));
    EXPECT_TRUE(history.canRedo());
    ASSERT_TRUE(history.pushPositions(list, angle));
    EXPECT_FALSE(history.canRedo());
    // One undo, then a push, leaves the first step and the new one, with the position at the end.
    EXPECT_EQ(history.size(), 2);
    EXPECT_EQ(history.position(), 2);
    // Index 7 does not exist among three objects, so this push fails and adds nothing.
    EXPECT_FALSE(history.pushChangedObject(list, 7));
    EXPECT_EQ(history.size(), 2);
}
