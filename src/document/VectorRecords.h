#pragma once

#include "PropertyRecords.h"

#include <cstring>

enum class TextMode : std::int32_t {
    Simple = 1,
    Projective = 2,
    Circular = 3,
    Elliptical = 4,
    Wavy = 5,
    Concave = 6,
};

#pragma pack(push, 1)

// The 60-byte font record a text object is drawn with.
struct LogFont {
    std::int32_t height;
    std::int32_t width;
    std::int32_t escapement;
    std::int32_t orientation; // tenths of a degree
    std::int32_t weight;
    std::uint8_t italic;
    std::uint8_t underline;
    std::uint8_t strikeOut;
    std::uint8_t charSet;
    std::uint8_t outPrecision;
    std::uint8_t clipPrecision;
    std::uint8_t quality;
    std::uint8_t pitchAndFamily;
    AnsiField<32> faceName;
};

// P0 to P7, whose meaning depends on the text mode. All are floats except the concave mode's
// P3 (an int32) and the wavy mode's P5 (one byte, the vertical-wave flag, in its first byte).
struct WarpParams {
    unsigned char bytes[32];

    float p(int i) const { return read<float>(i); }
    void setP(int i, float value) { write(i, value); }
    std::int32_t pInt(int i) const { return read<std::int32_t>(i); }
    void setPInt(int i, std::int32_t value) { write(i, value); }
    std::uint8_t pByte(int i) const { return bytes[4 * i]; }
    // Writes the flag byte and clears the other three bytes of the slot.
    void setPByte(int i, std::uint8_t value) { write<std::int32_t>(i, value); }

private:
    template <typename T> T read(int i) const
    {
        T value;
        std::memcpy(&value, bytes + 4 * i, 4);
        return value;
    }
    template <typename T> void write(int i, T value) { std::memcpy(bytes + 4 * i, &value, 4); }
};

// The 1162-byte block of a vector object, stored raw.
struct VectorData {
    PathField text;               // the text, or the full path of the shape file
    AnsiField<260> shapeCategory; // kept, never used to find the file
    AnsiField<260> shapeFile;     // relative to Data/Graphics/Shapes/
    std::uint8_t isShape;
    float charRotation; // degrees, each glyph about its own base point
    std::int32_t charSpacing;
    std::uint8_t outlineOn;
    Argb outlineColour;
    float outlineWidth; // bitmap pixels
    LogFont font;
    std::int32_t textMode; // TextMode
    std::uint8_t reserved[4];
    WarpParams warp;
    std::int32_t shapeLength; // bytes embedded after the block in a project file
};

// The 580-byte 3D block of a vector object. Colours are ColourRef.
struct Object3DSettings {
    std::int32_t enabled;
    float viewAngle; // full vertical field of view; 0 = parallel projection
    float depth;     // percent of the object bitmap's height
    float turn;      // about the vertical axis
    float tilt;      // about the horizontal axis
    float lightHorizontal;
    float lightVertical;
    float lightIntensity; // ambient level, percent
    float shininess;
    std::int32_t sideTextureOn;
    std::int32_t sideTextureTop; // 1 top orientation, 0 edge orientation
    std::int32_t sideColourOn;
    ColourRef sideColour;
    ColourRef lightColour;
    PathField texturePath;
    std::int32_t textureLength; // bytes embedded after the block in a project file
};

#pragma pack(pop)

static_assert(sizeof(LogFont) == 60);
static_assert(offsetof(LogFont, weight) == 16);
static_assert(offsetof(LogFont, italic) == 20);
static_assert(offsetof(LogFont, pitchAndFamily) == 27);
static_assert(offsetof(LogFont, faceName) == 28);
static_assert(sizeof(WarpParams) == 32);

static_assert(sizeof(VectorData) == 1162);
static_assert(offsetof(VectorData, shapeCategory) == 520);
static_assert(offsetof(VectorData, shapeFile) == 780);
static_assert(offsetof(VectorData, isShape) == 1040);
static_assert(offsetof(VectorData, charRotation) == 1041);
static_assert(offsetof(VectorData, charSpacing) == 1045);
static_assert(offsetof(VectorData, outlineOn) == 1049);
static_assert(offsetof(VectorData, outlineColour) == 1050);
static_assert(offsetof(VectorData, outlineWidth) == 1054);
static_assert(offsetof(VectorData, font) == 1058);
static_assert(offsetof(VectorData, textMode) == 1118);
static_assert(offsetof(VectorData, warp) == 1126);
static_assert(offsetof(VectorData, shapeLength) == 1158);

static_assert(sizeof(Object3DSettings) == 580);
static_assert(offsetof(Object3DSettings, viewAngle) == 4);
static_assert(offsetof(Object3DSettings, shininess) == 32);
static_assert(offsetof(Object3DSettings, sideTextureOn) == 36);
static_assert(offsetof(Object3DSettings, sideTextureTop) == 40);
static_assert(offsetof(Object3DSettings, sideColourOn) == 44);
static_assert(offsetof(Object3DSettings, sideColour) == 48);
static_assert(offsetof(Object3DSettings, lightColour) == 52);
static_assert(offsetof(Object3DSettings, texturePath) == 56);
static_assert(offsetof(Object3DSettings, textureLength) == 576);

// Zero-fills the block and writes the defaults; also the editor's 3D reset (effect off).
void resetObject3DSettings(Object3DSettings& settings);
void setDefaultFont(LogFont& font);
