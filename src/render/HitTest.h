#pragma once

#include "document/LogoObject.h"

// Whether the point at fractions (u, v) of the object's unrotated content rectangle falls on
// one of its visible pixels. Hidden and locked objects are never hit.
bool hitTest(const LogoObject& object, double u, double v);
