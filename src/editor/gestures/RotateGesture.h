#pragma once

#include "Gesture.h"

#include <optional>

namespace editor {

// Turns one object, or the whole multi-selection about its group box's centre, to face the
// pointer: straight up is 0 degrees, right 90.
class RotateGesture final : public Gesture {
public:
    explicit RotateGesture(std::optional<int> object) : m_object(object) {}

    void drag(GestureContext& context, PointerStep step) override;
    bool release(GestureContext& context, PointerStep step) override;
    void paintOverlay(QPainter& painter) const override;
    [[nodiscard]] QRect overlayBounds() const override;

private:
    [[nodiscard]] const HandleSet* snapshot(const GestureContext& context) const;

    std::optional<int> m_object;
    std::optional<HandleSet> m_outline;
};

} // namespace editor
