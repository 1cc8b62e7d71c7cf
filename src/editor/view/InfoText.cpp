/*
 * Builds the info bar's line: the pointer is mapped to document pixels, converted to the display
 * unit and rounded to hundredths.
 */
#include "InfoText.h"

#include "CanvasUnits.h"

#include <cmath>

namespace editor {

namespace {

double hundredths(double value)
{
    // Rounds to two decimals, halves upward: 2.346 gives floor(235.1) × 0.01 = 2.35.
    return std::floor(value * 100.0 + 0.5) * 0.01;
}

} // namespace

QString describePosition(const ViewTransform& view, QPoint pointer, const CanvasSettings& canvas)
{
    const DisplayUnit unit = displayUnit(canvas);
    const QPointF document = view.toDocument(QPointF(pointer));
    const double x = hundredths(unit.fromPixels(document.x()));
    const double y = hundredths(unit.fromPixels(document.y()));
    // The zoom percentage and the canvas size are truncated, not rounded.
    const QString head = QStringLiteral("Zoom: %1%, Canvas: %2x%3 (%4), ")
                             .arg(int(view.zoom() * 100.0f))
                             .arg(int(unit.fromPixels(canvas.width)))
                             .arg(int(unit.fromPixels(canvas.height)))
                             .arg(unit.suffix());
    // In pixels the hundredths are rounded again to whole numbers, so 12.5 shows as 13.
    if (unit.unit == CanvasUnit::Pixels)
        return head + QStringLiteral("X: %1, Y: %2")
                          .arg(std::int64_t(std::floor(x + 0.5)))
                          .arg(std::int64_t(std::floor(y + 0.5)));
    return head + QStringLiteral("X: %1, Y: %2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2);
}

} // namespace editor
