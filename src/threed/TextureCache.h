#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace threed {

// A texture picture resampled to a square of `side` pixels, bytes B, G, R, A, top row first.
// width and height are the picture's own, 0 when it could not be loaded (its pixels are then
// fully transparent).
struct CachedTexture {
    int width = 0;
    int height = 0;
    int side = 256;
    std::vector<std::uint32_t> pixels;
};

// Texture pictures by path. Each is decoded and resampled once; entries stay as long as the
// cache, so a file changed on disk is not read again. One cache serves the whole engine.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const CachedTexture& texture(const QString& path);

private:
    std::map<QString, CachedTexture> m_entries;
};

} // namespace threed
