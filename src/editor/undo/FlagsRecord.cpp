/*
 * Stores the indices of selected, locked and hidden objects and swaps them with the list's current
 * flags.
 */
#include "FlagsRecord.h"

#include "document/ObjectList.h"

namespace editor {

FlagsRecord::FlagsRecord(const ObjectList& objects)
{
    for (int i = 0; i < objects.count(); ++i) {
        const ObjectProperties& p = objects.at(i)->properties();
        if (p.selected)
            m_selected.push_back(i);
        if (p.locked)
            m_locked.push_back(i);
        if (p.hidden)
            m_hidden.push_back(i);
    }
}

bool FlagsRecord::exchange(UndoTarget target)
{
    ObjectList& objects = target.objects;
    // The live flags are captured before clearing and become this record's state, so the next call
    // swaps back.
    FlagsRecord current(objects);
    for (const auto& object : objects) {
        object->setSelected(false);
        object->setLocked(false);
        object->setHidden(false);
    }
    // Indices with no object in the list are skipped.
    for (int i : m_hidden)
        if (LogoObject* object = objects.at(i))
            object->setHidden(true);
    for (int i : m_locked)
        if (LogoObject* object = objects.at(i))
            object->setLocked(true);
    for (int i : m_selected)
        if (LogoObject* object = objects.at(i))
            object->setSelected(true);
    *this = std::move(current);
    objects.selectAll(false);
    return true;
}

} // namespace editor
