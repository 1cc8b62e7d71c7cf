#include "Encoders.h"

#include "gfx/Bitmap.h"
#include "gfx/PngWriter.h"

#include <QImageWriter>
#include <QSaveFile>

namespace exporting {

namespace {

Outcome writeWithQt(const QImage& picture, const QString& path, const char* format,
                    const std::function<void(QImageWriter&)>& configure)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file, format);
    configure(writer);
    if (!writer.write(picture)) {
        const QString why = writer.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return Outcome::success();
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

Outcome writeJpeg(const QImage& picture, const QString& path, int quality)
{
    const QImage rgb = flattenOnWhite(picture).convertToFormat(QImage::Format_RGB888);
    return writeWithQt(rgb, path, "jpeg",
                       [quality](QImageWriter& w) { w.setQuality(std::clamp(quality, 0, 100)); });
}

Outcome writePng(const QImage& picture, const QString& path, gfx::PngCompression compression)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (QString why; !gfx::writePng(file, picture, compression, &why)) {
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return Outcome::success();
}

Outcome writeTiff(const QImage& picture, const QString& path)
{
    const QImage rgb = flattenOnWhite(picture).convertToFormat(QImage::Format_RGB888);
    // QTiffHandler's compression 1 is LZW: lossless and read everywhere.
    return writeWithQt(rgb, path, "tiff", [](QImageWriter& w) { w.setCompression(1); });
}

} // namespace exporting
