/*
 * Moves the selection by the snapped pointer displacement. The drag only translates copies of the
 * press snapshots for the outlines; release pushes the positions for undo, then shifts every
 * selected centre by the delta in document units.
 */
#include "MoveGesture.h"

namespace editor {

void MoveGesture::drag(GestureContext& context, PointerStep step)
{
    if (step.elapsed <= kDragDelay)
        return;
    const QPoint delta =
        snapDelta(step.delta, context.document.canvas.settings, context.view.zoom());
    // Rebuilt from the snapshots each time, so the offset is always from the press, not
    // accumulated.
    m_outlines.clear();
    const Selection& selection = context.selection;
    if (selection.multiSelection()) {
        m_outlines.push_back(selection.groupSnapshot());
    } else {
        const ObjectList& objects = context.document.objects;
        for (int i = 0; i < objects.count() && i < selection.count(); ++i)
            if (objects.at(i)->isSelected())
                m_outlines.push_back(selection.snapshot(i));
    }
    for (HandleSet& set : m_outlines)
        set.translate(QPointF(delta));
}

bool MoveGesture::release(GestureContext& context, PointerStep step)
{
    m_outlines.clear();
    if (step.elapsed <= kDragDelay)
        return false;
    const QPoint delta =
        snapDelta(step.delta, context.document.canvas.settings, context.view.zoom());
    if (delta.isNull())
        return false;
    ObjectList& objects = context.document.objects;
    if (objects.selected().empty())
        return false;
    // The record goes in before any change; if it fails nothing moves.
    if (!context.undo.pushPositions(objects, context.selection.groupAngle()))
        return false;
    const float zoom = context.view.zoom();
    for (LogoObject* object : objects.selected()) {
        const ObjectProperties& p = object->properties();
        // Screen pixels over zoom give document units: a 40 px drag at zoom 2 moves the centre 20.
        object->setCentre(p.centreX + float(delta.x()) / zoom, p.centreY + float(delta.y()) / zoom);
    }
    context.picture.markDirty();
    return true;
}

void MoveGesture::paintOverlay(QPainter& painter) const
{
    for (const HandleSet& set : m_outlines)
        drawOutline(painter, set, false);
}

QRect MoveGesture::overlayBounds() const
{
    QRect bounds;
    for (const HandleSet& set : m_outlines)
        bounds |= outlineBounds(set);
    return bounds;
}

} // namespace editor
