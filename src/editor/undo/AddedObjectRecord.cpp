/*
 * Undo records for adding or deleting one object, passing ownership of it between the list and the
 * record.
 */
#include "AddedObjectRecord.h"

#include "document/ObjectList.h"

namespace editor {

namespace {

// The object leaves the list for the history: its render caches stay behind.
std::unique_ptr<LogoObject> takeOut(ObjectList& objects, int index)
{
    std::unique_ptr<LogoObject> object = objects.remove(index);
    if (object) {
        object->releaseCaches();
        object->setSelected(false);
    }
    objects.renumber();
    return object;
}

} // namespace

AddedObjectRecord::AddedObjectRecord() = default;
AddedObjectRecord::~AddedObjectRecord() = default;

bool AddedObjectRecord::undo(UndoTarget target)
{
    if (target.objects.isEmpty())
        return false;
    target.objects.selectAll(false);
    // Takes whatever is last in the list, which is the added object when the history is replayed
    // in order.
    m_stored = takeOut(target.objects, target.objects.count() - 1);
    return true;
}

bool AddedObjectRecord::redo(UndoTarget target)
{
    // After a redo the record holds nothing, so a second redo fails until an undo refills it.
    if (!m_stored)
        return false;
    target.objects.selectAll(false);
    target.objects.append(std::move(m_stored));
    target.objects.renumber();
    return true;
}

DeletedObjectRecord::DeletedObjectRecord(std::unique_ptr<LogoObject> stored, int index)
    : m_stored(std::move(stored)), m_index(index)
{
}

DeletedObjectRecord::~DeletedObjectRecord() = default;

bool DeletedObjectRecord::undo(UndoTarget target)
{
    // An index equal to the count is allowed and reinserts the object at the end.
    if (!m_stored || m_index < 0 || m_index > target.objects.count())
        return false;
    target.objects.selectAll(false);
    m_stored->setSelected(false);
    if (!target.objects.insert(m_index, std::move(m_stored)))
        return false;
    target.objects.renumber();
    return true;
}

bool DeletedObjectRecord::redo(UndoTarget target)
{
    if (!target.objects.at(m_index))
        return false;
    target.objects.selectAll(false);
    // Ownership comes back to the record, with caches released, ready for the next undo.
    m_stored = takeOut(target.objects, m_index);
    return true;
}

} // namespace editor
