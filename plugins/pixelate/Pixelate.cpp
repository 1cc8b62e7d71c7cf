// Pixelate: square cells of a size in pixels, each filled with the mean of its pixels. Colours
// are averaged weighted by alpha, so transparent pixels, whatever colour they hold, do not
// darken an edge.

#include "kit/OneValueEffect.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells are tiled from the top-left corner, so edge cells are cut short: a width of 20 with cell 8
// gives columns 0–7, 8–15 and 16–19. Pixels are four bytes, with bytes 0–2 the colour and byte 3
// the alpha.
void pixelate(const QZ_Picture& picture, int cell)
{
    for (int top = 0; top < picture.height; top += cell) {
        const int bottom = std::min(picture.height, top + cell);
        for (int left = 0; left < picture.width; left += cell) {
            const int right = std::min(picture.width, left + cell);
            double colour[3] = {0, 0, 0};
            double alpha = 0;
            for (int y = top; y < bottom; ++y) {
                // Computing the row offset in ptrdiff_t keeps a tall picture's y times stride from
                // overflowing int.
                const uint8_t* pixel =
                    picture.pixels + std::ptrdiff_t(y) * picture.stride + 4 * left;
                for (int x = left; x < right; ++x, pixel += 4) {
                    for (int channel = 0; channel < 3; ++channel)
                        colour[channel] += double(pixel[channel]) * pixel[3];
                    alpha += pixel[3];
                }
            }
            const int count = (bottom - top) * (right - left);
            // Alpha is the plain mean over all pixels: one opaque and one transparent pixel give
            // 127.5, which rounds to 128. Colour is divided by total alpha, so an opaque red stays
            // full red.
            uint8_t mean[4] = {0, 0, 0, uint8_t(std::lround(alpha / count))};
            // In a fully transparent cell the colour stays 0, so no division by zero occurs.
            if (alpha > 0)
                for (int channel = 0; channel < 3; ++channel)
                    mean[channel] = uint8_t(std::lround(colour[channel] / alpha));
            // A second pass over the same rows writes the one mean into every pixel of the cell.
            for (int y = top; y < bottom; ++y) {
                uint8_t* pixel = picture.pixels + std::ptrdiff_t(y) * picture.stride + 4 * left;
                for (int x = left; x < right; ++x, pixel += 4)
                    std::copy(mean, mean + 4, pixel);
            }
        }
    }
}

// Cells range from 2 to 64 pixels and start at 8; render rejects a stored value outside that
// range.
constexpr qzkit::OneValueEffect kPixelate{
    {'P', 'I', 'X', '1'}, "Pixelate", "Cell size", 2, 64, 8, pixelate};

} // namespace

extern "C" QZ_EXPORT int32_t QZ_Dialog(QZ_Window owner, const QZ_Picture* picture, void** settings,
                                       int32_t* length)
{
    return qzkit::configure(kPixelate, owner, picture, settings, length);
}

extern "C" QZ_EXPORT int32_t QZ_Render(QZ_Window, const QZ_Picture* picture, const void* settings,
                                       int32_t length)
{
    return qzkit::render(kPixelate, picture, settings, length);
}
