#pragma once

#include "Gesture.h"

#include <vector>

namespace editor {

// Drags the selected objects (or the multi-selection's group box). Nothing moves until the
// button has been down for the drag delay, so a quick click never nudges an object.
class MoveGesture final : public Gesture {
public:
    static constexpr qint64 kDragDelay = 100; // milliseconds

    void drag(GestureContext& context, PointerStep step) override;
    bool release(GestureContext& context, PointerStep step) override;
    void paintOverlay(QPainter& painter) const override;
    [[nodiscard]] QRect overlayBounds() const override;

private:
    std::vector<HandleSet> m_outlines;
};

} // namespace editor
