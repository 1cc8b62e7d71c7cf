#pragma once

#include "UndoRecord.h"

#include <vector>

namespace editor {

// Which objects are selected, locked and hidden: lock, hide, unlock all, show all and the layer
// list's toggles. Undo and redo both exchange the stored lists with the current ones and leave
// nothing selected.
class FlagsRecord final : public UndoRecord {
public:
    explicit FlagsRecord(const ObjectList& objects);
    [[nodiscard]] bool undo(UndoTarget target) override { return exchange(target); }
    [[nodiscard]] bool redo(UndoTarget target) override { return exchange(target); }

private:
    [[nodiscard]] bool exchange(UndoTarget target);

    std::vector<int> m_selected;
    std::vector<int> m_locked;
    std::vector<int> m_hidden;
};

} // namespace editor
