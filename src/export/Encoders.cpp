/*
 * Encodes a QImage as JPEG, PNG or TIFF onto any device, and wraps each encoder, BMP and GIF
 * included, in platform::writeFileAtomically so that a target is written whole or not at all. JPEG
 * and TIFF go through Qt's image writers by way of encodeWithQt, which encodes into a memory
 * buffer and then makes one write to the device. PNG goes through gfx::writePng. Formats that
 * cannot hold alpha pass through flattenOnWhite first.
 */
#include "Encoders.h"

#include "gfx/Bitmap.h"
#include "gfx/PngWriter.h"
#include "platform/FileIo.h"

#include <QBuffer>
#include <QImageWriter>

#include <functional>

namespace exporting {

namespace {

// Encoded in memory first: the encoders meet a failed write each in their own way (a message on
// standard error, an error code, or success all the same); one write of the result fails plainly.
Outcome encodeWithQt(const QImage& picture, QIODevice& device, const char* format,
                     const std::function<void(QImageWriter&)>& configure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    configure(writer);
    // The writer's own error string is returned when the encoding into the buffer fails, before
    // anything reaches the device.
    if (!writer.write(picture))
        return fail(writer.errorString());
    // A short write counts as a failure too, so a full disk comes back with the device's error
    // string.
    if (device.write(bytes) != bytes.size())
        return fail(device.errorString());
    return Outcome::success();
}

} // namespace

QImage flattenOnWhite(const QImage& picture)
{
    QImage flat = picture.convertToFormat(QImage::Format_ARGB32);
    const qsizetype count = gfx::pixelCount(flat);
    const std::uint32_t* source = gfx::pixels(std::as_const(flat));
    // Finds the first pixel that is not fully opaque. Pixels before it need no blending, and an
    // opaque picture returns after this one scan, unchanged.
    qsizetype first = 0;
    while (first < count && (source[first] >> 24) == 255)
        ++first;
    if (first == count)
        return flat;
    std::uint32_t* p = gfx::pixels(flat);
    for (qsizetype i = first; i < count; ++i) {
        const std::uint32_t c = p[i];
        const std::uint32_t a = c >> 24;
        // The stored channel is weighted by alpha, white makes up the rest, and the +127 rounds to
        // nearest. For a=128 and v=0: (0 + 255*127 + 127) / 255 = 32512 / 255 = 127. For a=0 the
        // result is 255, white. For a=255 it is v itself.
        auto blend = [a](std::uint32_t v) { return (v * a + 255 * (255 - a) + 127) / 255; };
        p[i] = 0xFF000000u | blend((c >> 16) & 255) << 16 | blend((c >> 8) & 255) << 8 |
               blend(c & 255);
    }
    return flat;
}

Outcome encodeJpeg(const QImage& picture, QIODevice& device, int quality)
{
    // JPEG holds no alpha, so the picture is blended onto white and reduced to 24-bit rows.
    const QImage rgb = flattenOnWhite(picture).convertToFormat(QImage::Format_RGB888);
    return encodeWithQt(rgb, device, "jpeg",
                        [quality](QImageWriter& w) { w.setQuality(std::clamp(quality, 0, 100)); });
}

Outcome encodePng(const QImage& picture, QIODevice& device, gfx::PngCompression compression)
{
    if (QString why; !gfx::writePng(device, picture, compression, &why))
        return fail(why);
    return Outcome::success();
}

Outcome encodeTiff(const QImage& picture, QIODevice& device, TiffAlpha alpha)
{
    // Keep converts to ARGB32 so that the alpha channel reaches the TIFF. Flatten blends onto
    // white and drops it.
    const QImage pixels = alpha == TiffAlpha::Keep
                              ? picture.convertToFormat(QImage::Format_ARGB32)
                              : flattenOnWhite(picture).convertToFormat(QImage::Format_RGB888);
    // QTiffHandler's compression 1 is LZW: lossless and read everywhere.
    return encodeWithQt(pixels, device, "tiff", [](QImageWriter& w) { w.setCompression(1); });
}

Outcome writeJpeg(const QImage& picture, const QString& path, int quality)
{
    return platform::writeFileAtomically(
        path, [&](QIODevice& device) { return encodeJpeg(picture, device, quality); });
}

Outcome writePng(const QImage& picture, const QString& path, gfx::PngCompression compression)
{
    return platform::writeFileAtomically(
        path, [&](QIODevice& device) { return encodePng(picture, device, compression); });
}

Outcome writeTiff(const QImage& picture, const QString& path, TiffAlpha alpha)
{
    return platform::writeFileAtomically(
        path, [&](QIODevice& device) { return encodeTiff(picture, device, alpha); });
}

Outcome writeBmp(const QImage& picture, const QString& path, BmpDepth depth)
{
    return platform::writeFileAtomically(
        path, [&](QIODevice& device) { return encodeBmp(picture, device, depth); });
}

Outcome writeGif(const QImage& picture, const QString& path)
{
    return platform::writeFileAtomically(
        path, [&](QIODevice& device) { return encodeGif(picture, device); });
}

} // namespace exporting
