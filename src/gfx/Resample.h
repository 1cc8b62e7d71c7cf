#pragma once

#include <QImage>
#include <QSize>

namespace gfx {

// The interpolation modes pictures are scaled with. The plain modes sample a fixed
// neighbourhood (2 x 2 or 4 x 4 source pixels) wherever a destination pixel falls, so strong
// reductions alias; the high-quality modes widen their filter by the reduction factor, so a
// picture shrunk to an eighth stays smooth.
enum class Interpolation {
    NearestNeighbour,
    Bilinear,
    Bicubic,
    HighQualityBilinear,
    HighQualityBicubic,
};

// The source scaled to `size`, filtered on premultiplied values (so transparent pixels give no
// dark fringes), as a new ARGB32 bitmap. Null when the size is empty or too large.
QImage resample(const QImage& source, QSize size, Interpolation mode);
// The bytes resample() holds at its peak for a source of that size: the result, and the rows of
// the horizontal pass kept in floating point. A render plans with it before it allocates.
qint64 resampleBytes(QSize source, QSize size);

} // namespace gfx
