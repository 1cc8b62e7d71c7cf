#include "Encoders.h"

#include "gfx/Bitmap.h"
#include "platform/FileIo.h"

#include <QBuffer>
#include <QImageWriter>

#include <functional>

namespace exporting {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Encoded in memory first: the encoders meet a failed write each in their own way (a message on
// standard error, an error code, or success all the same); one write of the result fails plainly.
bool encodeWithQt(const QImage& picture, QIODevice& device, const char* format,
                  const std::function<void(QImageWriter&)>& configure, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    configure(writer);
    if (!writer.write(picture)) {
        setError(error, writer.errorString());
        return false;
    }
    if (device.write(bytes) != bytes.size()) {
        setError(error, device.errorString());
        return false;
    }
    return true;
}

} // namespace

QImage flattenOnWhite(const QImage& picture)
{
    QImage flat = picture.convertToFormat(QImage::Format_ARGB32);
    const qsizetype count = gfx::pixelCount(flat);
    const std::uint32_t* source = gfx::pixels(std::as_const(flat));
    qsizetype first = 0;
    while (first < count && (source[first] >> 24) == 255)
        ++first;
    if (first == count)
        return flat;
    std::uint32_t* p = gfx::pixels(flat);
    for (qsizetype i = first; i < count; ++i) {
        const std::uint32_t c = p[i];
        const std::uint32_t a = c >> 24;
        auto blend = [a](std::uint32_t v) { return (v * a + 255 * (255 - a) + 127) / 255; };
        p[i] = 0xFF000000u | blend((c >> 16) & 255) << 16 | blend((c >> 8) & 255) << 8 |
               blend(c & 255);
    }
    return flat;
}

bool encodeJpeg(const QImage& picture, QIODevice& device, int quality, QString* error)
{
    const QImage rgb = flattenOnWhite(picture).convertToFormat(QImage::Format_RGB888);
    return encodeWithQt(
        rgb, device, "jpeg",
        [quality](QImageWriter& w) { w.setQuality(std::clamp(quality, 0, 100)); }, error);
}

bool encodePng(const QImage& picture, QIODevice& device, QString* error)
{
    return encodeWithQt(
        picture, device, "png", [](QImageWriter&) {}, error);
}

bool encodeTiff(const QImage& picture, QIODevice& device, QString* error)
{
    const QImage rgb = flattenOnWhite(picture).convertToFormat(QImage::Format_RGB888);
    // QTiffHandler's compression 1 is LZW: lossless and read everywhere.
    return encodeWithQt(
        rgb, device, "tiff", [](QImageWriter& w) { w.setCompression(1); }, error);
}

bool writeJpeg(const QImage& picture, const QString& path, int quality, QString* error)
{
    return platform::writeFileAtomically(
        path,
        [&](QIODevice& device, QString* why) { return encodeJpeg(picture, device, quality, why); },
        error);
}

bool writePng(const QImage& picture, const QString& path, QString* error)
{
    return platform::writeFileAtomically(
        path, [&](QIODevice& device, QString* why) { return encodePng(picture, device, why); },
        error);
}

bool writeTiff(const QImage& picture, const QString& path, QString* error)
{
    return platform::writeFileAtomically(
        path, [&](QIODevice& device, QString* why) { return encodeTiff(picture, device, why); },
        error);
}

bool writeBmp(const QImage& picture, const QString& path, BmpDepth depth, QString* error)
{
    return platform::writeFileAtomically(
        path,
        [&](QIODevice& device, QString* why) { return encodeBmp(picture, device, depth, why); },
        error);
}

bool writeGif(const QImage& picture, const QString& path, QString* error)
{
    return platform::writeFileAtomically(
        path, [&](QIODevice& device, QString* why) { return encodeGif(picture, device, why); },
        error);
}

} // namespace exporting
