/*
 * Builds a colour-adjustment matrix by multiplying small single-purpose matrices: per-channel
 * scales, a brightness offset, a saturation mix, two-axis rotations and a shear. Hue rotation
 * conjugates a rotation by a fixed frame. The frame is computed once and reused. buildColourMatrix
 * chains everything between the fixed pair K2 and K1, then applies the tint colour's channel
 * factors. The order of the products matters, because matrix multiplication does not commute.
 */
#include "ColourAdjustMatrix.h"

#include <cmath>

namespace colourmatrix {

using gfx::ColourMatrix;
using gfx::identityMatrix;
using gfx::multiply;

constexpr float kRadiansPerDegree = 0.017453292f;

// The fixed pair the object's matrix starts from and is closed with. Their product is close to,
// not exactly, the identity; it is used as it is.
const ColourMatrix K1 = {
    0.5f,     0.3086f, -0.1681f, 0, 0, //
    -0.4407f, 0.6094f, -0.3391f, 0, 0, //
    -0.0593f, 0.082f,  0.5f,     0, 0, //
    0,        0,       0,        1, 0, //
    0.5f,     0,       0.5f,     0, 1,
};
const ColourMatrix K2 = {
    1.383f,   -0.7002f, 0,       0, 0, //
    1,        1,        1,       0, 0, //
    0,        -0.247f,  1.836f,  0, 0, //
    0,        0,        0,       1, 0, //
    -0.6914f, 0.4736f,  -0.918f, 0, 1,
};

ColourMatrix scale(float r, float g, float b, float a)
{
    ColourMatrix m = identityMatrix();
    m[0] = r;
    m[6] = g;
    m[12] = b;
    m[18] = a;
    return m;
}

ColourMatrix brightnessOffset(float t)
{
    ColourMatrix m = identityMatrix();
    m[15] = t;
    m[16] = t;
    m[17] = t;
    return m;
}

// With s = 1, u is 0 and the result is the identity. With s = 0, each channel's three entries all
// take the same weight (0.299, 0.587 or 0.114), so the three colour outputs become one weighted
// grey.
ColourMatrix saturation(float s)
{
    const float u = 1.0f - s;
    ColourMatrix m = identityMatrix();
    m[0] = s + 0.299f * u;
    m[1] = 0.299f * u;
    m[2] = 0.299f * u;
    m[5] = 0.587f * u;
    m[6] = s + 0.587f * u;
    m[7] = 0.587f * u;
    m[10] = 0.114f * u;
    m[11] = 0.114f * u;
    m[12] = s + 0.114f * u;
    return m;
}

// Entries are addressed as i * 5 + j. Zero degrees gives the identity. Swapping i and j flips the
// direction of the turn.
ColourMatrix rotate(float degrees, int i, int j)
{
    const float radians = degrees * kRadiansPerDegree;
    ColourMatrix m = identityMatrix();
    m[i * 5 + i] = std::cos(radians);
    m[j * 5 + j] = std::cos(radians);
    m[i * 5 + j] = std::sin(radians);
    m[j * 5 + i] = -std::sin(radians);
    return m;
}

ColourMatrix shear(float a, float b)
{
    ColourMatrix m = identityMatrix();
    m[2] = a;
    m[7] = b;
    return m;
}

namespace {

// P turns the grey axis onto the blue axis and shears luminance flat; Q undoes it.
struct HueFrame {
    ColourMatrix p;
    ColourMatrix q;
};

// The product with identityMatrix leaves p unchanged. q applies the inverse steps of p in reverse
// order.
HueFrame hueFrame()
{
    ColourMatrix p =
        multiply(multiply(rotate(45.0f, 1, 2), identityMatrix()), rotate(-35.26439f, 2, 0));
    const float luminance[4] = {0.299f, 0.587f, 0.114f, 1.0f};
    float mapped[4] = {0, 0, 0, 0};
    // mapped is the luminance vector carried through the first four columns of p. It is used as
    // its first two components over the third, so mapped[2] must not be zero.
    for (int column = 0; column < 4; ++column)
        for (int k = 0; k < 4; ++k)
            mapped[column] += luminance[k] * p[k * 5 + column];
    const float x = mapped[0] / mapped[2], y = mapped[1] / mapped[2];
    p = multiply(p, shear(x, y));
    const ColourMatrix q =
        multiply(multiply(multiply(shear(-x, -y), identityMatrix()), rotate(35.26439f, 2, 0)),
                 rotate(-45.0f, 1, 2));
    return {p, q};
}

} // namespace

ColourMatrix hueRotation(float degrees)
{
    // Built on the first call only. Every later call reuses the same p and q.
    static const HueFrame frame = hueFrame();
    return multiply(multiply(frame.p, rotate(degrees, 0, 1)), frame.q);
}

// amount 0 makes the middle factor the identity, leaving hueRotation(h) times hueRotation(-h).
ColourMatrix tint(float hueDegrees, float amount)
{
    return multiply(multiply(hueRotation(hueDegrees), scale(1, 1, 1 + amount, 1)),
                    hueRotation(-hueDegrees));
}

} // namespace colourmatrix

gfx::ColourMatrix buildColourMatrix(const ColourAdjust& adjust)
{
    using namespace colourmatrix;
    const float contrast = adjust.contrast;
    // Everything between K2 and K1 is multiplied in a fixed order: contrast, brightness,
    // saturation, hue, then tint.
    gfx::ColourMatrix m = K2;
    m = gfx::multiply(m, scale(contrast, contrast, contrast, 1));
    m = gfx::multiply(m, brightnessOffset(adjust.brightness));
    m = gfx::multiply(m, saturation(adjust.saturation));
    m = gfx::multiply(m, hueRotation(adjust.hue));
    m = gfx::multiply(m, tint(adjust.tintHue, adjust.tintAmount));
    m = gfx::multiply(K1, m);
    const Argb tintColour = adjust.tint;
    // Each tint channel becomes a factor from 0 to 1, for example 255 gives 1.0 and 128 about
    // 0.502.
    return gfx::multiply(
        m, scale(float(redOf(tintColour)) / 255.0f, float(greenOf(tintColour)) / 255.0f,
                 float(blueOf(tintColour)) / 255.0f, float(alphaOf(tintColour)) / 255.0f));
}
