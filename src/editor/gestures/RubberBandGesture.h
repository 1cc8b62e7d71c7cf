#pragma once

#include "Gesture.h"

namespace editor {

// Selects the objects a dragged rectangle touches on their visible pixels (or anywhere in their
// box off the canvas). With Shift or Ctrl it adds to the selection; a click (a band never drawn)
// picks only the top-most object under the pointer.
class RubberBandGesture final : public Gesture {
public:
    RubberBandGesture(QPoint press, bool additive) : m_press(press), m_additive(additive) {}

    void drag(GestureContext& context, PointerStep step) override;
    bool release(GestureContext& context, PointerStep step) override;
    void paintOverlay(QPainter& painter) const override;
    [[nodiscard]] QRect overlayBounds() const override;

    [[nodiscard]] bool moved() const { return m_moved; }

private:
    QPoint m_press;
    bool m_additive;
    bool m_moved = false;
    QRect m_band;
};

// Whether any pixel of `band` counts for the object: on the canvas a visible pixel of it, off
// the canvas a point inside its box. Scans column by column and stops at the first.
[[nodiscard]] bool bandTouches(const LogoObject& object, const HandleSet& set,
                               const ViewTransform& view, QRect canvasRect, QRect band);

} // namespace editor
