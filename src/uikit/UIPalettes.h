#pragma once

#include "UIColour.h"

#include <platform/PaletteFile.h>

#include <QString>

#include <vector>

// The process-wide palette list the colour buttons share, and the current palette number they
// show, kept in the settings as PaletteID. UI thread only.
namespace ui {

using platform::Palette;
using platform::PaletteModel;

// Reads every *.upl file of the palette folder (or the given folder) and keeps the accepted
// ones sorted by name. Without reload a list that is already loaded stays as it is.
void loadPalettes(bool reload, const QString& folder = QString());
[[nodiscard]] int paletteCount();
// None when the number is outside the list.
[[nodiscard]] const Palette* palette(int number);
// 0 without a palette or for an index outside it.
[[nodiscard]] ColourRef paletteColour(const Palette* palette, int index);
// The first entry equal to the colour; -1 when none or without a palette.
[[nodiscard]] int paletteIndexOf(const Palette* palette, ColourRef colour);
[[nodiscard]] PaletteModel paletteModel(const Palette* palette);

// The palette number the pop-ups show; a number outside the list means no palette.
[[nodiscard]] int currentPaletteNumber();
void setCurrentPaletteNumber(int number);
// PaletteID of the settings into the current number (0 when absent), and back.
void readPaletteSetting();
void writePaletteSetting();

struct Cmyk {
    int cyan = 0;
    int magenta = 0;
    int yellow = 0;
    int black = 0;
    friend bool operator==(const Cmyk&, const Cmyk&) = default;
};
// For display only: percentages rounded half up; black gives 0, 0, 0, 100.
[[nodiscard]] Cmyk rgbToCmyk(int red, int green, int blue);
// "CMYK:c,m,y,k" for a CMYK palette, "RGB:r,g,b" otherwise (an RGB palette or none).
[[nodiscard]] QString colourNumbersText(ColourRef colour, const Palette* palette);

} // namespace ui
