#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QTransform>

#include <cmath>

namespace editor {

inline constexpr float kMinZoom = 0.125f;
inline constexpr float kMaxZoom = 8.0f;
inline constexpr float kZoomInFactor = 1.4142135f;
inline constexpr float kZoomOutFactor = 0.70710677f;

// One step of the zoom ladder: the zoom times `factor`, snapped to the nearest of p, 1.5 p and
// 0.75 p around the power of two p nearest to it, then clamped to 0.125..8.
[[nodiscard]] float zoomStep(float zoom, float factor);
// The zoom that shows the whole canvas with a small border; not clamped.
[[nodiscard]] float fitZoom(QSize client, QSize canvas);

// A scroll bar's range over one axis, in document pixels.
struct ScrollRange {
    int maximum = 0; // the largest value the range covers
    int page = 0;    // the part visible at once
    bool operator==(const ScrollRange&) const = default;
};
[[nodiscard]] ScrollRange scrollRange(int canvasExtent, int clientExtent, float zoom);

// Where the document lies in the view's client area: the zoom (screen pixels per document pixel)
// and the document coordinate shown at the client's top-left corner.
class ViewTransform {
public:
    [[nodiscard]] float zoom() const { return m_zoom; }
    void setZoom(float zoom) { m_zoom = zoom; }
    [[nodiscard]] QPoint scroll() const { return m_scroll; }
    void setScroll(QPoint scroll) { m_scroll = scroll; }
    [[nodiscard]] QSize client() const { return m_client; }
    void setClient(QSize client) { m_client = client; }

    [[nodiscard]] QPointF toDocument(QPointF screen) const
    {
        return {m_scroll.x() + screen.x() / m_zoom, m_scroll.y() + screen.y() / m_zoom};
    }
    [[nodiscard]] QPointF toScreen(QPointF document) const
    {
        return {(document.x() - m_scroll.x()) * m_zoom, (document.y() - m_scroll.y()) * m_zoom};
    }
    // Scales by the zoom, then moves by the negative scroll position (in screen pixels).
    [[nodiscard]] QTransform documentToScreen() const
    {
        return QTransform(m_zoom, 0, 0, m_zoom, -m_scroll.x() * double(m_zoom),
                          -m_scroll.y() * double(m_zoom));
    }

    // The scroll position that, at `zoom`, keeps the document point now under `anchor` (client
    // pixels) under it. Scroll positions are whole document pixels, so the point may drift by
    // less than one document pixel; the scroll bars may clamp the result further.
    [[nodiscard]] QPoint anchoredScroll(float zoom, QPointF anchor) const
    {
        const QPointF fixed = toDocument(anchor);
        return {int(std::floor(fixed.x() - anchor.x() / zoom + 0.5)),
                int(std::floor(fixed.y() - anchor.y() / zoom + 0.5))};
    }

private:
    float m_zoom = 1.0f;
    QPoint m_scroll;
    QSize m_client;
};

} // namespace editor
