#include "document/ObjectList.h"
#include "document/GroupObject.h"
#include "document/VectorObject.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

VectorObject* createText(ObjectList& list, TextMode mode)
{
    // The creating command sets the mode before the name is given.
    auto text = std::make_unique<VectorObject>();
    text->data().textMode = std::int32_t(mode);
    auto* raw = text.get();
    list.append(std::move(text));
    list.name(list.count() - 1, list.count(), ObjectList::Counters::Keep);
    return raw;
}

QStringList names(const ObjectList& list)
{
    QStringList result;
    for (const auto& object : list)
        result << object->name();
    return result;
}

} // namespace

TEST(ObjectList, NamesByKindWithCountersPerList)
{
    ObjectList list;
    list.create(2);
    list.create(3);
    list.create(2);
    list.create(3);
    list.create(2);
    EXPECT_EQ(names(list), (QStringList{"Image 1", "Group 1", "Image 2", "Group 2", "Image 3"}));
    EXPECT_EQ(list.create(7), nullptr);
    EXPECT_EQ(list.create(0), nullptr);
    EXPECT_EQ(list.count(), 5);

    auto* shape = static_cast<VectorObject*>(list.create(1));
    EXPECT_EQ(shape->name(), QString()); // a text of mode 0 keeps its name
    shape->data().isShape = 1;
    list.name(5, 6, ObjectList::Counters::Keep);
    EXPECT_EQ(shape->name(), QStringLiteral("Shape 1"));

    const struct {
        TextMode mode;
        const char* name;
    } texts[] = {
        {TextMode::Simple, "Simple text 1"},     {TextMode::Projective, "Projective text 1"},
        {TextMode::Circular, "Circular text 1"}, {TextMode::Wavy, "Wavy text 1"},
        {TextMode::Concave, "Concave text 1"},   {TextMode::Simple, "Simple text 2"}};
    for (const auto& t : texts)
        EXPECT_EQ(createText(list, t.mode)->name(), QLatin1String(t.name));

    // The elliptical mode leaves the name empty and moves no counter.
    EXPECT_EQ(createText(list, TextMode::Elliptical)->name(), QString());
    EXPECT_EQ(createText(list, TextMode::Simple)->name(), QStringLiteral("Simple text 3"));

    // Renaming with reset counters numbers by stacking order.
    auto moved = list.remove(0);
    list.append(std::move(moved));
    list.name(0, list.count(), ObjectList::Counters::Reset);
    EXPECT_EQ(list.at(0)->name(), QStringLiteral("Group 1"));
    EXPECT_EQ(list.at(list.count() - 1)->name(), QStringLiteral("Image 3"));
}

TEST(ObjectList, EditingOperations)
{
    ObjectList list;
    LogoObject* a = list.create(2);
    LogoObject* b = list.create(3);
    EXPECT_EQ(list.firstSelected(), -1);
    b->setSelected(true);
    EXPECT_EQ(list.firstSelected(), 1);
    list.selectAll(true);
    EXPECT_EQ(list.selected().size(), 2u);
    list.selectAll(false);
    EXPECT_TRUE(list.selected().empty());

    EXPECT_FALSE(list.insert(5, std::make_unique<GroupObject>()));
    ASSERT_TRUE(list.insert(0, std::make_unique<VectorObject>()));
    list.renumber();
    EXPECT_EQ(a->listIndex(), 1);
    EXPECT_EQ(b->listIndex(), 2);

    auto old = list.replace(1, std::make_unique<GroupObject>());
    EXPECT_EQ(old.get(), a); // handed back, not destroyed
    EXPECT_EQ(list.indexOf(a), -1);
    auto removed = list.remove(2);
    EXPECT_EQ(removed.get(), b);
    EXPECT_EQ(list.remove(9), nullptr);

    list.at(0)->setSelected(true);
    ObjectList copies;
    ASSERT_TRUE(list.copySelected(copies));
    ASSERT_EQ(copies.count(), 1);
    EXPECT_EQ(copies.at(0)->kind(), ObjectKind::Vector);
    EXPECT_NE(copies.at(0), list.at(0));
    ASSERT_TRUE(list.copyAll(copies));
    EXPECT_EQ(copies.count(), 2);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}
