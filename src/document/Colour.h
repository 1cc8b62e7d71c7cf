#pragma once

#include <cstdint>

// Argb: 0xAARRGGBB, bytes B, G, R, A in memory and in files; every object and canvas colour.
// ColourRef: the 0x00BBGGRR colour of the canvas setup, colour pickers and 3D settings.
using Argb = std::uint32_t;
using ColourRef = std::uint32_t;

constexpr Argb makeArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return (Argb(a) << 24) | (Argb(r) << 16) | (Argb(g) << 8) | Argb(b);
}
constexpr std::uint8_t alphaOf(Argb c)
{
    return std::uint8_t(c >> 24);
}
constexpr std::uint8_t redOf(Argb c)
{
    return std::uint8_t(c >> 16);
}
constexpr std::uint8_t greenOf(Argb c)
{
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t blueOf(Argb c)
{
    return std::uint8_t(c);
}
constexpr Argb withAlpha(Argb c, std::uint8_t a)
{
    return (c & 0x00FFFFFFu) | (Argb(a) << 24);
}

// The conversion makes the colour opaque.
constexpr Argb argbFromColourRef(ColourRef c)
{
    return makeArgb(255, std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16));
}
constexpr ColourRef colourRefFromArgb(Argb c)
{
    return ColourRef(redOf(c)) | (ColourRef(greenOf(c)) << 8) | (ColourRef(blueOf(c)) << 16);
}

constexpr Argb kOpaqueBlack = 0xFF000000u;
constexpr Argb kOpaqueWhite = 0xFFFFFFFFu;
constexpr Argb kOpaqueRed = 0xFFFF0000u;
