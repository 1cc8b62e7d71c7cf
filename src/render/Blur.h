#pragma once

#include <QImage>

#include <cstdint>

// The exponential (first-order recursive) blur: two passes per direction whatever the radius,
// so a radius of 100 costs what a radius of 2 does. Every line is blurred in single precision
// with c = exp(-1/radius), g = (1 - c)/(1 + c), e = 1/(1 - c); rows first, then columns on the
// rows' byte results.

// Blurs blue, green, red and alpha. Nothing happens for a radius <= 0. With softEdge, alpha is
// then shaped by the smoothing curve.
void blur(QImage& bitmap, float radius, bool softEdge);

// Sharpens blue, green and red by `amount` times their difference from the blur.
void unsharpMask(QImage& bitmap, float radius, float amount);

// Blurs only the alpha channel and shapes it with the smoothing curve (the shadow's blur).
void blurAlpha(QImage& bitmap, float radius);

// T(a) = round(255 x (3t^2 - 2t^3)), t = a / 255.
std::uint8_t smoothAlpha(std::uint8_t alpha);
void applySmoothAlpha(QImage& bitmap);
