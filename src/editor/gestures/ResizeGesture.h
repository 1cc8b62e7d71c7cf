#pragma once

#include "Gesture.h"

#include <optional>

namespace editor {

// The scale factors of dragging handle k of a box by `delta`, relative to the full size with the
// opposite side fixed. Corners keep the aspect ratio.
[[nodiscard]] QPointF handleScale(const HandleSet& box, int k, QPointF delta);

// Drags a box handle of one object, or a corner of the multi-selection's group box.
class ResizeGesture final : public Gesture {
public:
    // `object` is the index of the object whose handle is dragged; none for the group box.
    ResizeGesture(std::optional<int> object, int handle);

    void drag(GestureContext& context, PointerStep step) override;
    bool release(GestureContext& context, PointerStep step) override;
    void paintOverlay(QPainter& painter) const override;
    [[nodiscard]] QRect overlayBounds() const override;

private:
    [[nodiscard]] HandleSet groupOutline(const HandleSet& snapshot, QPointF scale) const;
    [[nodiscard]] HandleSet objectOutline(const GestureContext& context, QPointF scale) const;
    bool releaseGroup(GestureContext& context, QPointF scale);
    bool releaseObject(GestureContext& context, QPointF scale);

    std::optional<int> m_object;
    int m_handle;
    QPointF m_lastGood{0, 0};
    std::optional<HandleSet> m_outline;
};

} // namespace editor
