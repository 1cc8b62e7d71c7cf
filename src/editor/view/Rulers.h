#pragma once

#include "ViewTransform.h"

#include "document/CanvasRecords.h"

#include <QFont>
#include <QRect>

class QPainter;

namespace editor {

// The labelled step of a ruler and the ticks between two labels.
struct RulerStep {
    double step = 100.0; // canvas units
    int subdivisions = 10;
};
// The step nearest to `unitsPer100Pixels`, the canvas units that 100 screen pixels cover:
// among 2g, g / 2 and g for the power of ten g nearest to it, a later one winning a tie.
[[nodiscard]] RulerStep rulerStep(double unitsPer100Pixels);

// Where the workspace wants its rulers: the two bands (horizontal above the view, vertical to
// its left, in the drawing surface's coordinates), the length of a major tick on each, and the
// label font.
struct RulerBands {
    QRect horizontal;
    QRect vertical;
    int verticalTick = 10;
    int horizontalTick = 10;
    QFont font;
};

// One ruler's labels for the view: the step, the first labelled value and where it falls.
struct RulerAxis {
    RulerStep step;
    double firstValue = 0;  // canvas units
    double stepPixels = 0;  // screen pixels between two labels
    double firstOffset = 0; // screen position of the first label, from the client's edge
};
[[nodiscard]] RulerAxis rulerAxis(const ViewTransform& view, const CanvasSettings& canvas,
                                  bool vertical);

// Ticks and labels of both rulers; the bands' backgrounds are the workspace's.
void drawRulers(QPainter& painter, const ViewTransform& view, const CanvasSettings& canvas,
                const RulerBands& bands);

} // namespace editor
