#pragma once

#include "UndoRecord.h"
#include "UndoRecorder.h"

#include <memory>
#include <vector>

namespace editor {

// The ordered records and the position p, the number of records that count as done. Pushing
// drops the records at p and after; undo uses record p - 1, redo record p. Unlimited depth.
class UndoHistory final : public UndoRecorder {
public:
    [[nodiscard]] bool pushPositions(const ObjectList& objects, float groupAngle) override;
    [[nodiscard]] bool pushChangedObject(const ObjectList& objects, int index) override;
    [[nodiscard]] bool pushListSnapshot(const ObjectList& objects) override;
    // A copy of the object at `index`, before it is deleted.
    [[nodiscard]] bool pushDeletedObject(const ObjectList& objects, int index);
    // Before one object is put on top of the list.
    void pushAddedObject();
    // The selected, locked and hidden flags of every object.
    void pushFlags(const ObjectList& objects);
    // After a reordering: for each position, the position its object had before.
    void pushOrder(std::vector<int> previousIndex);
    void push(std::unique_ptr<UndoRecord> record);

    [[nodiscard]] bool canUndo() const { return m_position > 0; }
    [[nodiscard]] bool canRedo() const { return m_position < int(m_records.size()); }
    [[nodiscard]] bool undo(UndoTarget target);
    [[nodiscard]] bool redo(UndoTarget target);
    void clear();

    [[nodiscard]] int position() const { return m_position; }
    [[nodiscard]] int size() const { return int(m_records.size()); }

private:
    std::vector<std::unique_ptr<UndoRecord>> m_records;
    int m_position = 0;
};

} // namespace editor
