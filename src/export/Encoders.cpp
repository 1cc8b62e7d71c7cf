#include "Encoders.h"

#include "gfx/Bitmap.h"
#include "gfx/PngWriter.h"

#include <QImageWriter>
#include <QSaveFile>

namespace exporting {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool writeWithQt(const QImage& picture, const QString& path, const char* format,
                 const std::function<void(QImageWriter&)>& configure, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    QImageWriter writer(&file, format);
    configure(writer);
    if (!writer.write(picture)) {
        setError(error, writer.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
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

bool writeJpeg(const QImage& picture, const QString& path, int quality, QString* error)
{
    const QImage rgb = flattenOnWhite(picture).convertToFormat(QImage::Format_RGB888);
    return writeWithQt(
        rgb, path, "jpeg",
        [quality](QImageWriter& w) { w.setQuality(std::clamp(quality, 0, 100)); }, error);
}

bool writePng(const QImage& picture, const QString& path, QString* error,
              gfx::PngCompression compression)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (!gfx::writePng(file, picture, compression, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool writeTiff(const QImage& picture, const QString& path, QString* error)
{
    const QImage rgb = flattenOnWhite(picture).convertToFormat(QImage::Format_RGB888);
    // QTiffHandler's compression 1 is LZW: lossless and read everywhere.
    return writeWithQt(
        rgb, path, "tiff", [](QImageWriter& w) { w.setCompression(1); }, error);
}

} // namespace exporting
