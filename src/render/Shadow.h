#pragma once

#include "document/LogoObject.h"
#include "platform/Outcome.h"

// Builds the object's shadow bitmap from its display bitmap: a copy with the opacity scaled by
// the shadow colour's alpha, recoloured, its alpha blurred and smoothed, with a margin of
// twice the rounded-up blur radius on every side. Fails without a display bitmap.
Outcome runShadowStage(LogoObject& object);

// Half the margin the shadow bitmap has on every side: the blur radius rounded up, 0 for a
// negative or non-finite radius, at most 4096.
int shadowBlurRadius(const ShadowSettings& shadow);
