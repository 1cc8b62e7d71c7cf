#pragma once

#include "UIColour.h"

namespace ui {

// Where skin pictures come from and how they are keyed: the loaded theme's number (its
// folder), key colour and disabled-icon alpha. The theme keeps it current; skin pictures only
// read it, so they need nothing else of the theme.
struct SkinSource {
    int themeNumber = 1;
    ColourRef keyColour = rgb(255, 192, 255);
    int iconDisabledAlpha = 100;
};

SkinSource& skinSource();

} // namespace ui
