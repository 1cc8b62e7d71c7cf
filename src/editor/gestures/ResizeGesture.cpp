/*
 * Resizes one object, or the multi-selection's group box, by a handle. handleScale turns the
 * displacement into x and y factors against the press snapshot; drag draws the outline at those
 * factors and keeps the last acceptable ones, which release falls back on when the final factors
 * are out of range. Handles run 0..7, corners at even numbers and edges at odd, and (k + 4) % 8 is
 * the opposite one, kept fixed. Release pushes one undo record before scaling and moving the
 * objects.
 */
#include "ResizeGesture.h"

#include <cmath>

namespace editor {

namespace {

// Group factors at or below this are refused, and an object's scale is never set below it.
constexpr float kMinimumScale = 0.01f;

QPointF unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length == 0 ? QPointF() : v / length;
}

} // namespace

QPointF handleScale(const HandleSet& box, int k, QPointF delta)
{
    const int i = k / 2;
    const QPointF q = k % 2 ? box.edges[i] : box.corners[i];
    const QPointF u = unit(q - box.centre);
    const double denominator = QPointF::dotProduct(q - box.centre, u);
    if (denominator == 0)
        return {1, 1};
    // The handle's new distance from the centre over its old one, along its own direction, so
    // sideways motion is ignored.
    const double t = QPointF::dotProduct(q + delta - box.centre, u) / denominator;
    // The opposite side stays fixed, so the size grows by half of that: a corner 50 px from the
    // centre dragged 20 px outward gives t = 1.4 and f = 1.2.
    const double f = (t - 1) / 2 + 1;
    if (k % 2 == 0)
        return {f, f};
    // Edges 0 and 2 scale only the second factor, edges 1 and 3 only the first.
    return i % 2 == 0 ? QPointF(1, f) : QPointF(f, 1);
}

ResizeGesture::ResizeGesture(std::optional<int> object, int handle)
    : m_object(object), m_handle(handle)
{
}

HandleSet ResizeGesture::groupOutline(const HandleSet& snapshot, QPointF scale) const
{
    // The dragged corner and its two neighbours move away from the fixed opposite corner.
    HandleSet set = snapshot;
    const int i = m_handle / 2;
    const QPointF anchor = snapshot.corners[(i + 2) % 4];
    for (int c : {i, (i + 1) % 4, (i + 3) % 4}) {
        const QPointF d = snapshot.corners[c] - anchor;
        // Corner factors are equal, so scaling the screen offsets from the anchor keeps the box's
        // angle.
        set.corners[c] = anchor + QPointF(d.x() * scale.x(), d.y() * scale.y());
    }
    set.finishFromCorners(0);
    // The rotate handle stays 20 pixels out from the top edge, along the box's own axis.
    const QPointF out = snapshot.rotatePoint - snapshot.edges[0];
    set.rotatePoint = set.edges[0] + out;
    set.rotateRect = handleRect(set.rotatePoint);
    return set;
}

HandleSet ResizeGesture::objectOutline(const GestureContext& context, QPointF scale) const
{
    const LogoObject& object = *context.document.objects.at(*m_object);
    // Built at the trial scale, then shifted so the opposite handle stays where the snapshot had
    // it.
    HandleSet set = buildHandleSet(object, context.view, float(scale.x()), float(scale.y()));
    const int opposite = (m_handle + 4) % 8;
    set.translate(context.selection.snapshot(*m_object).boxPoint(opposite) -
                  set.boxPoint(opposite));
    return set;
}

void ResizeGesture::drag(GestureContext& context, PointerStep step)
{
    const QPointF delta =
        QPointF(snapDelta(step.delta, context.document.canvas.settings, context.view.zoom()));
    if (!m_object) {
        const QPointF s = handleScale(context.selection.groupSnapshot(), m_handle, delta);
        if (s.x() <= kMinimumScale || s.y() <= kMinimumScale)
            return;
        m_lastGood = s;
        m_outline = groupOutline(context.selection.groupSnapshot(), s);
        return;
    }
    if (!context.document.objects.at(*m_object) || *m_object >= context.selection.count())
        return;
    const QPointF s = handleScale(context.selection.snapshot(*m_object), m_handle, delta);
    // An object's factors need only be positive, because release floors the resulting scale.
    if (s.x() <= 0 || s.y() <= 0)
        return;
    m_lastGood = s;
    m_outline = objectOutline(context, s);
}

bool ResizeGesture::release(GestureContext& context, PointerStep step)
{
    m_outline.reset();
    const QPointF delta =
        QPointF(snapDelta(step.delta, context.document.canvas.settings, context.view.zoom()));
    if (!m_object) {
        QPointF s = handleScale(context.selection.groupSnapshot(), m_handle, delta);
        // m_lastGood starts at 0, 0, so a release with no accepted drag step changes nothing.
        if (s.x() <= kMinimumScale || s.y() <= kMinimumScale)
            s = m_lastGood;
        if (s.x() <= kMinimumScale || s.y() <= kMinimumScale)
            return false;
        return releaseGroup(context, s);
    }
    if (!context.document.objects.at(*m_object) || *m_object >= context.selection.count())
        return false;
    QPointF s = handleScale(context.selection.snapshot(*m_object), m_handle, delta);
    if (s.x() <= 0 || s.y() <= 0)
        s = m_lastGood;
    if (s.x() <= 0 || s.y() <= 0)
        return false;
    return releaseObject(context, s);
}

bool ResizeGesture::releaseGroup(GestureContext& context, QPointF s)
{
    const HandleSet& snapshot = context.selection.groupSnapshot();
    context.selection.group() = groupOutline(snapshot, s);
    ObjectList& objects = context.document.objects;
    if (!context.undo.pushListSnapshot(objects))
        return false;
    const QPointF anchor =
        context.view.toDocument(snapshot.corners[std::size_t((m_handle / 2 + 2) % 4)]);
    for (LogoObject* object : objects.selected()) {
        const ObjectProperties& p = object->properties();
        object->setScale(p.scaleX * float(s.x()), p.scaleY * float(s.y()));
        const QPointF centre(p.centreX, p.centreY);
        // Centres spread from the fixed corner by the same factor; x alone serves since corner
        // factors are equal. A centre 30 units from the anchor at 1.5 ends 45 away.
        const QPointF moved = anchor + (centre - anchor) * s.x();
        object->setCentre(float(moved.x()), float(moved.y()));
    }
    context.picture.markDirty();
    return true;
}

bool ResizeGesture::releaseObject(GestureContext& context, QPointF s)
{
    ObjectList& objects = context.document.objects;
    LogoObject& object = *objects.at(*m_object);
    if (!context.undo.pushChangedObject(objects, *m_object))
        return false;
    const ObjectProperties& p = object.properties();
    const float oldX = p.scaleX, oldY = p.scaleY;
    const float newX = std::max(oldX * float(s.x()), kMinimumScale);
    const float newY = std::max(oldY * float(s.y()), kMinimumScale);
    // The factors that were really applied once the floors hold.
    const float fx = oldX != 0 ? newX / oldX : 1.0f;
    const float fy = oldY != 0 ? newY / oldY : 1.0f;
    const int opposite = (m_handle + 4) % 8;
    const QPointF before = context.selection.snapshot(*m_object).boxPoint(opposite);
    const HandleSet after = buildHandleSet(object, context.view, fx, fy);
    // Where the opposite handle would land at the applied factors, in document units; moving the
    // centre back by it keeps that handle fixed.
    const QPointF shift = (after.boxPoint(opposite) - before) / context.view.zoom();
    object.setScale(newX, newY);
    object.setCentre(p.centreX - float(shift.x()), p.centreY - float(shift.y()));
    context.picture.markDirty();
    return true;
}

void ResizeGesture::paintOverlay(QPainter& painter) const
{
    if (m_outline)
        drawOutline(painter, *m_outline, true);
}

QRect ResizeGesture::overlayBounds() const
{
    return m_outline ? outlineBounds(*m_outline) : QRect();
}

} // namespace editor
