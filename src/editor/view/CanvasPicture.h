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
    // Everything is drawn again at the next render.
    void markDirty()
    {
        m_dirty = true;
        m_changed = -1;
        dropLayers();
        m_detail = QImage();
    }
    // Only the object at that index changed since the last render, as in each step of a
    // property drag: the objects below and above it are kept as two layers, so that the render
    // draws that one object between them instead of every object. Anything more is markDirty.
    void markObjectDirty(int index);
    [[nodiscard]] bool dirty() const { return m_dirty; }
    [[nodiscard]] const QImage& bitmap() const { return m_bitmap; }

    // Where the canvas lies in client coordinates at the view's zoom and scroll.
    [[nodiscard]] static QRect canvasRect(const ViewTransform& view, const CanvasSettings& canvas);

    // Renders the objects into a fresh bitmap when dirty. Fails when the bitmap cannot be made;
    // the dirty flag then stays set so the next paint tries again. Objects that fail to render
    // are left out, as everywhere the canvas is drawn.
    [[nodiscard]] Outcome render(RenderPipeline& pipeline, Document& document);

    // Whether a screen showing the canvas at `deviceScale` device pixels to a canvas pixel (the
    // zoom times the screen's pixel ratio) would show a sharper picture than the one it has: a
    // detail picture, drawn at that scale, replaces the canvas-sized one wherever it is shown.
    // None is wanted at scales of about 1 or below, nor for canvases or logos so large that
    // drawing it would hold up the designer.
    [[nodiscard]] bool wantsDetail(double deviceScale, const CanvasSettings& canvas) const;
    // Draws the detail picture from copies of the objects scaled for it (the document's own
    // caches stay as they are). Fails, keeping the canvas-sized picture, when an object cannot
    // be drawn at that scale.
    [[nodiscard]] Outcome renderDetail(RenderPipeline& pipeline, Document& document,
                                       double deviceScale);
    [[nodiscard]] const QImage& detail() const { return m_detail; }

    // The frame, the background picture or brush, the grid and the cached bitmap (or the detail
    // picture), clipped to the canvas rectangle. Renders first when dirty (see render).
    [[nodiscard]] Outcome draw(QPainter& painter, const ViewTransform& view,
                               RenderPipeline& pipeline, Document& document);

private:
    void dropLayers();
    // Draws objects [from, to) of the list into a transparent canvas-sized bitmap.
    [[nodiscard]] QImage layer(RenderPipeline& pipeline, Document& document, int from, int to);
    void drawGrid(QPainter& painter, QRect rect, float zoom, const CanvasSettings& canvas) const;
    [[nodiscard]] const QImage& background(Canvas& canvas);

    QImage m_bitmap; // premultiplied, for blending
    bool m_dirty = true;
    int m_changed = -1; // the only object changed since the last render; -1 for any
    // The objects below and above m_layered as they were last drawn, premultiplied; null while
    // there are none. Valid for a list of m_layeredCount objects.
    QImage m_below;
    QImage m_above;
    int m_layered = -1;
    int m_layeredCount = 0;
    qint64 m_backgroundKey = 0;
    // The time the last whole render took, from which a detail picture's is foreseen.
    qint64 m_renderMilliseconds = 0;
    QImage m_detail; // premultiplied; null while there is none
    double m_detailScale = 0;
    // What the last detail picture took, at which scale: the better forecast once known.
    qint64 m_detailMilliseconds = -1;
    double m_lastDetailScale = 0;
    QImage m_background; // the composed background, premultiplied
};

} // namespace editor
