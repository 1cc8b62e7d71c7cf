/*
 * Builds the canvas record, either from fixed defaults or from the new-logo dialog's values, whose
 * width and height are converted from the chosen unit to whole pixels. The record made by
 * canvasFromSetup keeps a copy of those dialog values, and truncateToInt clamps each converted
 * size into the int32 fields.
 */
#include "CanvasRecords.h"

#include <cstdint>

CanvasSettings defaultCanvasSettings()
{
    CanvasSettings canvas{};
    canvas.width = 610;
    canvas.height = 2600;
    canvas.gridSpacing = 40;
    canvas.background = kOpaqueWhite;
    canvas.gridColour = makeArgb(255, 170, 170, 170);
    canvas.backgroundStretched = 1;
    return canvas;
}

CanvasSetup defaultCanvasSetup()
{
    CanvasSetup setup{};
    setup.preset = 7;
    setup.resolution = 300.0;
    setup.width = 1200.0;
    setup.height = 1200.0;
    setup.unit = static_cast<std::int32_t>(CanvasUnit::Pixels);
    setup.background = static_cast<std::int32_t>(CanvasBackground::White);
    setup.colour = 0xFFFFFF;
    setup.gridSpacing = 50;
    return setup;
}

double unitsToPixels(double value, CanvasUnit unit, double resolution)
{
    switch (unit) {
    case CanvasUnit::Pixels:
        return value;
    case CanvasUnit::Inches:
        return value * resolution;
    case CanvasUnit::Centimetres:
        // 2.54 cm at 300 dpi is one inch, so 300 pixels.
        return value / 2.54 * resolution;
    case CanvasUnit::Millimetres:
        return value / 25.4 * resolution;
    }
    // Reached only for a unit number outside the enum; the value then passes as pixels.
    return value;
}

double pixelsToUnits(double pixels, CanvasUnit unit, double resolution)
{
    switch (unit) {
    case CanvasUnit::Pixels:
        return pixels;
    case CanvasUnit::Inches:
        return pixels / resolution;
    case CanvasUnit::Centimetres:
        return pixels / resolution * 2.54;
    case CanvasUnit::Millimetres:
        return pixels / resolution * 25.4;
    }
    return pixels;
}

namespace {

// Truncates like a C conversion, but never outside the int32 range.
std::int32_t truncateToInt(double value)
{
    // Also catches NaN, since every comparison with it is false; only NaN is unequal to itself, so
    // NaN gives 0.
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    // The cast drops the fraction toward zero: -0.9 gives 0.
    return static_cast<std::int32_t>(value);
}

} // namespace

CanvasSettings canvasFromSetup(const CanvasSetup& setup)
{
    // Zero-filled, not the defaults, so backgroundCentred and backgroundLength stay zero.
    CanvasSettings canvas{};
    canvas.setup = setup;
    const auto background = static_cast<CanvasBackground>(setup.background);
    canvas.backgroundPictureOn = background == CanvasBackground::Picture;
    canvas.backgroundTiled = setup.tile != 0;
    // A tiled background is never marked stretched.
    if (!canvas.backgroundTiled)
        canvas.backgroundStretched = 1;
    // Colour and Picture both take the dialog colour, made opaque.
    if (background == CanvasBackground::Transparent)
        canvas.background = 0x00FFFFFFu;
    else if (background == CanvasBackground::White)
        canvas.background = kOpaqueWhite;
    else
        canvas.background = argbFromColourRef(setup.colour);
    canvas.gridVisible = setup.gridVisible != 0;
    canvas.gridColour = makeArgb(255, 170, 170, 170);
    canvas.gridSpacing = setup.gridSpacing;
    const auto unit = static_cast<CanvasUnit>(setup.unit);
    // 10 cm at 300 dpi gives 10 / 2.54 * 300 = 1181.1, stored as 1181.
    canvas.width = truncateToInt(unitsToPixels(setup.width, unit, setup.resolution));
    canvas.height = truncateToInt(unitsToPixels(setup.height, unit, setup.resolution));
    canvas.snap = setup.snap != 0;
    canvas.backgroundPath.setTextTruncated(setup.picturePath.text());
    return canvas;
}
