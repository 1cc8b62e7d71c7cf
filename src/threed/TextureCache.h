#pragma once

#include <QString>

#include <cstdint>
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

// The process's texture pictures by path. Each is decoded and resampled once; entries stay for
// the whole run, so a file changed on disk is not read again.
const CachedTexture& cachedTexture(const QString& path);

} // namespace threed
