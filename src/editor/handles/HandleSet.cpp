/*
 * Builds the screen geometry of a rotated box and its handles. boxHandleSet lays out the corners
 * around a centre at an angle. finishFromCorners derives the centre, edge midpoints, rotate point
 * and hit rectangles from them, so corners changed directly need it called again. translate shifts
 * every point and rebuilds only the rectangles. buildHandleSet feeds in an object's centre and
 * displayed size through the view.
 */
#include "HandleSet.h"

#include "document/LogoObject.h"
#include "document/VectorObject.h"

#include <cmath>
#include <numbers>

namespace editor {

namespace {

// Distance from the top edge's midpoint to the rotate handle, in the set's own units.
constexpr double kRotateHandleDistance = 20.0;

QPointF rotated(QPointF v, double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

// Positive when p lies right of a-to-b with y down: a (0, 0), b (1, 0) and p (0, 1) give 1.
double cross(QPointF a, QPointF b, QPointF p)
{
    return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
}

} // namespace

QRect handleRect(QPointF point)
{
    // Rounds to the nearest pixel and centres the 7 x 7 square on it: (10.4, 20.6) gives left 7,
    // top 18.
    return {int(std::floor(point.x() + 0.5)) - 3, int(std::floor(point.y() + 0.5)) - 3, 7, 7};
}

bool HandleSet::contains(QPointF point) const
{
    // The corners run clockwise on screen (y down), so inside is on the right of every edge;
    // a box mirrored by a negative size runs the other way round.
    bool right = true, left = true;
    for (int i = 0; i < 4; ++i) {
        const double c = cross(corners[i], corners[(i + 1) % 4], point);
        right = right && c >= 0;
        left = left && c <= 0;
    }
    return right || left;
}

void HandleSet::translate(QPointF delta)
{
    for (QPointF& p : corners)
        p += delta;
    for (QPointF& p : edges)
        p += delta;
    for (QPointF& p : projectivePoints)
        p += delta;
    rotatePoint += delta;
    centre += delta;
    // Rectangles are rebuilt from the moved points rather than shifted, so they stay centred on
    // rounded positions; projective ones are rebuilt only when the set has warp corners.
    for (int i = 0; i < 4; ++i) {
        cornerRects[i] = handleRect(corners[i]);
        edgeRects[i] = handleRect(edges[i]);
        if (projective)
            projectiveRects[i] = handleRect(projectivePoints[i]);
    }
    rotateRect = handleRect(rotatePoint);
}

void HandleSet::finishFromCorners(float rotation)
{
    centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4.0;
    for (int i = 0; i < 4; ++i) {
        edges[i] = (corners[i] + corners[(i + 1) % 4]) / 2.0;
        cornerRects[i] = handleRect(corners[i]);
        edgeRects[i] = handleRect(edges[i]);
    }
    const double r = (rotation + 90.0) * std::numbers::pi / 180.0;
    // At rotation 0 the handle sits 20 above the top midpoint; at 90 it sits 20 to its right,
    // where the top edge then faces.
    rotatePoint = edges[0] - kRotateHandleDistance * QPointF(std::cos(r), std::sin(r));
    rotateRect = handleRect(rotatePoint);
}

QSizeF displayedSize(const LogoObject& object)
{
    return object.cache().contentRect.size();
}

std::array<QPointF, 4> documentCorners(const LogoObject& object)
{
    const ObjectProperties& p = object.properties();
    return boxHandleSet(QPointF(p.centreX, p.centreY), displayedSize(object), p.rotation).corners;
}

HandleSet boxHandleSet(QPointF centre, QSizeF size, float rotation)
{
    HandleSet set;
    const double hw = size.width() / 2.0, hh = size.height() / 2.0;
    // Size 40 x 20 at rotation 0 around (100, 50) gives corners (80, 40), (120, 40), (120, 60),
    // (80, 60).
    const QPointF unrotated[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i)
        set.corners[i] = centre + rotated(unrotated[i], rotation);
    set.finishFromCorners(rotation);
    return set;
}

HandleSet buildHandleSet(const LogoObject& object, const ViewTransform& view, float sx, float sy,
                         std::optional<float> rotation)
{
    const ObjectProperties& p = object.properties();
    const float angle = rotation.value_or(p.rotation);
    const QSizeF shown = displayedSize(object);
    const double zoom = view.zoom();
    const QPointF centre = view.toScreen(QPointF(p.centreX, p.centreY));
    HandleSet set =
        boxHandleSet(centre, QSizeF(sx * shown.width() * zoom, sy * shown.height() * zoom), angle);

    if (object.kind() == ObjectKind::Vector) {
        const auto& vector = static_cast<const VectorObject&>(object);
        if (vector.textMode() == TextMode::Projective) {
            set.projective = true;
            const WarpParams& warp = vector.data().warp;
            // Warp x values are p(0..3) and y values are p(4..7). Offsets from their mean are
            // scaled by the object's scale and the zoom, then rotated about the object's screen
            // centre.
            QPointF mean;
            for (int k = 0; k < 4; ++k)
                mean += QPointF(warp.p(k), warp.p(4 + k));
            mean /= 4.0;
            for (int k = 0; k < 4; ++k) {
                const QPointF offset = QPointF(warp.p(k), warp.p(4 + k)) - mean;
                const QPointF scaled(offset.x() * 2.0 * p.scaleX, offset.y() * 2.0 * p.scaleY);
                set.projectivePoints[k] = centre + rotated(scaled * (zoom * 0.5), angle);
                set.projectiveRects[k] = handleRect(set.projectivePoints[k]);
            }
        }
    }
    return set;
}

} // namespace editor
