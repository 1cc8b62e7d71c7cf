/*
 * Converts between document pixels and the unit the canvas record asks for, and names that unit.
 * displayUnit checks the record and returns the DisplayUnit that the info bar and the rulers use
 * for every conversion.
 */
#include "CanvasUnits.h"

#include <cmath>

namespace editor {

double DisplayUnit::fromPixels(double pixels) const
{
    return pixelsToUnits(pixels, unit, resolution);
}

double DisplayUnit::toPixels(double units) const
{
    return unitsToPixels(units, unit, resolution);
}

QString DisplayUnit::suffix() const
{
    switch (unit) {
    case CanvasUnit::Pixels:
        return QStringLiteral("px");
    case CanvasUnit::Inches:
        return QStringLiteral("in");
    case CanvasUnit::Centimetres:
        return QStringLiteral("cm");
    case CanvasUnit::Millimetres:
        return QStringLiteral("mm");
    }
    // Reached only for a value outside the four named units, which then reads as pixels.
    return QStringLiteral("px");
}

DisplayUnit displayUnit(const CanvasSettings& canvas)
{
    const auto unit = static_cast<CanvasUnit>(canvas.setup.unit);
    const double resolution = canvas.setup.resolution;
    const bool known = unit == CanvasUnit::Pixels || unit == CanvasUnit::Inches ||
                       unit == CanvasUnit::Centimetres || unit == CanvasUnit::Millimetres;
    // Pixels also takes the default, so a pixel canvas ignores its recorded resolution.
    if (!known || unit == CanvasUnit::Pixels || !std::isfinite(resolution) || resolution <= 0)
        return {};
    return {unit, resolution};
}

} // namespace editor
