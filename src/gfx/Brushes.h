#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QRectF>

#include <vector>

namespace gfx {

// A linear gradient from `from` to `to` across `rect` at `angleDegrees` (clockwise on screen,
// not scaled with the rectangle), repeating mirrored beyond it. With gamma correction the
// colours blend in linear light.
QBrush linearGradientBrush(QRectF rect, QColor from, QColor to, float angleDegrees, bool gamma);

// One point of a blend: position 0 is the boundary and 1 the centre; factor is the share of
// the centre colour there. Factors between points are interpolated linearly.
struct BlendPoint {
    float position;
    float factor;
};

// The gradient of an ellipse from its centre colour to its surround colour, shaped by a blend.
QBrush ellipseGradientBrush(QRectF ellipse, QColor centre, QColor surround,
                            const std::vector<BlendPoint>& blend, bool gamma);

enum class TextureWrap { Tile, Clamp };
// A picture brush anchored at the origin, the picture at `scale` times its size. Clamped, the
// picture is painted once over `area` (nothing beyond it); tiled, it repeats.
QBrush textureBrush(const QImage& picture, TextureWrap wrap, QSize area, double scale = 1.0);

// A pen of the given colour and width in world units, with the outline defaults: flat caps,
// mitred joins.
QPen outlinePen(QColor colour, float width);

// Linear interpolation of two colours, in linear light when `gamma` is set.
QColor blendColours(QColor from, QColor to, float t, bool gamma);

} // namespace gfx
