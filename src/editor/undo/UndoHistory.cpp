/*
 * Keeps a linear list of records and a position counting how many are applied. push drops every
 * record after the position before appending. undo and redo move the position only when the record
 * succeeds. Each push helper builds its record from the list as it is before the caller changes
 * it.
 */
#include "UndoHistory.h"

#include "AddedObjectRecord.h"
#include "ChangedObjectRecord.h"
#include "FlagsRecord.h"
#include "ListSnapshotRecord.h"
#include "OrderRecord.h"
#include "PositionsRecord.h"

#include "document/ObjectList.h"

namespace editor {

void UndoHistory::push(std::unique_ptr<UndoRecord> record)
{
    // With 5 records at position 3, the last 2 are dropped, the new one is appended, and the
    // position becomes 4.
    m_records.resize(std::size_t(m_position));
    m_records.push_back(std::move(record));
    m_position = int(m_records.size());
}

bool UndoHistory::pushPositions(const ObjectList& objects, float groupAngle)
{
    push(std::make_unique<PositionsRecord>(objects, groupAngle));
    return true;
}

bool UndoHistory::pushChangedObject(const ObjectList& objects, int index)
{
    const LogoObject* object = objects.at(index);
    if (!object)
        return false;
    std::unique_ptr<LogoObject> copy = object->clone();
    if (!copy)
        return false;
    push(std::make_unique<ChangedObjectRecord>(std::move(copy), index));
    return true;
}

bool UndoHistory::pushListSnapshot(const ObjectList& objects)
{
    ObjectList copy;
    if (!objects.copyAll(copy))
        return false;
    push(std::make_unique<ListSnapshotRecord>(std::move(copy)));
    return true;
}

bool UndoHistory::pushDeletedObject(const ObjectList& objects, int index)
{
    const LogoObject* object = objects.at(index);
    if (!object)
        return false;
    std::unique_ptr<LogoObject> copy = object->clone();
    if (!copy)
        return false;
    // The copy is kept unselected, so it returns unselected on undo.
    copy->setSelected(false);
    push(std::make_unique<DeletedObjectRecord>(std::move(copy), index));
    return true;
}

void UndoHistory::pushAddedObject()
{
    push(std::make_unique<AddedObjectRecord>());
}

void UndoHistory::pushFlags(const ObjectList& objects)
{
    push(std::make_unique<FlagsRecord>(objects));
}

void UndoHistory::pushOrder(std::vector<int> previousIndex)
{
    push(std::make_unique<OrderRecord>(std::move(previousIndex)));
}

bool UndoHistory::undo(UndoTarget target)
{
    if (!canUndo())
        return false;
    // Record m_position - 1 is the last one applied; on failure the position stays.
    if (!m_records[std::size_t(m_position - 1)]->undo(target))
        return false;
    --m_position;
    return true;
}

bool UndoHistory::redo(UndoTarget target)
{
    if (!canRedo())
        return false;
    // Record m_position is the first undone one.
    if (!m_records[std::size_t(m_position)]->redo(target))
        return false;
    ++m_position;
    return true;
}

void UndoHistory::clear()
{
    m_records.clear();
    m_position = 0;
}

} // namespace editor
