/*
 * Rotates one object, or all selected objects about the selection box's centre, toward the
 * pointer. Dragging only rebuilds a preview outline. Release clears the outline, records positions
 * for undo, turns the objects and marks the picture dirty.
 */
#include "RotateGesture.h"

#include <cmath>
#include <numbers>

namespace editor {

namespace {

QPointF rotatedAbout(QPointF point, QPointF centre, double degrees)
{
    // With y pointing down, positive degrees turn clockwise on screen: (1, 0) from the centre at
    // 90 degrees becomes (0, 1), straight below.
    const double r = degrees * std::numbers::pi / 180.0;
    const QPointF d = point - centre;
    return centre + QPointF(d.x() * std::cos(r) - d.y() * std::sin(r),
                            d.x() * std::sin(r) + d.y() * std::cos(r));
}

QSizeF boxSize(const HandleSet& set)
{
    // Side lengths survive rotation: an across vector of (30, 40) gives a width of 50.
    const QPointF across = set.corners[1] - set.corners[0];
    const QPointF down = set.corners[3] - set.corners[0];
    return {std::hypot(across.x(), across.y()), std::hypot(down.x(), down.y())};
}

} // namespace

const HandleSet* RotateGesture::snapshot(const GestureContext& context) const
{
    if (!m_object)
        return &context.selection.groupSnapshot();
    // Null when the object is gone or the selection holds no handle set for it; drag and release
    // then do nothing.
    if (!context.document.objects.at(*m_object) || *m_object >= context.selection.count())
        return nullptr;
    return &context.selection.snapshot(*m_object);
}

void RotateGesture::drag(GestureContext& context, PointerStep step)
{
    const HandleSet* set = snapshot(context);
    if (!set)
        return;
    // The angle is the direction from the box centre to the stored rotate point moved by the
    // pointer's delta.
    const float angle = directionAngle(set->centre, set->rotatePoint + QPointF(step.delta));
    if (!m_object)
        m_outline = boxHandleSet(set->centre, boxSize(*set), angle);
    else
        m_outline = buildHandleSet(*context.document.objects.at(*m_object), context.view, 1.0f,
                                   1.0f, angle);
}

bool RotateGesture::release(GestureContext& context, PointerStep step)
{
    m_outline.reset();
    const HandleSet* set = snapshot(context);
    if (!set)
        return false;
    ObjectList& objects = context.document.objects;
    Selection& selection = context.selection;
    const float angle = directionAngle(set->centre, set->rotatePoint + QPointF(step.delta));
    if (!context.undo.pushPositions(objects, selection.groupAngle()))
        return false;
    if (!m_object) {
        // Turning from group angle 30 to 75 gives a delta of 45, which is applied to each selected
        // centre about the box centre in document coordinates.
        const float delta = angle - selection.groupAngle();
        const QPointF centre = context.view.toDocument(set->centre);
        for (LogoObject* object : objects.selected()) {
            const ObjectProperties& p = object->properties();
            const QPointF moved = rotatedAbout(QPointF(p.centreX, p.centreY), centre, delta);
            object->setCentre(float(moved.x()), float(moved.y()));
            // Not normalised: the arrangement turns as one, whatever each object's angle.
            object->setRotation(p.rotation + delta);
        }
        selection.setGroupAngle(normalisedDegrees(angle));
    } else {
        objects.at(*m_object)->setRotation(normalisedDegrees(angle));
    }
    context.picture.markDirty();
    return true;
}

void RotateGesture::paintOverlay(QPainter& painter) const
{
    if (m_outline)
        drawOutline(painter, *m_outline, true);
}

QRect RotateGesture::overlayBounds() const
{
    return m_outline ? outlineBounds(*m_outline) : QRect();
}

} // namespace editor
