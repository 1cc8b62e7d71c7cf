#pragma once

#include "document/Colour.h"
#include "document/TextField.h"
#include "document/VectorRecords.h"

#include <cstddef>
#include <cstdint>

namespace editor {

// The record through which the property panels and the canvas exchange values: the panels
// write an edit's value and send its property code; the canvas applies it, and after every
// change writes the top-most selected object's properties back. Integers are 32-bit signed,
// colours ColourRef; the comments give the range each field holds.

// The page selector: which colour section the colour page opens on its next refresh.
enum class PanelPage : std::int32_t {
    Remembered = -1, // the canvas holds a page remembered by an effect reset
    None = 0,
    Gradient = 1,
    SolidColour = 2,
    PictureFill = 3,
    ColourAdjust = 4,
};

// The colour, gradient and picture-fill sections' mode.
inline constexpr std::int32_t kModeColourise = 0;
inline constexpr std::int32_t kModeAdjust = 1;

// The concave text's edge mode.
inline constexpr std::int32_t kEdgeBoth = 0;
inline constexpr std::int32_t kEdgeTop = 1;
inline constexpr std::int32_t kEdgeBottom = 2;

#pragma pack(push, 1)

struct PanelControl {
    std::int32_t changeBegins; // 0/1: the next property code is a gesture's begin phase
    std::int32_t pageSelector; // PanelPage
};

struct PanelObjectBlock {
    std::int32_t opacity;  // 0-255
    std::int32_t rotation; // 0-359
    std::int32_t flipHorizontal;
    std::int32_t flipVertical;
    LogFont font;
    AnsiField<255> text; // up to 254 characters
};

struct PanelTextBlock {
    std::int32_t charSpacing;  // 0-800
    std::int32_t charRotation; // 0-359
    std::int32_t radius;       // 1-1200, circular P0 + 600
    std::int32_t concavity;    // -90-200, concave P2 x 100
    std::int32_t edgeMode;     // kEdgeBoth, kEdgeTop, kEdgeBottom
    std::int32_t frequency;    // 0-200, wavy P2 x 100
    std::int32_t phase;        // 0-359, wavy P3
    std::int32_t amplitude;    // -100-100, wavy P4 x 100
    std::int32_t verticalWave; // 0/1, wavy P5
};

struct PanelAdjustBlock {
    std::int32_t contrast;   // -100-100
    std::int32_t brightness; // -100-100
    std::int32_t saturation; // -100-100
    std::int32_t hue;        // -180-180
    std::int32_t tintRed;    // 0-255 each
    std::int32_t tintGreen;
    std::int32_t tintBlue;
};

struct PanelGradientBlock {
    ColourRef colour1;
    std::int32_t alpha1; // 0-255
    ColourRef colour2;
    std::int32_t alpha2; // 0-255
    std::int32_t angle;  // 0-359
    std::int32_t cycles; // 1-400, hundredths
    std::int32_t radial; // 0/1
    std::int32_t gammaCorrection;
    std::int32_t mode; // kModeColourise, kModeAdjust
};

struct PanelSolidBlock {
    ColourRef colour;
    std::int32_t alpha; // 0-255
    std::int32_t mode;
};

struct PanelPictureFillBlock {
    AnsiField<260> path;
    std::int32_t tile; // 0/1
    std::int32_t mode;
};

struct PanelShadowBlock {
    ColourRef colour;
    std::int32_t opacity; // 0-255
    std::int32_t offsetX; // -100-100
    std::int32_t offsetY; // -100-100
    std::int32_t radius;  // 0-150, quarters of a pixel
};

struct PanelBlurBlock {
    std::int32_t amount; // 0-100, quarters of a pixel
};

struct PanelOutlineBlock {
    ColourRef colour;
    std::int32_t opacity; // 0-255
    std::int32_t width;   // 0-16
};

// One 0/1 flag per check box of the filters section, in the order of codes 145 to 150.
struct PanelFilterBlock {
    std::int32_t average;
    std::int32_t sharpen;
    std::int32_t emboss;
    std::int32_t edge;
    std::int32_t invert;
    std::int32_t greyscale;
};

// The 3D sliders store their integer position as a float.
struct Panel3DBlock {
    float viewAngle;       // 45, 90, 135 or 0
    float depth;           // 0-100
    float turn;            // -180-180
    float tilt;            // -180-180
    float lightHorizontal; // -180-180
    float lightVertical;   // -90-90
    float shininess;       // 0-100
    float lightIntensity;  // 0-100
    ColourRef sideColour;
    ColourRef lightColour;
    std::int32_t sideColourOn;   // 0/1
    std::int32_t sideTextureOn;  // 0/1
    std::int32_t sideTextureTop; // 1 top orientation, 0 edge orientation
    AnsiField<260> texturePath;
};

struct PanelState {
    PanelControl control;
    PanelObjectBlock object;
    PanelTextBlock text;
    PanelAdjustBlock adjust;
    PanelGradientBlock gradient;
    PanelSolidBlock solid;
    PanelPictureFillBlock pictureFill;
    PanelShadowBlock shadow;
    PanelBlurBlock blur;
    PanelOutlineBlock outline;
    PanelFilterBlock filters;
    Panel3DBlock threeD;
    AnsiField<260> pluginName; // the plug-in the plug-ins page last applied or removed
};

#pragma pack(pop)

static_assert(sizeof(PanelControl) == 8);
static_assert(sizeof(PanelObjectBlock) == 331);
static_assert(offsetof(PanelObjectBlock, font) == 16);
static_assert(offsetof(PanelObjectBlock, text) == 76);
static_assert(sizeof(PanelTextBlock) == 36);
static_assert(sizeof(PanelAdjustBlock) == 28);
static_assert(sizeof(PanelGradientBlock) == 36);
static_assert(sizeof(PanelSolidBlock) == 12);
static_assert(sizeof(PanelPictureFillBlock) == 268);
static_assert(sizeof(PanelShadowBlock) == 20);
static_assert(sizeof(PanelBlurBlock) == 4);
static_assert(sizeof(PanelOutlineBlock) == 12);
static_assert(sizeof(PanelFilterBlock) == 24);
static_assert(sizeof(Panel3DBlock) == 312);
static_assert(offsetof(Panel3DBlock, sideColour) == 32);
static_assert(offsetof(Panel3DBlock, sideColourOn) == 40);
static_assert(offsetof(Panel3DBlock, texturePath) == 52);

static_assert(offsetof(PanelState, object) == 8);
static_assert(offsetof(PanelState, text) == 339);
static_assert(offsetof(PanelState, adjust) == 375);
static_assert(offsetof(PanelState, gradient) == 403);
static_assert(offsetof(PanelState, solid) == 439);
static_assert(offsetof(PanelState, pictureFill) == 451);
static_assert(offsetof(PanelState, shadow) == 719);
static_assert(offsetof(PanelState, blur) == 739);
static_assert(offsetof(PanelState, outline) == 743);
static_assert(offsetof(PanelState, filters) == 755);
static_assert(offsetof(PanelState, threeD) == 779);
static_assert(offsetof(PanelState, pluginName) == 1091);
static_assert(sizeof(PanelState) == 1351);

// The record as the settings panel starts it: zero-filled, then the object block's font
// defaults; the control word is 0.
PanelState defaultPanelState();

} // namespace editor
