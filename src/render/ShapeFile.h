#pragma once

#include "gfx/Path.h"
#include "platform/Outcome.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

// Shape files (.shp): a 44-byte header, the outline's points centred on the origin, then one
// type byte per point. A second point section some files carry after that is never read.
struct ShapeFile {
    std::int32_t headerSize = 44;
    std::int32_t version = 1;
    QRectF bounds;     // left, top, width, height of the outline in the box
    QRect box;         // 0, 0, box, box
    gfx::Path outline; // fill mode alternate
};

constexpr int kShapeBox = 512;
constexpr int kShapeMargin = 32;

// Parses a shape file; nothing when it is short, its counts are impossible or its types do
// not make a path.
Result<ShapeFile> parseShapeFile(const QByteArray& bytes);
Result<ShapeFile> readShapeFile(const QString& path);

// The outline normalised into the box: centred on the origin and scaled so its larger side
// fills box - 2 x margin. Written atomically; false when the outline is empty or flat.
[[nodiscard]] bool writeShapeFile(const QString& path, const gfx::Path& outline,
                                  int box = kShapeBox, int margin = kShapeMargin);

// Draws the shape centred in the given rectangle: closed figures filled with a black-to-grey
// gradient, the whole outline in a 1-pixel black line. Fails with the reason when the file
// cannot be read, the shape has no width or height, or it is too much work to draw.
[[nodiscard]] Outcome drawShapeThumbnail(QImage& target, const QString& path, QPointF centre,
                                         QSizeF size);
