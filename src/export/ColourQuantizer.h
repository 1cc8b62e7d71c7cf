#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace exporting {

// A picture reduced to at most 256 colours: one palette index per pixel, rows of exactly
// `width` bytes.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette; // 0xFFRRGGBB, at most 256 entries
    int transparentIndex = -1;          // -1 when every pixel is shown
    std::vector<std::uint8_t> indices;
};

// Pixels with alpha below 128 map to a transparent entry (kept as the last palette entry);
// the rest is shown opaque with its colour as stored. A picture with no more distinct colours
// than the palette holds keeps them exactly; otherwise the palette is chosen by Wu's variance
// minimising cut of the colour cube and the picture is dithered with Floyd-Steinberg error
// diffusion (serpentine), so gradients do not band.
IndexedPicture quantize(const QImage& picture, int maxColours = 256);

} // namespace exporting
