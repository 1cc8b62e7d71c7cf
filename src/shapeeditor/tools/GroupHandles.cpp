/*
 * Computes the rotated box handles around the selected figures and applies the move, scale and
 * rotate gestures to them. Each gesture function builds a QTransform and hands it to
 * transformSelected(), which maps from the `before` snapshot rather than the current points.
 * Calling it again on every pointer move therefore replaces the previous result instead of
 * compounding it. groupHandles() works in screen pixels, the gestures in document coordinates.
 */
#include "GroupHandles.h"

#include "shapeeditor/ShapeDocument.h"

#include "editor/view/ViewTransform.h"

#include <QTransform>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace shapeeditor {
namespace {

void transformSelected(ShapeDocument& document, const std::vector<Figure>& before,
                       const QTransform& transform)
{
    auto& figures = document.figures();
    Q_ASSERT(figures.size() == before.size());
    // The loops stop at the shorter of the two lists, so a snapshot of a different size is not
    // read past its end.
    for (std::size_t i = 0; i < figures.size() && i < before.size(); ++i) {
        if (!before[i].selected)
            continue;
        for (std::size_t p = 0; p < figures[i].points.size() && p < before[i].points.size(); ++p)
            figures[i].points[p] = transform.map(before[i].points[p]);
        figures[i].rebuildPath();
    }
    document.rebuildCombined();
}

} // namespace

std::optional<editor::HandleSet> groupHandles(const ShapeDocument& document,
                                              const editor::ViewTransform& view, float angle)
{
    const double r = angle * std::numbers::pi / 180.0;
    // u and v are the box axes as unit vectors: angle 0 gives (1,0) and (0,1), an axis-aligned
    // box; angle 90 gives (0,1) and (−1,0), so the box width is measured along the screen y axis.
    const QPointF u(std::cos(r), std::sin(r));
    const QPointF v(-std::sin(r), std::cos(r));
    double minU = std::numeric_limits<double>::max(), maxU = -minU;
    double minV = minU, maxV = -minU;
    bool any = false;
    const QTransform toScreen = view.documentToScreen();
    for (const Figure& figure : document.figures()) {
        if (!figure.selected || figure.isEmpty())
            continue;
        // The flattened outline, so Bezier control points do not widen the box.
        const QPainterPath outline = toScreen.map(figure.path.toPainterPath());
        for (const QPolygonF& polygon : outline.toSubpathPolygons()) {
            for (const QPointF& c : polygon) {
                // Each vertex is projected onto the two axes; the extremes give the box in the
                // rotated frame.
                const double pu = QPointF::dotProduct(c, u), pv = QPointF::dotProduct(c, v);
                minU = std::min(minU, pu);
                maxU = std::max(maxU, pu);
                minV = std::min(minV, pv);
                maxV = std::max(maxV, pv);
                any = true;
            }
        }
    }
    if (!any)
        return std::nullopt;
    // Because u and v are orthonormal, the middle projections mapped back through them give the
    // box centre in screen coordinates.
    const QPointF centre = u * ((minU + maxU) / 2.0) + v * ((minV + maxV) / 2.0);
    return editor::boxHandleSet(centre, QSizeF(maxU - minU, maxV - minV), angle);
}

void moveSelected(ShapeDocument& document, const std::vector<Figure>& before, QPointF delta)
{
    transformSelected(document, before, QTransform::fromTranslate(delta.x(), delta.y()));
}

void scaleSelected(ShapeDocument& document, const std::vector<Figure>& before, QPointF anchor,
                   QPointF scale, float angle)
{
    // Qt applies the last call first. A point is moved so the anchor is at the origin, rotated by
    // −angle onto the box axes, scaled, rotated back and moved back.
    QTransform transform;
    transform.translate(anchor.x(), anchor.y());
    transform.rotate(angle);
    transform.scale(scale.x(), scale.y());
    transform.rotate(-angle);
    transform.translate(-anchor.x(), -anchor.y());
    transformSelected(document, before, transform);
}

void rotateSelected(ShapeDocument& document, const std::vector<Figure>& before, QPointF centre,
                    float degrees)
{
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(degrees);
    transform.translate(-centre.x(), -centre.y());
    transformSelected(document, before, transform);
}

} // namespace shapeeditor
