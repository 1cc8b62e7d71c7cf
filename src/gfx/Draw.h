#pragma once

#include "Resample.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>

namespace gfx {

// Draws `source` scaled into `target` (destination pixels, no transform) with the given
// interpolation, laid over what is there.
void drawResampled(QImage& destination, QRect target, const QImage& source, Interpolation mode);

// Transformed draws: nearest neighbour draws pixels as they are, every other mode smooths.
void setInterpolation(QPainter& painter, Interpolation mode);

// Draws `source` into the parallelogram whose corners for the source's top-left, top-right and
// bottom-left are given.
void drawParallelogram(QPainter& painter, const QImage& source, QPointF topLeft, QPointF topRight,
                       QPointF bottomLeft);

} // namespace gfx
