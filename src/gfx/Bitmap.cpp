#include "Bitmap.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace gfx {

QImage createBitmap(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        qint64(width) * height > kMaxBitmapPixels)
        return {};
    QImage bitmap(width, height, QImage::Format_ARGB32);
    if (bitmap.isNull())
        return {};
    bitmap.fill(0);
    return bitmap;
}

void clear(QImage& bitmap)
{
    bitmap.fill(0);
}

void clearAlphaKeepColour(QImage& bitmap)
{
    std::uint32_t* p = pixels(bitmap);
    const qsizetype n = pixelCount(bitmap);
    for (qsizetype i = 0; i < n; ++i)
        p[i] &= 0x00FFFFFFu;
}

void flip(QImage& bitmap, bool horizontal, bool vertical)
{
    if (horizontal || vertical)
        bitmap.mirror(horizontal, vertical);
}

QImage loadPicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Pictures show their stored values: no colour management.
    image.setColorSpace(QColorSpace());
    image.convertTo(QImage::Format_ARGB32);
    return image;
}

bool writePng(const QImage& bitmap, const QString& path, PngCompression compression)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && writePng(file, bitmap, compression) && file.flush();
}

} // namespace gfx
