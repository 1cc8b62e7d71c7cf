/*
 * An owning, ordered list of objects with selection helpers, index-checked insert, replace and
 * remove that hand ownership back, and deep copies made through each object's clone. Naming uses
 * eight per-list counters: one for shapes, one per text mode, one for images and one for groups.
 * Each counter rises once per object it names, so names are numbered in the order they were given
 * within their own sort.
 */
#include "ObjectList.h"

#include "GroupObject.h"
#include "ImageObject.h"
#include "VectorObject.h"

namespace {

// The order here must match kNameFormats, which counterFor's result indexes.
enum Counter { ShapeCounter, Simple, Projective, Circular, Wavy, Concave, ImageCounter, Group };

constexpr const char* kNameFormats[] = {
    "Shape %d",     "Simple text %d",  "Projective text %d", "Circular text %d",
    "Wavy text %d", "Concave text %d", "Image %d",           "Group %d",
};

// The counter an object is named by; -1 for texts of a mode that keeps its name.
int counterFor(const LogoObject& object)
{
    switch (object.kind()) {
    case ObjectKind::Vector: {
        const auto& vector = static_cast<const VectorObject&>(object);
        // Shapes share one counter whatever their text mode; only text objects are split by mode.
        if (vector.isShape())
            return ShapeCounter;
        switch (vector.textMode()) {
        case TextMode::Simple:
            return Simple;
        case TextMode::Projective:
            return Projective;
        case TextMode::Circular:
            return Circular;
        case TextMode::Wavy:
            return Wavy;
        case TextMode::Concave:
            return Concave;
        default:
            return -1;
        }
    }
    case ObjectKind::Image:
        return ImageCounter;
    case ObjectKind::Group:
        return Group;
    }
    // This is reached only for a stored kind value outside the three, and the name is then left
    // untouched.
    return -1;
}

} // namespace

LogoObject* ObjectList::at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_objects[std::size_t(index)].get();
}

int ObjectList::indexOf(const LogoObject* object) const
{
    for (int i = 0; i < count(); ++i)
        if (m_objects[std::size_t(i)].get() == object)
            return i;
    return -1;
}

int ObjectList::firstSelected() const
{
    for (int i = 0; i < count(); ++i)
        if (m_objects[std::size_t(i)]->isSelected())
            return i;
    return -1;
}

std::vector<LogoObject*> ObjectList::selected() const
{
    std::vector<LogoObject*> result;
    for (const auto& object : m_objects)
        if (object->isSelected())
            result.push_back(object.get());
    return result;
}

void ObjectList::selectAll(bool selected)
{
    for (auto& object : m_objects)
        object->setSelected(selected);
}

void ObjectList::renumber()
{
    for (int i = 0; i < count(); ++i)
        m_objects[std::size_t(i)]->setListIndex(i);
}

LogoObject* ObjectList::create(std::int32_t kind)
{
    std::unique_ptr<LogoObject> object;
    switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::Vector:
        object = std::make_unique<VectorObject>();
        break;
    case ObjectKind::Image:
        object = std::make_unique<ImageObject>();
        break;
    case ObjectKind::Group:
        object = std::make_unique<GroupObject>();
        break;
    default:
        return nullptr;
    }
    m_objects.push_back(std::move(object));
    // Only the new last object is named, and the counters continue. For example, after two images
    // named by this list, the next is named Image 3.
    name(count() - 1, count(), Counters::Keep);
    return m_objects.back().get();
}

void ObjectList::append(std::unique_ptr<LogoObject> object)
{
    // Unlike create, append leaves the object's name as it is.
    m_objects.push_back(std::move(object));
}

bool ObjectList::insert(int index, std::unique_ptr<LogoObject> object)
{
    // count itself is a valid index, which puts the object at the top; a null object is refused.
    if (index < 0 || index > count() || !object)
        return false;
    m_objects.insert(m_objects.begin() + index, std::move(object));
    return true;
}

std::unique_ptr<LogoObject> ObjectList::replace(int index, std::unique_ptr<LogoObject> object)
{
    if (index < 0 || index >= count() || !object)
        return nullptr;
    // The swap leaves the old object in the parameter, which is then returned to the caller.
    std::swap(m_objects[std::size_t(index)], object);
    return object;
}

std::unique_ptr<LogoObject> ObjectList::remove(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // The object is moved out before erasing, so erase drops an empty pointer and the object
    // survives for the caller.
    auto object = std::move(m_objects[std::size_t(index)]);
    m_objects.erase(m_objects.begin() + index);
    return object;
}

bool ObjectList::copyAll(ObjectList& target) const
{
    // target is cleared first, so after a failed clone it holds only the copies made before the
    // failure.
    target.clear();
    for (const auto& object : m_objects) {
        auto copy = object->clone();
        if (!copy)
            return false;
        target.append(std::move(copy));
    }
    return true;
}

bool ObjectList::copySelected(ObjectList& target) const
{
    target.clear();
    for (const auto& object : m_objects) {
        if (!object->isSelected())
            continue;
        auto copy = object->clone();
        if (!copy)
            return false;
        target.append(std::move(copy));
    }
    return true;
}

void ObjectList::name(int from, int to, Counters counters)
{
    if (counters == Counters::Reset)
        resetCounters();
    // The range is clamped to the list, so a from below 0 or a to past count is harmless. Objects
    // are named in list order, bottom first.
    for (int i = std::max(from, 0); i < std::min(to, count()); ++i)
        nameObject(*m_objects[std::size_t(i)]);
}

void ObjectList::nameObject(LogoObject& object)
{
    const int counter = counterFor(object);
    if (counter < 0)
        return;
    // The pre-increment starts numbering at 1 after a reset; for example, the third Wavy text
    // named is "Wavy text 3".
    const int number = ++m_counters[std::size_t(counter)];
    object.properties().name.setTextTruncated(QString::asprintf(kNameFormats[counter], number));
}
