/*
 * Keeps one screen handle set per object in step with the object list and finds the object under a
 * point. rebuild recomputes every set for the view, carrying each hover state over, then
 * updateMultiSelection builds the group box from the selected sets. objectAt reads those sets, so
 * rebuild has to follow any change of the objects or the view.
 */
#include "Selection.h"

#include "document/ObjectList.h"
#include "render/HitTest.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace editor {

void Selection::rebuild(const ObjectList& objects, const ViewTransform& view)
{
    m_sets.resize(std::size_t(objects.count()));
    for (int i = 0; i < objects.count(); ++i) {
        // buildHandleSet makes a fresh set, so the hover state is carried over by hand.
        const int hovered = m_sets[std::size_t(i)].hovered;
        m_sets[std::size_t(i)] = buildHandleSet(*objects.at(i), view);
        m_sets[std::size_t(i)].hovered = hovered;
    }
    updateMultiSelection(objects);
}

void Selection::updateMultiSelection(const ObjectList& objects)
{
    std::vector<const HandleSet*> selected;
    // The loop stops at the shorter list, so objects that have no handle set yet are left out.
    for (int i = 0; i < objects.count() && i < count(); ++i)
        if (objects.at(i)->isSelected())
            selected.push_back(&m_sets[std::size_t(i)]);
    const bool wasMulti = m_multi;
    m_multi = selected.size() > 1;
    if (!m_multi)
        return;
    // The angle resets only on entering multi-selection; while it lasts, the box keeps the angle
    // given through setGroupAngle.
    if (!wasMulti)
        m_groupAngle = 0.0f;
    const int hovered = m_group.hovered;
    m_group = groupBox(selected, m_groupAngle);
    m_group.hovered = hovered;
}

void Selection::takeSnapshot()
{
    m_snapshots = m_sets;
    m_groupSnapshot = m_group;
}

HandleSet Selection::groupBox(const std::vector<const HandleSet*>& sets, float angle)
{
    // Every corner is projected on the unit axes u and v of the angle, and the extremes on each
    // axis bound the box; at 0 degrees this is the plain bounding box of all corners.
    const double r = angle * std::numbers::pi / 180.0;
    const QPointF u(std::cos(r), std::sin(r));
    const QPointF v(-std::sin(r), std::cos(r));
    double minU = std::numeric_limits<double>::max(), maxU = -minU;
    double minV = minU, maxV = -minU;
    for (const HandleSet* set : sets) {
        for (const QPointF& c : set->corners) {
            const double pu = QPointF::dotProduct(c, u), pv = QPointF::dotProduct(c, v);
            minU = std::min(minU, pu);
            maxU = std::max(maxU, pu);
            minV = std::min(minV, pv);
            maxV = std::max(maxV, pv);
        }
    }
    // The middle of each range, turned back from u,v into screen coordinates.
    const QPointF centre = u * ((minU + maxU) / 2.0) + v * ((minV + maxV) / 2.0);
    return boxHandleSet(centre, QSizeF(maxU - minU, maxV - minV), angle);
}

bool pixelHit(const LogoObject& object, const ViewTransform& view, QPointF point)
{
    const ObjectProperties& p = object.properties();
    const QSizeF shown = displayedSize(object);
    // A zero-sized object would divide by zero below, so it is never hit.
    if (shown.width() <= 0 || shown.height() <= 0)
        return false;
    const QPointF document = view.toDocument(point);
    // Turning the offset from the centre by minus the rotation gives it in the object's unrotated
    // frame.
    const double r = -p.rotation * std::numbers::pi / 180.0;
    const QPointF d = document - QPointF(p.centreX, p.centreY);
    const QPointF local(d.x() * std::cos(r) - d.y() * std::sin(r),
                        d.x() * std::sin(r) + d.y() * std::cos(r));
    // Dividing by the shown size and adding 0.5 maps the box onto 0..1: a point 10 px right of the
    // centre of a 40 px wide object gives 0.75.
    return hitTest(object, local.x() / shown.width() + 0.5, local.y() / shown.height() + 0.5);
}

LogoObject* objectAt(const ObjectList& objects, const Selection& selection,
                     const ViewTransform& view, QRect canvasRect, QPoint point)
{
    const bool onCanvas = canvasRect.contains(point);
    for (int i = objects.count() - 1; i >= 0; --i) {
        LogoObject& object = *objects.at(i);
        const ObjectProperties& p = object.properties();
        if (object.needsUpdate() || p.locked || p.hidden || i >= selection.count())
            continue;
        if ((object.isSelected() || !onCanvas) && selection.set(i).contains(QPointF(point)))
            return &object;
        if (onCanvas && pixelHit(object, view, QPointF(point)))
            return &object;
    }
    return nullptr;
}

} // namespace editor
