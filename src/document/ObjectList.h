#pragma once

#include "LogoObject.h"

#include <array>
#include <memory>
#include <vector>

// An ordered list of owned objects: index 0 is drawn first and lies at the bottom. Each list
// keeps its own naming counters.
class ObjectList {
public:
    ObjectList() = default;
    ObjectList(ObjectList&&) = default;
    ObjectList& operator=(ObjectList&&) = default;

    int count() const { return int(m_objects.size()); }
    bool isEmpty() const { return m_objects.empty(); }
    LogoObject* at(int index) const;
    int indexOf(const LogoObject* object) const;

    int firstSelected() const; // -1 when nothing is selected
    std::vector<LogoObject*> selected() const;
    void selectAll(bool selected);
    // Writes every object's list index.
    void renumber();

    // A new object of kind 1, 2 or 3 appended at the top and named by the counters; nothing for
    // any other kind.
    LogoObject* create(std::int32_t kind);
    void append(std::unique_ptr<LogoObject> object);
    // Fails for an index outside 0..count.
    [[nodiscard]] bool insert(int index, std::unique_ptr<LogoObject> object);
    // Puts another object at the index and hands back the one that was there.
    std::unique_ptr<LogoObject> replace(int index, std::unique_ptr<LogoObject> object);
    // Takes the object out of the list without destroying it.
    std::unique_ptr<LogoObject> remove(int index);
    // Destroys every object.
    void clear() { m_objects.clear(); }

    // Deep copies into `target` (emptied first): every object, or only the selected ones, in
    // order. False when any clone fails.
    [[nodiscard]] bool copyAll(ObjectList& target) const;
    [[nodiscard]] bool copySelected(ObjectList& target) const;

    enum class Counters { Keep, Reset };
    // Names the objects in [from, to) by the naming rule.
    void name(int from, int to, Counters counters);
    void resetCounters() { m_counters.fill(0); }

    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }

private:
    void nameObject(LogoObject& object);

    std::vector<std::unique_ptr<LogoObject>> m_objects;
    std::array<int, 8> m_counters{};
};
