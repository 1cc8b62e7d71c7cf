/*
 * Draws pictures into engine bitmaps, either pixel by pixel with sourceOver or through a QPainter.
 */
#include "Draw.h"

#include "Bitmap.h"
#include "Compose.h"

namespace gfx {

void drawResampled(QImage& destination, QRect target, const QImage& source, Interpolation mode)
{
    if (target.isEmpty() || source.isNull())
        return;
    // The source is used as is only when it already has the target's size and the engine format,
    // because the loop reads it as ARGB32 rows.
    const QImage scaled = target.size() == source.size() && source.format() == QImage::Format_ARGB32
                              ? source
                              : resample(source, target.size(), mode);
    const QRect area = target.intersected(destination.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint32_t* in = pixels(scaled) + qsizetype(y - target.top()) * scaled.width() +
                                  (area.left() - target.left());
        std::uint32_t* out = pixels(destination) + qsizetype(y) * destination.width() + area.left();
        for (int x = 0; x < area.width(); ++x)
            out[x] = sourceOver(out[x], in[x]);
    }
}

void setInterpolation(QPainter& painter, Interpolation mode)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, mode != Interpolation::NearestNeighbour);
}

void drawParallelogram(QPainter& painter, const QImage& source, QPointF topLeft, QPointF topRight,
                       QPointF bottomLeft)
{
    if (source.isNull())
        return;
    const double w = source.width(), h = source.height();
    // These are the steps per source pixel along each edge: a 100-pixel-wide source mapped to an
    // edge of length 200 gives across (2, 0).
    const QPointF across = (topRight - topLeft) / w;
    const QPointF down = (bottomLeft - topLeft) / h;
    const QTransform map(across.x(), across.y(), down.x(), down.y(), topLeft.x(), topLeft.y());
    painter.save();
    // Combined with the painter's transform; save and restore keep it out of later draws.
    painter.setTransform(map, true);
    painter.drawImage(QPointF(0, 0), source);
    painter.restore();
}

} // namespace gfx
