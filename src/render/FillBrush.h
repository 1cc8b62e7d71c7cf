#pragma once

#include "document/LogoObject.h"
#include "platform/Outcome.h"

#include <QImage>
#include <QString>

// Builds the object's fill brush into its render cache from its fill settings, sized to its
// bitmap rectangle. Fill type 0 succeeds with no brush; an unknown type, or a picture fill
// whose picture cannot be loaded, fails. A fill picture is laid at `scale` times its size, the
// render's scale.
Outcome buildFillBrush(LogoObject& object, double scale = 1.0);

// Lays a brush over a picture or group bitmap: each byte scaled by the brush's (adjust), or
// the brush's colours shaded by the pixel's luminance (colourise).
[[nodiscard]] bool multiplyByBrush(QImage& bitmap, const QBrush& brush, bool colourise);

// The blend of the radial gradient: n = ceil(cycles x 8) + 1 and n + 1 points.
struct RadialBlend {
    std::vector<float> positions;
    std::vector<float> factors;
};
RadialBlend radialBlend(float cycles);
