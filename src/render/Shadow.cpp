#include "Shadow.h"

#include "Blur.h"

#include "gfx/Bitmap.h"
#include "gfx/BitmapView.h"
#include "gfx/ColourMatrix.h"

#include <cmath>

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
    if (cache.shadow.size() == size) {
        gfx::clear(cache.shadow);
    } else {
        cache.shadow = gfx::createBitmap(size);
        if (cache.shadow.isNull())
            return fail(QStringLiteral("cannot create a %1 x %2 shadow bitmap")
                            .arg(size.width())
                            .arg(size.height()));
    }
    cache.shadowRect = QRect(QPoint(0, 0), size);

    gfx::ColourMatrix opacity = gfx::identityMatrix();
    opacity[18] = float(alphaOf(shadow.colour)) / 255.0f;
    gfx::drawThroughMatrix(cache.shadow, QPoint(2 * r, 2 * r), cache.display, opacity);

    const std::uint32_t colour = shadow.colour & 0x00FFFFFFu;
    for (std::uint32_t& p : gfx::BitmapView(cache.shadow).pixels())
        p = (p & 0xFF000000u) | colour;

    if (radius != 0.0f)
        blurAlpha(cache.shadow, radius);
    return Outcome::success();
}
