#pragma once

#include "ViewTransform.h"

#include "document/Document.h"
#include "platform/Outcome.h"

#include <QImage>
#include <QRect>

class QPainter;
class RenderPipeline;

namespace editor {

// The canvas as the view shows it: the objects rendered once at document resolution into a
// cached bitmap, re-rendered only when marked dirty, and blended at the view's zoom over the
// background and the grid. Zooming, scrolling and selection changes only blend it again.
class CanvasPicture {
public:
    void markDirty() { m_dirty = true; }
    [[nodiscard]] bool dirty() const { return m_dirty; }
    [[nodiscard]] const QImage& bitmap() const { return m_bitmap; }

    // Where the canvas lies in client coordinates at the view's zoom and scroll.
    [[nodiscard]] static QRect canvasRect(const ViewTransform& view, const CanvasSettings& canvas);

    // Renders the objects into a fresh bitmap when dirty. Fails when the bitmap cannot be made;
    // the dirty flag then stays set so the next paint tries again. Objects that fail to render
    // are left out, as everywhere the canvas is drawn.
    [[nodiscard]] Outcome render(RenderPipeline& pipeline, Document& document);

    // The frame, the background picture or brush, the grid and the cached bitmap, clipped to
    // the canvas rectangle. Renders first when dirty (see render).
    [[nodiscard]] Outcome draw(QPainter& painter, const ViewTransform& view,
                               RenderPipeline& pipeline, Document& document);

private:
    void drawGrid(QPainter& painter, QRect rect, float zoom, const CanvasSettings& canvas) const;
    [[nodiscard]] const QImage& background(Canvas& canvas);

    QImage m_bitmap; // premultiplied, for blending
    bool m_dirty = true;
    qint64 m_backgroundKey = 0;
    QImage m_background; // the composed background, premultiplied
};

} // namespace editor
