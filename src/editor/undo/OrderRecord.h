#pragma once

#include "UndoRecord.h"

#include <vector>

namespace editor {

// A reordering of the list (bring forward, send backward): for each position after the change,
// the position its object had before.
class OrderRecord final : public UndoRecord {
public:
    explicit OrderRecord(std::vector<int> previousIndex) : m_previous(std::move(previousIndex)) {}
    [[nodiscard]] bool undo(UndoTarget target) override;
    [[nodiscard]] bool redo(UndoTarget target) override;

private:
    std::vector<int> m_previous;
};

} // namespace editor
