/*
 * Drags one corner of a projective text's warp. The drag moves that corner's point and handle on a
 * copy of the press snapshot; release turns the displacement into the text's own frame, adds it to
 * the corner's warp parameters, re-prepares the bitmap and shifts the centre so the rebuilt corner
 * sits under the pointer.
 */
#include "ProjectiveGesture.h"

#include "document/VectorObject.h"
#include "render/RenderPipeline.h"

#include <cmath>
#include <numbers>

namespace editor {

namespace {

// Null unless the index holds a projective-mode vector object with a handle set, so the gesture
// then does nothing.
VectorObject* projectiveText(const GestureContext& context, int index)
{
    LogoObject* object = context.document.objects.at(index);
    if (!object || object->kind() != ObjectKind::Vector || index >= context.selection.count())
        return nullptr;
    auto* vector = static_cast<VectorObject*>(object);
    return vector->textMode() == TextMode::Projective ? vector : nullptr;
}

} // namespace

void ProjectiveGesture::drag(GestureContext& context, PointerStep step)
{
    if (!projectiveText(context, m_object))
        return;
    HandleSet set = context.selection.snapshot(m_object);
    set.projectivePoints[m_corner] += QPointF(step.delta);
    set.projectiveRects[m_corner].translate(step.delta);
    m_outline = set;
}

bool ProjectiveGesture::release(GestureContext& context, PointerStep step)
{
    m_outline.reset();
    VectorObject* text = projectiveText(context, m_object);
    if (!text)
        return false;
    ObjectList& objects = context.document.objects;
    if (!context.undo.pushChangedObject(objects, m_object))
        return false;
    const ObjectProperties& p = text->properties();
    const double zoom = context.view.zoom();
    // Dividing by zoom and turning by minus the rotation puts the screen delta on the text's own
    // axes; dividing by the scale then gives warp units.
    const double r = -p.rotation * std::numbers::pi / 180.0;
    const QPointF d = QPointF(step.delta) / zoom;
    const QPointF local(d.x() * std::cos(r) - d.y() * std::sin(r),
                        d.x() * std::sin(r) + d.y() * std::cos(r));
    WarpParams warp = text->data().warp;
    const float sx = p.scaleX != 0 ? p.scaleX : 1.0f;
    const float sy = p.scaleY != 0 ? p.scaleY : 1.0f;
    // Parameter k holds corner k's x and parameter 4 + k its y.
    warp.setP(m_corner, warp.p(m_corner) + float(local.x() / sx));
    warp.setP(4 + m_corner, warp.p(4 + m_corner) + float(local.y() / sy));
    text->setWarp(warp);
    // On failure the warp change stays, so the document did change and true is returned.
    if (Outcome prepared = context.pipeline.prepare(*text); !prepared) {
        context.tell(QStringLiteral("Error preparing the bitmap"));
        context.picture.markDirty();
        return true;
    }
    const QPointF dragged =
        context.selection.snapshot(m_object).projectivePoints[m_corner] + QPointF(step.delta);
    const HandleSet rebuilt = buildHandleSet(*text, context.view);
    // The centre takes the gap between where the pointer left the corner and where the re-warped
    // corner lies: 6 px at zoom 2 moves it 3 units.
    const QPointF shift = (dragged - rebuilt.projectivePoints[m_corner]) / zoom;
    text->setCentre(p.centreX + float(shift.x()), p.centreY + float(shift.y()));
    context.selection.set(m_object) = buildHandleSet(*text, context.view);
    context.picture.markDirty();
    return true;
}

void ProjectiveGesture::paintOverlay(QPainter& painter) const
{
    if (m_outline)
        drawOutline(painter, *m_outline, true);
}

QRect ProjectiveGesture::overlayBounds() const
{
    return m_outline ? outlineBounds(*m_outline) : QRect();
}

} // namespace editor
