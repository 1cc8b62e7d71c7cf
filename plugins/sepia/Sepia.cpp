// Sepia tone: the colours turned towards the brown of old photographs, by a strength in per
// cent. The tone matrix is the one commonly given for sepia (weights after Microsoft's).

#include "kit/OneValueEffect.h"

#include <algorithm>
#include <cmath>

namespace {

void sepia(const QZ_Picture& picture, int strength)
{
    const double amount = strength / 100.0;
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* pixel = picture.pixels + std::ptrdiff_t(y) * picture.stride;
        for (int x = 0; x < picture.width; ++x, pixel += 4) {
            const double b = pixel[0], g = pixel[1], r = pixel[2];
            const double tone[3] = {0.272 * r + 0.534 * g + 0.131 * b,
                                    0.349 * r + 0.686 * g + 0.168 * b,
                                    0.393 * r + 0.769 * g + 0.189 * b};
            for (int channel = 0; channel < 3; ++channel) {
                const double original = pixel[channel];
                const double target = std::min(255.0, tone[channel]);
                pixel[channel] = uint8_t(std::lround(original + (target - original) * amount));
            }
        }
    }
}

constexpr qzkit::OneValueEffect kSepia{
    {'S', 'E', 'P', '1'}, "Sepia tone", "Strength", 0, 100, 80, sepia};

} // namespace

extern "C" QZ_EXPORT int32_t QZ_Dialog(QZ_Window owner, const QZ_Picture* picture, void** settings,
                                       int32_t* length)
{
    return qzkit::configure(kSepia, owner, picture, settings, length);
}

extern "C" QZ_EXPORT int32_t QZ_Render(QZ_Window, const QZ_Picture* picture, const void* settings,
                                       int32_t length)
{
    return qzkit::render(kSepia, picture, settings, length);
}
