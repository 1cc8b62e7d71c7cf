#pragma once

#include "document/PropertyRecords.h"
#include "gfx/ColourMatrix.h"

// The matrix an object's work bitmap is drawn through: contrast, brightness, saturation, hue,
// tint hue and amount, then the tint colour's channel factors and opacity. Single precision.
gfx::ColourMatrix buildColourMatrix(const ColourAdjust& adjust);

// The operations it is built from, exposed for tests.
namespace colourmatrix {
gfx::ColourMatrix scale(float r, float g, float b, float a);
gfx::ColourMatrix brightnessOffset(float t);
gfx::ColourMatrix saturation(float s);
gfx::ColourMatrix rotate(float degrees, int i, int j);
gfx::ColourMatrix shear(float a, float b);
gfx::ColourMatrix hueRotation(float degrees);
gfx::ColourMatrix tint(float hueDegrees, float amount);
extern const gfx::ColourMatrix K1;
extern const gfx::ColourMatrix K2;
} // namespace colourmatrix
