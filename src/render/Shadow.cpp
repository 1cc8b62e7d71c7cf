#include "Shadow.h"

#include "Blur.h"

#include "gfx/Bitmap.h"
#include "gfx/BitmapView.h"
#include "gfx/ColourMatrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A negative radius would shrink the bitmap below the object; it blurs nothing either way.
float blurRadiusOf(const ShadowSettings& shadow)
{
    return std::isfinite(shadow.blurRadius) ? std::max(float{shadow.blurRadius}, 0.0f) : 0.0f;
}

} // namespace

int shadowBlurRadius(const ShadowSettings& shadow)
{
    return int(std::ceil(std::min(blurRadiusOf(shadow), 4096.0f)));
}

Outcome runShadowStage(LogoObject& object)
{
    RenderCache& cache = object.cache();
    if (cache.display.isNull())
        return fail(QStringLiteral("the object has no display bitmap to cast a shadow"));
    const ShadowSettings& shadow = object.properties().shadow;
    const float radius = blurRadiusOf(shadow);
    const int r = shadowBlurRadius(shadow);
    const QSize size(cache.display.width() + 4 * r, cache.display.height() + 4 * r);
    // Every pixel is written below: an existing bitmap of the size is reused as it is.
    if (cache.shadow.size() != size) {
        cache.shadow = gfx::createBitmap(size);
        if (cache.shadow.isNull())
            return fail(QStringLiteral("cannot create a %1 x %2 shadow bitmap")
                            .arg(size.width())
                            .arg(size.height()));
    }
    cache.shadowRect = QRect(QPoint(0, 0), size);

    // The display drawn in through a matrix that only scales alpha, then every colour replaced
    // by the shadow's: only the drawn alpha survives, so one pass writes the result directly.
    const auto opacity = gfx::scaledAlphaTable(float(alphaOf(shadow.colour)) / 255.0f);
    const std::uint32_t colour = shadow.colour & 0x00FFFFFFu;
    const gfx::BitmapView out(cache.shadow);
    const gfx::ConstBitmapView in(std::as_const(cache.display));
    for (int y = 0; y < size.height(); ++y) {
        std::uint32_t* row = out.row(y);
        const int sy = y - 2 * r;
        if (sy < 0 || sy >= in.height()) {
            std::fill(row, row + size.width(), colour);
            continue;
        }
        const std::uint32_t* source = in.row(sy);
        std::fill(row, row + 2 * r, colour);
        for (int x = 0; x < in.width(); ++x)
            row[2 * r + x] = (std::uint32_t(opacity[source[x] >> 24]) << 24) | colour;
        std::fill(row + 2 * r + in.width(), row + size.width(), colour);
    }

    if (radius != 0.0f)
        blurAlpha(cache.shadow, radius);
    return Outcome::success();
}
