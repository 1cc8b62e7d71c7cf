#pragma once

#include "Colour.h"
#include "TextField.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "stored records are little-endian and are read and written as raw bytes");

enum class ObjectKind : std::int32_t { Vector = 1, Image = 2, Group = 3 };

enum class FillType : std::int32_t { None = 0, Solid = 1, Linear = 2, Radial = 3, Picture = 4 };

#pragma pack(push, 1)

// Offsets 139 to 166 of the property block.
struct ColourAdjust {
    Argb tint;        // R, G, B multiply the channels (255 = unchanged); A is the opacity
    float contrast;   // RGB scale, 1 = unchanged
    float brightness; // RGB offset in full-scale units
    float saturation; // 1 = unchanged, 0 = grey
    float hue;        // rotation in degrees
    float tintHue;    // degrees
    float tintAmount; // 0 = none
};

// Offsets 171 to 187.
struct ShadowSettings {
    std::uint8_t on;
    Argb colour; // alpha is the shadow's opacity
    float offsetX;
    float offsetY;
    float blurRadius;
};

// Offsets 218 to 764.
struct FillSettings {
    std::int32_t type; // FillType
    std::uint8_t gammaCorrection;
    std::uint8_t colourise; // image and group fills: 1 colourise, 0 adjust
    float cycles;
    float angle;
    Argb colour1; // solid, linear start or radial centre
    Argb colour2; // linear end or radial surround
    PathField picturePath;
    std::int32_t pictureLength; // bytes embedded after the block in a project file
    std::uint8_t pictureTiled;
};

// The 765-byte block every object carries, stored raw.
struct ObjectProperties {
    std::int32_t kind; // ObjectKind
    std::uint8_t locked;
    std::uint8_t hidden;
    std::uint8_t selected; // never stored as anything but 0
    AnsiField<108> name;
    std::uint8_t reserved1[24];
    ColourAdjust colour;
    std::uint8_t reserved2[4];
    ShadowSettings shadow;
    float centreX;
    float centreY;
    std::uint8_t reserved3[8];
    float rotation; // degrees, clockwise on screen, about the centre
    float scaleX;
    float scaleY;
    std::uint8_t flipHorizontal;
    std::uint8_t flipVertical;
    FillSettings fill;
};

#pragma pack(pop)

static_assert(sizeof(ColourAdjust) == 28);
static_assert(sizeof(ShadowSettings) == 17);
static_assert(sizeof(FillSettings) == 547);
static_assert(sizeof(ObjectProperties) == 765);
static_assert(offsetof(ObjectProperties, locked) == 4);
static_assert(offsetof(ObjectProperties, hidden) == 5);
static_assert(offsetof(ObjectProperties, selected) == 6);
static_assert(offsetof(ObjectProperties, name) == 7);
static_assert(offsetof(ObjectProperties, colour) == 139);
static_assert(offsetof(ObjectProperties, colour) + offsetof(ColourAdjust, contrast) == 143);
static_assert(offsetof(ObjectProperties, colour) + offsetof(ColourAdjust, tintAmount) == 163);
static_assert(offsetof(ObjectProperties, shadow) == 171);
static_assert(offsetof(ObjectProperties, shadow) + offsetof(ShadowSettings, colour) == 172);
static_assert(offsetof(ObjectProperties, shadow) + offsetof(ShadowSettings, blurRadius) == 184);
static_assert(offsetof(ObjectProperties, centreX) == 188);
static_assert(offsetof(ObjectProperties, centreY) == 192);
static_assert(offsetof(ObjectProperties, rotation) == 204);
static_assert(offsetof(ObjectProperties, scaleX) == 208);
static_assert(offsetof(ObjectProperties, scaleY) == 212);
static_assert(offsetof(ObjectProperties, flipHorizontal) == 216);
static_assert(offsetof(ObjectProperties, flipVertical) == 217);
static_assert(offsetof(ObjectProperties, fill) == 218);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, gammaCorrection) == 222);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, colourise) == 223);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, cycles) == 224);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, angle) == 228);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, colour1) == 232);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, colour2) == 236);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, picturePath) == 240);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, pictureLength) == 760);
static_assert(offsetof(ObjectProperties, fill) + offsetof(FillSettings, pictureTiled) == 764);
