#pragma once

#include "Gesture.h"

#include <optional>

namespace editor {

// Drags one corner of a projective text's warp; the text is re-warped at release and moved so
// that the corner stays under the pointer.
class ProjectiveGesture final : public Gesture {
public:
    ProjectiveGesture(int object, int corner) : m_object(object), m_corner(corner) {}

    void drag(GestureContext& context, PointerStep step) override;
    bool release(GestureContext& context, PointerStep step) override;
    void paintOverlay(QPainter& painter) const override;
    [[nodiscard]] QRect overlayBounds() const override;

private:
    int m_object;
    int m_corner; // 0..3
    std::optional<HandleSet> m_outline;
};

} // namespace editor
