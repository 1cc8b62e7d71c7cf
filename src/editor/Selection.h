#pragma once

#include "editor/handles/HandleSet.h"
#include "editor/view/ViewTransform.h"

#include <QRect>

#include <vector>

class LogoObject;
class ObjectList;

namespace editor {

// The screen geometry of the selection: one handle set per object (parallel to the object
// list), the group set of a multi-selection with its angle, and the snapshot of all of them
// taken when a mouse button goes down. Which objects are selected is the objects' own flag.
class Selection {
public:
    // Rebuilds every object's handle set and the multi-selection state.
    void rebuild(const ObjectList& objects, const ViewTransform& view);
    // Multi-selection mode from the selected count; entering it (or staying in it) rebuilds the
    // group set around the selected objects' boxes at the group angle.
    void updateMultiSelection(const ObjectList& objects);
    void takeSnapshot();

    [[nodiscard]] bool multiSelection() const { return m_multi; }
    void endMultiSelection() { m_multi = false; }
    [[nodiscard]] float groupAngle() const { return m_groupAngle; }
    void setGroupAngle(float degrees) { m_groupAngle = degrees; }

    [[nodiscard]] int count() const { return int(m_sets.size()); }
    [[nodiscard]] HandleSet& set(int index) { return m_sets[std::size_t(index)]; }
    [[nodiscard]] const HandleSet& set(int index) const { return m_sets[std::size_t(index)]; }
    [[nodiscard]] const HandleSet& snapshot(int index) const
    {
        return m_snapshots[std::size_t(index)];
    }
    [[nodiscard]] HandleSet& group() { return m_group; }
    [[nodiscard]] const HandleSet& group() const { return m_group; }
    [[nodiscard]] const HandleSet& groupSnapshot() const { return m_groupSnapshot; }

    // The box of the given quadrilaterals on the axes of `angle`.
    [[nodiscard]] static HandleSet groupBox(const std::vector<const HandleSet*>& sets, float angle);

private:
    std::vector<HandleSet> m_sets;
    std::vector<HandleSet> m_snapshots;
    HandleSet m_group;
    HandleSet m_groupSnapshot;
    float m_groupAngle = 0.0f;
    bool m_multi = false;
};

// The object under a client point, from the top of the list down, or none. Objects that need an
// update, are locked or hidden are never hit; a selected object (or any object, for a point off
// the canvas) is hit anywhere in its box, the others only on their visible pixels.
[[nodiscard]] LogoObject* objectAt(const ObjectList& objects, const Selection& selection,
                                   const ViewTransform& view, QRect canvasRect, QPoint point);
// Whether a client point falls on one of the object's visible pixels.
[[nodiscard]] bool pixelHit(const LogoObject& object, const ViewTransform& view, QPointF point);

} // namespace editor
