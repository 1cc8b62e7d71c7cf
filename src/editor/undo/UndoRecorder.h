#pragma once

class ObjectList;

namespace editor {

// What a gesture records before it changes the document. Each call pushes one record that owns
// copies of what it needs to undo the change; false when the copies could not be made, and the
// gesture then changes nothing.
class UndoRecorder {
public:
    virtual ~UndoRecorder() = default;
    // Every object's centre and rotation, and the multi-selection group angle.
    [[nodiscard]] virtual bool pushPositions(const ObjectList& objects, float groupAngle) = 0;
    // A copy of the object at `index`.
    [[nodiscard]] virtual bool pushChangedObject(const ObjectList& objects, int index) = 0;
    // A copy of the whole list.
    [[nodiscard]] virtual bool pushListSnapshot(const ObjectList& objects) = 0;
};

} // namespace editor
