#pragma once

class ObjectList;

namespace editor {

// What undo and redo change besides the list: the multi-selection group angle.
struct UndoTarget {
    ObjectList& objects;
    float& groupAngle;
};

// One step of the history. Undo and redo of every kind exchange the stored state with the
// current one, so the same operation serves both directions unless a kind says otherwise.
class UndoRecord {
public:
    virtual ~UndoRecord() = default;
    [[nodiscard]] virtual bool undo(UndoTarget target) = 0;
    [[nodiscard]] virtual bool redo(UndoTarget target) = 0;
};

} // namespace editor
