/*
 * Creates, clears, flips, loads and saves engine bitmaps (ARGB32, see Bitmap.h). Sizes past the
 * bounds are refused before anything is allocated, and PNG output goes through the atomic file
 * writer.
 */
#include "Bitmap.h"

#include "Picture.h"

#include "platform/FileIo.h"

#include <algorithm>

namespace gfx {

QImage createBitmap(int width, int height)
{
    // The product is taken in 64 bits because 32767 x 32767 overflows int; it also exceeds
    // kMaxBitmapPixels, so such a size is refused.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        qint64(width) * height > kMaxBitmapPixels)
        return {};
    QImage bitmap(width, height, QImage::Format_ARGB32);
    // A null QImage here means the allocation itself failed.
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
    // Treats the whole buffer as one array, which relies on the rows having no padding.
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
    Result<QImage> picture = readPicture(path);
    return picture ? picture.take() : QImage();
}

Outcome writePng(const QImage& bitmap, const QString& path, PngCompression compression)
{
    return platform::writeFileAtomically(path, [&](QIODevice& device) {
        if (QString why; !writePng(device, bitmap, compression, &why))
            return fail(why);
        return Outcome::success();
    });
}

} // namespace gfx
