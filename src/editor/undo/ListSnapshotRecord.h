#pragma once

#include "UndoRecord.h"

#include "document/ObjectList.h"

namespace editor {

// Copies of every object before a change to several at once: multi-selection resizes, deletes
// and pastes of several objects, grouping. Undo and redo both exchange the list's contents with
// the stored copies.
class ListSnapshotRecord final : public UndoRecord {
public:
    explicit ListSnapshotRecord(ObjectList stored) : m_stored(std::move(stored)) {}
    [[nodiscard]] bool undo(UndoTarget target) override { return exchange(target); }
    [[nodiscard]] bool redo(UndoTarget target) override { return exchange(target); }

private:
    [[nodiscard]] bool exchange(UndoTarget target);

    ObjectList m_stored;
};

} // namespace editor
