/*
 * Maps the fractions (u, v) to a pixel of the object's cached display bitmap, and counts a hit
 * when that pixel has any coverage.
 */
#include "HitTest.h"

#include "VectorGeometry.h"

#include "gfx/Bitmap.h"

bool hitTest(const LogoObject& object, double u, double v)
{
    const ObjectProperties& p = object.properties();
    if (p.hidden || p.locked || !(u >= 0 && u <= 1 && v >= 0 && v <= 1))
        return false;
    const RenderCache& cache = object.cache();
    // The fractions are truncated: u = 0.5 over a content width of 101 gives column 50.
    int px = int(u * cache.contentRect.width());
    int py = int(v * cache.contentRect.height());
    // A vector object's content sits inside the transparent margin of its bitmap.
    if (object.kind() == ObjectKind::Vector) {
        px += int(kBitmapMargin);
        py += int(kBitmapMargin);
    }
    if (!cache.display.valid(px, py))
        return false;
    // The top byte of each 32-bit pixel is read as alpha, and any nonzero value counts as a hit.
    return (gfx::pixels(cache.display)[qsizetype(py) * cache.display.width() + px] >> 24) != 0;
}
