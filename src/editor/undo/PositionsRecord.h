#pragma once

#include "UndoRecord.h"

#include <vector>

namespace editor {

// The centre and rotation of every object in list order and the group angle: moves, rotations,
// aligns and nudges. The list holds the same objects in the same order whenever the record is
// used, because the history is walked strictly in order.
class PositionsRecord final : public UndoRecord {
public:
    PositionsRecord(const ObjectList& objects, float groupAngle);
    [[nodiscard]] bool undo(UndoTarget target) override { return swap(target); }
    [[nodiscard]] bool redo(UndoTarget target) override { return swap(target); }

private:
    [[nodiscard]] bool swap(UndoTarget target);

    std::vector<float> m_centreX;
    std::vector<float> m_centreY;
    std::vector<float> m_rotation;
    float m_groupAngle;
};

} // namespace editor
