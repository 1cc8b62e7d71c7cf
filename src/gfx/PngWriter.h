#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace gfx {

// How hard the PNG writer works for a small file.
enum class PngCompression {
    // Rows stored unfiltered and deflated at a middle level: logos are mostly areas of one
    // colour, which the match finder takes whole, so the file stays within a few percent of
    // the adaptive filters' at a fraction of their cost.
    Fast,
    // Deflated at a strong level, the rows filtered adaptively or not at all, whichever packs
    // smaller (large pictures, streamed, always filtered).
    Smallest,
};

// Writes the picture as a PNG file: 8 bits per channel, RGBA (RGB for a format without alpha),
// with the resolution when the picture has one. False, with the reason, when the device
// refuses the data or memory is short.
[[nodiscard]] bool writePng(QIODevice& device, const QImage& picture, PngCompression compression,
                            QString* error = nullptr);

} // namespace gfx
