#pragma once

#include <QBrush>
#include <QImage>
#include <QRect>

#include <array>
#include <optional>

using ColourMatrix = std::array<float, 25>;

// The bitmaps and drawing resources an object keeps between renders. Never stored; released
// together, after which every dirty flag is set.
struct RenderCache {
    QImage source;      // the object's own content
    QImage work;        // scratch of the filter stage
    QImage display;     // what is drawn: filters, colour matrix and flips applied
    QRect bitmapRect;   // 0, 0, width, height of the source and display bitmaps
    QRectF contentRect; // 0, 0, width, height of the drawing inside the bitmap
    std::optional<ColourMatrix> colourMatrix;
    QImage shadow;
    QRect shadowRect;
    QImage fillPicture;
    std::optional<QBrush> fillBrush;
};
