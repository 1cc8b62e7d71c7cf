#pragma once

#include "UndoRecord.h"

#include <memory>

class LogoObject;

namespace editor {

// A copy of one object before a change to it alone: a resize, a corner drag, a property edit.
// Undo and redo both exchange the stored copy with the object at the index.
class ChangedObjectRecord final : public UndoRecord {
public:
    ChangedObjectRecord(std::unique_ptr<LogoObject> stored, int index);
    ~ChangedObjectRecord() override;
    [[nodiscard]] bool undo(UndoTarget target) override { return exchange(target); }
    [[nodiscard]] bool redo(UndoTarget target) override { return exchange(target); }

private:
    [[nodiscard]] bool exchange(UndoTarget target);

    std::unique_ptr<LogoObject> m_stored;
    int m_index;
};

} // namespace editor
