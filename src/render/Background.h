#pragma once

#include "document/Document.h"

#include "platform/Outcome.h"

#include <QImage>
#include <QPainter>

// The canvas background: the composed picture, or the brush of the background colour.

// The canvas-sized background picture from the canvas record's picture: stretched, tiled and
// centred copies as the record says, in that order.
Outcome composeBackground(Canvas& canvas);
// Draws the composed picture (composing it first when needed) into `target`. A picture that
// cannot be composed turns the background picture off.
Outcome drawBackground(QPainter& painter, Canvas& canvas, const QRectF& target);
// A solid brush of the background colour, or the checkerboard when it is fully transparent.
void buildBackgroundBrush(Canvas& canvas);
// The 16 x 16 checkerboard: white, with the top-right and bottom-left squares light grey.
QImage checkerboard();
