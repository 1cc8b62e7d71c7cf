#pragma once

#include <cstdint>

namespace gfx {

// Lays a non-premultiplied pixel over another (both 0xAARRGGBB), giving a non-premultiplied
// result. The common cases, an opaque or empty top or an empty bottom, cost one compare.
inline std::uint32_t sourceOver(std::uint32_t bottom, std::uint32_t top)
{
    const std::uint32_t ta = top >> 24;
    if (ta == 255 || (bottom >> 24) == 0)
        return top;
    if (ta == 0)
        return bottom;
    const std::uint32_t ba = bottom >> 24;
    // Out alpha and colours in 0..255 x 255 fixed point.
    const std::uint32_t bw = ba * (255 - ta);
    const std::uint32_t oa255 = ta * 255 + bw;
    auto channel = [&](int shift) {
        const std::uint32_t t = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
        return (t * ta * 255 + b * bw + oa255 / 2) / oa255;
    };
    const std::uint32_t oa = (oa255 + 127) / 255;
    return (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

} // namespace gfx
