/*
 * Returns the cached texture for a path and builds it on the first request. Its pixels start all
 * zero, and a picture that loads is resampled bicubically into the square and copied over them.
 */
#include "TextureCache.h"

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"
#include "gfx/Resample.h"

#include <map>

namespace threed {

const CachedTexture& TextureCache::texture(const QString& path)
{
    auto& cache = m_entries;
    if (const auto it = cache.find(path); it != cache.end())
        return it->second;
    CachedTexture entry;
    entry.pixels.assign(std::size_t(entry.side) * std::size_t(entry.side), 0);
    const QImage picture = gfx::loadPicture(path);
    if (!picture.isNull()) {
        entry.width = picture.width();
        entry.height = picture.height();
        QImage square = gfx::createBitmap(entry.side, entry.side);
        gfx::drawResampled(square, square.rect(), picture, gfx::Interpolation::HighQualityBicubic);
        const std::uint32_t* source = gfx::pixels(square);
        std::copy(source, source + entry.pixels.size(), entry.pixels.begin());
    }
    // Failed loads are cached too, so a missing file is not retried. References into the std::map
    // stay valid across later inserts.
    return cache.emplace(path, std::move(entry)).first->second;
}

} // namespace threed
