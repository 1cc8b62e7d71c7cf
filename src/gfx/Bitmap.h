#pragma once

#include "PngWriter.h"

#include "platform/Outcome.h"

#include <QImage>
#include <QString>

#include <cstdint>

// Every bitmap the engine draws into is a QImage in Format_ARGB32: not premultiplied, bytes B,
// G, R, A in memory, rows of exactly 4 x width bytes (so pixel loops may walk width x height
// entries as one array), created fully transparent.
namespace gfx {

// Bitmaps beyond these bounds are refused rather than attempted.
constexpr int kMaxBitmapSide = 32767;
constexpr qint64 kMaxBitmapPixels = qint64(1) << 28;

// A new transparent bitmap; a null image when the size is empty, too large or memory is short.
QImage createBitmap(int width, int height);
inline QImage createBitmap(QSize size)
{
    return createBitmap(size.width(), size.height());
}

inline std::uint32_t* pixels(QImage& bitmap)
{
    return reinterpret_cast<std::uint32_t*>(bitmap.bits());
}
inline const std::uint32_t* pixels(const QImage& bitmap)
{
    return reinterpret_cast<const std::uint32_t*>(bitmap.constBits());
}
inline qsizetype pixelCount(const QImage& bitmap)
{
    return qsizetype(bitmap.width()) * bitmap.height();
}

void clear(QImage& bitmap);
// Sets every alpha to 0 and keeps the colours, so later anti-aliased edges blend towards them.
void clearAlphaKeepColour(QImage& bitmap);
// Mirrors left-right, top-bottom, or both (a half turn), in place.
void flip(QImage& bitmap, bool horizontal, bool vertical);

// A picture file as ARGB32, without colour management: only a regular file of a sane size is
// opened, and only as one of the picture formats of Picture.h. A null image when the file
// cannot be read or decoded; readPicture() (Picture.h) says why.
QImage loadPicture(const QString& path);
// Written whole or not at all (platform::writeFileAtomically).
Outcome writePng(const QImage& bitmap, const QString& path,
                 PngCompression compression = PngCompression::Fast);

} // namespace gfx
