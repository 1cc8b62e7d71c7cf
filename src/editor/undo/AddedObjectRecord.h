#pragma once

#include "UndoRecord.h"

#include <memory>

class LogoObject;

namespace editor {

// One object put on top of the list: a drop from the library, a paste of one object. Undo takes
// it off again and keeps it; redo puts it back on top.
class AddedObjectRecord final : public UndoRecord {
public:
    AddedObjectRecord();
    ~AddedObjectRecord() override;
    [[nodiscard]] bool undo(UndoTarget target) override;
    [[nodiscard]] bool redo(UndoTarget target) override;

private:
    std::unique_ptr<LogoObject> m_stored;
};

// One object taken out of the list: undo puts it back at its index, redo takes it out again.
class DeletedObjectRecord final : public UndoRecord {
public:
    DeletedObjectRecord(std::unique_ptr<LogoObject> stored, int index);
    ~DeletedObjectRecord() override;
    [[nodiscard]] bool undo(UndoTarget target) override;
    [[nodiscard]] bool redo(UndoTarget target) override;

private:
    std::unique_ptr<LogoObject> m_stored;
    int m_index;
};

} // namespace editor
