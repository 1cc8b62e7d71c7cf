/*
 * Turns an object's fill settings into a brush stored in its render cache, and multiplies a bitmap
 * by such a brush. Solid, linear, radial and picture fills each size their brush from the cache's
 * bitmap rectangle. The radial fill's colour stops come from radialBlend. buildFillBrush must run
 * before the cached brush is passed to multiplyByBrush, and it clears any earlier brush first.
 */
#include "FillBrush.h"

#include "gfx/Bitmap.h"
#include "gfx/Brushes.h"

#include <QPainter>

#include <cmath>

namespace {

// Treats the stored value as a packed ARGB value with alpha, so a colour's transparency reaches
// the brush.
QColor colour(Argb argb)
{
    return QColor::fromRgba(argb);
}

} // namespace

// Samples (sin(pi x cycles x p) + 1) / 2 at n + 1 evenly spaced positions p from 0 to 1. For
// example, cycles 1 gives n = 9 and 10 points, with a factor of 0.5 at both ends and 1 at p = 0.5.
RadialBlend radialBlend(float cycles)
{
    RadialBlend blend;
    // Eight steps per cycle, plus one so that even cycles of 0 gives n = 1 and two points, both
    // with factor 0.5.
    const int n = int(std::ceil(cycles * 8.0f)) + 1;
    // A negative or huge cycle count returns empty vectors, which buildFillBrush reports as out of
    // range.
    if (n < 1 || n > 100000)
        return blend;
    for (int i = 0; i <= n; ++i) {
        const float p = float(i) / float(n);
        blend.positions.push_back(p);
        blend.factors.push_back((std::sin(3.1415927f * cycles * p) + 1.0f) / 2.0f);
    }
    return blend;
}

Outcome buildFillBrush(LogoObject& object, double scale)
{
    RenderCache& cache = object.cache();
    // The brush is cleared first, so a fill that fails or has type None leaves no stale brush
    // behind.
    cache.fillBrush.reset();
    const FillSettings& fill = object.properties().fill;
    const QSizeF size = cache.bitmapRect.size();
    const double w = size.width(), h = size.height();
    switch (static_cast<FillType>(fill.type)) {
    case FillType::None:
        return Outcome::success();
    case FillType::Solid:
        cache.fillBrush = QBrush(colour(fill.colour1));
        return Outcome::success();
    case FillType::Linear: {
        // The condition is written negated so that NaN is rejected along with zero and negative
        // values; it also keeps the division below away from zero.
        if (!(fill.cycles > 0.0f)) {
            return fail(QStringLiteral("gradient cycles must be positive"));
        }
        // One gradient period spans the longer side divided by the cycles. For example, a 200 x
        // 100 rectangle with 2 cycles gives a 100-pixel square.
        const double length = std::max(w, h) / double(fill.cycles);
        cache.fillBrush =
            gfx::linearGradientBrush(QRectF(0, 0, length, length), colour(fill.colour1),
                                     colour(fill.colour2), fill.angle, fill.gammaCorrection != 0);
        return Outcome::success();
    }
    case FillType::Radial: {
        // The gradient square has the bitmap's diagonal as its side and is centred on the bitmap,
        // so it covers the corners. For example, 300 x 400 gives d = 500 and a square at (-100,
        // -50).
        const double d = std::sqrt(w * w + h * h);
        const RadialBlend blend = radialBlend(fill.cycles);
        if (blend.positions.empty()) {
            return fail(QStringLiteral("gradient cycles out of range"));
        }
        std::vector<gfx::BlendPoint> points;
        for (std::size_t i = 0; i < blend.positions.size(); ++i)
            points.push_back({blend.positions[i], blend.factors[i]});
        cache.fillBrush = gfx::ellipseGradientBrush(QRectF(w / 2 - d / 2, h / 2 - d / 2, d, d),
                                                    colour(fill.colour1), colour(fill.colour2),
                                                    points, fill.gammaCorrection != 0);
        return Outcome::success();
    }
    case FillType::Picture: {
        // The picture is loaded into the cache's fillPicture, which is read right after; the
        // reason for a load failure is attached to the message.
        if (Outcome loaded = object.loadFillPicture(fill.picturePath.text()); !loaded)
            return fail(QStringLiteral("cannot load the fill picture %1: %2")
                            .arg(fill.picturePath.text(), loaded.reason()));
        const QImage& picture = cache.fillPicture;
        cache.fillBrush = gfx::textureBrush(
            picture, fill.pictureTiled ? gfx::TextureWrap::Tile : gfx::TextureWrap::Clamp,
            cache.bitmapRect.size(), scale);
        return Outcome::success();
    }
    }
    // Reached only when the stored type is not one of the enumerated cases, since every case
    // returns.
    return fail(QStringLiteral("unknown fill type %1").arg(fill.type));
}

// The brush is first painted into a layer the size of the bitmap, and then the two are combined
// pixel by pixel in place. It returns false, leaving the bitmap untouched, when either image is
// null.
bool multiplyByBrush(QImage& bitmap, const QBrush& brush, bool colourise)
{
    QImage layer = gfx::createBitmap(bitmap.size());
    if (layer.isNull() || bitmap.isNull())
        return false;
    {
        QPainter painter(&layer);
        // Source mode copies the brush's own alpha into the layer instead of blending it over the
        // layer's initial pixels.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(layer.rect(), brush);
    }
    std::uint32_t* s = gfx::pixels(bitmap);
    const std::uint32_t* b = gfx::pixels(layer);
    const qsizetype n = gfx::pixelCount(bitmap);
    for (qsizetype i = 0; i < n; ++i) {
        const std::uint32_t sp = s[i], bp = b[i];
        auto byte = [](std::uint32_t p, int shift) { return (p >> shift) & 0xFF; };
        if (!colourise) {
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8)
                out |= (((byte(bp, shift) + 1) * byte(sp, shift)) >> 8) << shift;
            s[i] = out;
        } else {
            // The weights sum to 256, so shifting right by 8 maps white to 255.
            const std::uint32_t lum =
                (77 * byte(sp, 16) + 150 * byte(sp, 8) + 29 * byte(sp, 0)) >> 8;
            const std::uint32_t k = lum + 1;
            // The brush's colour is scaled by (lum + 1) / 256, so white keeps the brush colour and
            // black gives near black. Alpha is the product of the two alphas, computed the same
            // way as in the adjust branch.
            s[i] = (((k * byte(bp, 0)) >> 8)) | (((k * byte(bp, 8)) >> 8) << 8) |
                   (((k * byte(bp, 16)) >> 8) << 16) |
                   ((((byte(sp, 24) + 1) * byte(bp, 24)) >> 8) << 24);
        }
    }
    return true;
}
