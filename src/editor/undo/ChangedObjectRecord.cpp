/*
 * Swaps one stored object with the live object at its index, so undo and redo are the same
 * exchange.
 */
#include "ChangedObjectRecord.h"

#include "document/ObjectList.h"

namespace editor {

ChangedObjectRecord::ChangedObjectRecord(std::unique_ptr<LogoObject> stored, int index)
    : m_stored(std::move(stored)), m_index(index)
{
}

ChangedObjectRecord::~ChangedObjectRecord() = default;

bool ChangedObjectRecord::exchange(UndoTarget target)
{
    LogoObject* current = target.objects.at(m_index);
    if (!current || !m_stored)
        return false;
    std::unique_ptr<LogoObject> copy = current->clone();
    if (!copy)
        return false;
    target.objects.selectAll(false);
    copy->setSelected(false);
    // The restored object is selected unless either version is locked; the outgoing copy is kept
    // unselected.
    const bool locked = m_stored->properties().locked || copy->properties().locked;
    m_stored->setSelected(!locked);
    target.objects.replace(m_index, std::move(m_stored));
    m_stored = std::move(copy);
    return true;
}

} // namespace editor
