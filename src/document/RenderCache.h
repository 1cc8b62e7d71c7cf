#pragma once

#include "gfx/BitmapBudget.h"
#include "gfx/ColourMatrix.h"

#include <QBrush>
#include <QImage>
#include <QRect>

#include <optional>

// The bitmaps and drawing resources an object keeps between renders. Never stored; released
// together, after which every dirty flag is set.
struct RenderCache {
    QImage source;      // the object's own content
    QImage work;        // scratch of the filter stage
    QImage display;     // what is drawn: filters, colour matrix and flips applied
    QRect bitmapRect;   // 0, 0, width, height of the source and display bitmaps
    QRectF contentRect; // 0, 0, width, height of the drawing inside the bitmap
    std::optional<gfx::ColourMatrix> colourMatrix;
    QImage shadow;
    QRect shadowRect;
    QImage fillPicture;
    std::optional<QBrush> fillBrush;
    // The render budget's claim on these bitmaps (and on the picture or composite the object
    // keeps beside them), given back with them.
    gfx::BitmapClaim claim;
};
