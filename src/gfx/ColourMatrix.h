#pragma once

#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>

namespace gfx {

// A 5 x 5 colour matrix, row-major. Colours are row vectors [r g b a 1] of values 0..1 and map
// to c x M.
using ColourMatrix = std::array<float, 25>;

constexpr ColourMatrix identityMatrix()
{
    return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
}

// a x b, single precision.
ColourMatrix multiply(const ColourMatrix& a, const ColourMatrix& b);

// Draws `source` unscaled with its top-left corner at `at`, every pixel first mapped through the
// matrix on its non-premultiplied values (clamped to 0..1), then laid over the destination.
void drawThroughMatrix(QImage& destination, QPoint at, const QImage& source,
                       const ColourMatrix& matrix);

// What drawThroughMatrix makes of each alpha value through the identity with the alpha scaled by
// `scale`, for a stage that keeps only the alpha of the result.
std::array<std::uint8_t, 256> scaledAlphaTable(float scale);

} // namespace gfx
