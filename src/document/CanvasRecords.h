#pragma once

#include "Colour.h"
#include "TextField.h"

#include <cstddef>
#include <cstdint>

enum class CanvasUnit : std::int32_t { Pixels = 0, Inches = 1, Centimetres = 2, Millimetres = 3 };
enum class CanvasBackground : std::int32_t { White = 0, Transparent = 1, Colour = 2, Picture = 3 };

#pragma pack(push, 1)

// The values of the new-logo / canvas-settings dialog (316 bytes).
struct CanvasSetup {
    std::int32_t preset; // index in the dialog's list of sizes
    double resolution;   // dots per inch
    double width;        // in the unit
    double height;
    std::int32_t unit;       // CanvasUnit
    std::int32_t background; // CanvasBackground
    ColourRef colour;
    std::int32_t gridVisible;
    std::int32_t gridSpacing;
    std::int32_t snap;
    std::int32_t tile;
    AnsiField<260> picturePath;
};

// The canvas record (866 bytes), stored raw.
struct CanvasSettings {
    std::int32_t width;
    std::int32_t height;
    std::uint8_t gridVisible;
    std::int32_t gridSpacing;
    std::uint8_t snap;
    Argb background; // alpha 0 = transparent
    Argb gridColour;
    std::uint8_t backgroundPictureOn;
    PathField backgroundPath;
    std::int32_t backgroundLength; // bytes embedded after the record in a project file
    std::uint8_t backgroundStretched;
    std::uint8_t backgroundTiled;
    std::uint8_t backgroundCentred;
    CanvasSetup setup;
};

#pragma pack(pop)

static_assert(sizeof(CanvasSetup) == 316);
static_assert(offsetof(CanvasSetup, resolution) == 4);
static_assert(offsetof(CanvasSetup, width) == 12);
static_assert(offsetof(CanvasSetup, height) == 20);
static_assert(offsetof(CanvasSetup, unit) == 28);
static_assert(offsetof(CanvasSetup, background) == 32);
static_assert(offsetof(CanvasSetup, colour) == 36);
static_assert(offsetof(CanvasSetup, tile) == 52);
static_assert(offsetof(CanvasSetup, picturePath) == 56);

static_assert(sizeof(CanvasSettings) == 866);
static_assert(offsetof(CanvasSettings, gridVisible) == 8);
static_assert(offsetof(CanvasSettings, gridSpacing) == 9);
static_assert(offsetof(CanvasSettings, snap) == 13);
static_assert(offsetof(CanvasSettings, background) == 14);
static_assert(offsetof(CanvasSettings, gridColour) == 18);
static_assert(offsetof(CanvasSettings, backgroundPictureOn) == 22);
static_assert(offsetof(CanvasSettings, backgroundPath) == 23);
static_assert(offsetof(CanvasSettings, backgroundLength) == 543);
static_assert(offsetof(CanvasSettings, backgroundStretched) == 547);
static_assert(offsetof(CanvasSettings, backgroundTiled) == 548);
static_assert(offsetof(CanvasSettings, backgroundCentred) == 549);
static_assert(offsetof(CanvasSettings, setup) == 550);

// A new record: zero-filled, then the defaults.
CanvasSettings defaultCanvasSettings();
// The dialog's defaults.
CanvasSetup defaultCanvasSetup();
// The record made when a new logo is created or the canvas settings are confirmed.
CanvasSettings canvasFromSetup(const CanvasSetup& setup);

// Unit conversion with r = resolution in dots per inch; pixels pass unchanged.
double unitsToPixels(double value, CanvasUnit unit, double resolution);
double pixelsToUnits(double pixels, CanvasUnit unit, double resolution);
