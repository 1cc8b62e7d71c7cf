#pragma once

#include "Figure.h"

#include <vector>

namespace shapeeditor {

class ShapeDocument;

// The edit, align, flip and nudge commands on the selected figures. Each pushes a snapshot
// when it changed something and answers whether it did.

enum class Align {
    Top = 1018,
    Bottom = 1019,
    Left = 1020,
    Right = 1021,
    CentreX = 1022,
    CentreY = 1023
};
// Needs two or more selected figures.
bool alignSelected(ShapeDocument& document, Align align);
// Mirrors the selected figures about the centre of their common bounds.
bool flipSelected(ShapeDocument& document, Qt::Orientation orientation);
bool moveSelected(ShapeDocument& document, QPointF delta);

using Clipboard = std::vector<Figure>;
bool copySelected(const ShapeDocument& document, Clipboard& clipboard);
bool deleteSelected(ShapeDocument& document);
// Offsets the clipboard itself by (32, 32) first, so pasting again cascades.
bool paste(ShapeDocument& document, Clipboard& clipboard);

} // namespace shapeeditor
