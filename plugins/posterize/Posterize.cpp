// Posterize: each colour channel reduced to a number of evenly spaced levels.

#include "kit/OneValueEffect.h"

#include <array>
#include <cmath>

namespace {

// Values below 2 are rejected by render, so steps is at least 1 and the division is defined.
void posterize(const QZ_Picture& picture, int levels)
{
    // Every byte value is mapped once into the table, and the pixel loop only looks values up.
    // Each value snaps to the nearest of levels evenly spaced values from 0 to 255. With 4 levels,
    // 100 × 3 / 255 ≈ 1.18 rounds to 1, giving 85; with 2 levels, 128 maps to 255.
    std::array<uint8_t, 256> table;
    const double steps = levels - 1;
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(std::lround(std::round(v * steps / 255.0) * 255.0 / steps));
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* pixel = picture.pixels + std::ptrdiff_t(y) * picture.stride;
        for (int x = 0; x < picture.width; ++x, pixel += 4)
            for (int channel = 0; channel < 3; ++channel) // alpha stays
                pixel[channel] = table[pixel[channel]];
    }
}

// The range is 2 to 32 levels, starting at 4.
constexpr qzkit::OneValueEffect kPosterize{
    {'P', 'S', 'T', '1'}, "Posterize", "Levels", 2, 32, 4, posterize};

} // namespace

extern "C" QZ_EXPORT int32_t QZ_Dialog(QZ_Window owner, const QZ_Picture* picture, void** settings,
                                       int32_t* length)
{
    return qzkit::configure(kPosterize, owner, picture, settings, length);
}

extern "C" QZ_EXPORT int32_t QZ_Render(QZ_Window, const QZ_Picture* picture, const void* settings,
                                       int32_t length)
{
    return qzkit::render(kPosterize, picture, settings, length);
}
