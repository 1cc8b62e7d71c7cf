#pragma once

#include "UIColour.h"

#include <functional>
#include <optional>

class QWidget;

namespace ui {

// The system colour chooser, starting at a colour; none when cancelled. The shell installs its
// own helper (the one with the application's caption); tests install a stand-in.
using ColourChooser = std::function<std::optional<ColourRef>(QWidget* owner, ColourRef initial)>;

// A modal QColorDialog owned by the given window.
std::optional<ColourRef> runColourDialog(QWidget* owner, ColourRef initial);

// The chooser the colour pop-ups run; an empty function restores runColourDialog.
void setColourChooser(ColourChooser chooser);
std::optional<ColourRef> chooseColour(QWidget* owner, ColourRef initial);

} // namespace ui
