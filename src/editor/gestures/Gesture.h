#pragma once

#include "document/Document.h"
#include "editor/Selection.h"
#include "editor/undo/UndoRecorder.h"
#include "editor/view/CanvasPicture.h"
#include "editor/view/ViewTransform.h"

#include <QPoint>
#include <QRect>

#include <functional>

class QPainter;
class QPolygonF;
class RenderPipeline;

namespace editor {

// What a gesture may read and change: the document, the view, the handle sets and the undo
// history it records into before it changes anything.
struct GestureContext {
    Document& document;
    const ViewTransform& view;
    Selection& selection;
    UndoRecorder& undo;
    CanvasPicture& picture;
    RenderPipeline& pipeline;
    std::function<void(const QString&)> tell; // a message for the user
};

// The pointer relative to the press: the delta in client pixels and the milliseconds since.
struct PointerStep {
    QPoint delta;
    qint64 elapsed = 0;
};

// One drag with the left button, from press to release. While it runs it only draws outlines
// over the cached canvas; the document changes at release, after one undo record is pushed.
class Gesture {
public:
    virtual ~Gesture() = default;
    virtual void drag(GestureContext& context, PointerStep step) = 0;
    // True when the document changed.
    virtual bool release(GestureContext& context, PointerStep step) = 0;
    virtual void paintOverlay(QPainter& painter) const = 0;
    // The client area the overlay covers, for repainting only that much.
    [[nodiscard]] virtual QRect overlayBounds() const = 0;
};

// Moves and resizes move by whole grid steps when the canvas snaps: the displacement, not the
// position, becomes a multiple of the grid (in screen pixels at the zoom).
[[nodiscard]] QPoint snapDelta(QPoint delta, const CanvasSettings& canvas, float zoom);

// Outlines over the canvas picture, light on a dark edge: the box, and with `handles` its handle
// squares and the rotate handle.
void drawOutline(QPainter& painter, const HandleSet& set, bool handles);
void drawContrastPolygon(QPainter& painter, const QPolygonF& polygon);
[[nodiscard]] QRect outlineBounds(const HandleSet& set);

// Degrees clockwise from straight up of the pointer seen from a set's centre.
[[nodiscard]] float directionAngle(QPointF centre, QPointF pointer);
[[nodiscard]] float normalisedDegrees(float degrees);

} // namespace editor
