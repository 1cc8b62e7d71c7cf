#pragma once

#include "editor/handles/HandleSet.h"

#include <optional>
#include <vector>

namespace editor {
class ViewTransform;
}

namespace shapeeditor {

class ShapeDocument;
struct Figure;

// The group handle set over the selected figures, in screen pixels: the box of their outlines on
// the axes of `angle` (degrees), built like an object's set. None without a selection.
[[nodiscard]] std::optional<editor::HandleSet>
groupHandles(const ShapeDocument& document, const editor::ViewTransform& view, float angle);

// The transforms of the group gestures on the selected figures of `before`, written into the
// document's figures (same count and order). Document coordinates throughout.
void moveSelected(ShapeDocument& document, const std::vector<Figure>& before, QPointF delta);
// Scales about `anchor` by `scale` along the axes of `angle`.
void scaleSelected(ShapeDocument& document, const std::vector<Figure>& before, QPointF anchor,
                   QPointF scale, float angle);
void rotateSelected(ShapeDocument& document, const std::vector<Figure>& before, QPointF centre,
                    float degrees);

} // namespace shapeeditor
