#include "Shadow.h"

#include "Blur.h"

#include "gfx/Bitmap.h"
#include "gfx/BitmapView.h"
#include "gfx/ColourMatrix.h"

#include <cmath>

Outcome runShadowStage(LogoObject& object)
{
    RenderCache& cache = object.cache();
    if (cache.display.isNull())
        return fail(QStringLiteral("the object has no display bitmap to cast a shadow"));
    const ShadowSettings& shadow = object.properties().shadow;
    // A negative radius would shrink the bitmap below the object; it blurs nothing either way.
    const float radius =
        std::isfinite(shadow.blurRadius) ? std::max(float{shadow.blurRadius}, 0.0f) : 0.0f;
    const int r = int(std::ceil(std::min(radius, 4096.0f)));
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
