#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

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

// A PNG written a band of rows at a time, for pictures too large to hold whole: the rows are
// filtered as PngCompression says and deflated as they come, into one stream. A picture
// written whole that large (see writePng) comes out byte for byte the same.
class PngRowWriter {
public:
    PngRowWriter(QIODevice& device, QSize size, bool alpha, int dotsPerMetreX, int dotsPerMetreY,
                 PngCompression compression);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // The next rows, top first, as wide as the picture. False once anything failed.
    [[nodiscard]] bool write(const QImage& band);
    // After the last row: ends the file. False, with the reason, when any step failed or rows
    // are missing.
    [[nodiscard]] bool finish(QString* error = nullptr);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

} // namespace gfx
