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
