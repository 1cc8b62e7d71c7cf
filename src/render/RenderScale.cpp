/*
 * Draws a logo at another scale by scaling copies of its objects rather than resampling finished
 * bitmaps. scaleForRender multiplies an object's stored places and sizes in place, recursing into
 * group children, and drops its caches. scaledCopies deep-copies a list and scales each copy, so
 * the originals stay as they were. drawScaled sets the pipeline to the same factor and turns off
 * kept intermediates while it draws the copies. It restores both settings on every return, so the
 * caller's pipeline is left as it found it.
 */
#include "RenderScale.h"

#include "document/GroupObject.h"
#include "document/VectorObject.h"

#include <QScopeGuard>

namespace {

// By value: the stored records are packed, so their fields cannot be bound to references.
float times(float value, double factor)
{
    return float(double(value) * factor);
}

} // namespace

// With a factor of 2, a centre of (100, 50) becomes (200, 100), an outline width of 3 becomes 6
// and a shadow blur of 4 becomes 8.
void scaleForRender(LogoObject& object, double factor)
{
    ObjectProperties& p = object.properties();
    p.centreX = times(p.centreX, factor);
    p.centreY = times(p.centreY, factor);
    p.shadow.offsetX = times(p.shadow.offsetX, factor);
    p.shadow.offsetY = times(p.shadow.offsetY, factor);
    p.shadow.blurRadius = times(p.shadow.blurRadius, factor);
    if (object.kind() == ObjectKind::Vector) {
        VectorData& data = static_cast<VectorObject&>(object).data();
        data.outlineWidth = times(data.outlineWidth, factor);
    }
    switch (object.kind()) {
    case ObjectKind::Vector:
    case ObjectKind::Image:
        p.scaleX = times(p.scaleX, factor);
        p.scaleY = times(p.scaleY, factor);
        break;
    // A group's own scaleX and scaleY are left unchanged, so only its children's sizes carry the
    // factor.
    case ObjectKind::Group:
        // The composite grows with the children; the group's own factor applies to it as before.
        for (const auto& child : static_cast<GroupObject&>(object).children())
            scaleForRender(*child, factor);
        break;
    }
    // Any cached bitmap was drawn at the old sizes and would no longer match the scaled values.
    object.releaseCaches();
}

std::optional<ObjectList> scaledCopies(const ObjectList& objects, double factor)
{
    ObjectList copies;
    // When any copy fails, nothing is scaled and no partial list is returned.
    if (!objects.copyAll(copies))
        return std::nullopt;
    for (const auto& object : copies)
        scaleForRender(*object, factor);
    return copies;
}

Result<std::vector<DrawFailure>> drawScaled(RenderPipeline& pipeline, QPainter& painter,
                                            const ObjectList& objects, double factor,
                                            gfx::Interpolation mode, QDeadlineTimer deadline)
{
    std::optional<ObjectList> copies = scaledCopies(objects, factor);
    if (!copies)
        return fail(QStringLiteral("cannot copy the objects to draw them at another scale"));
    const double previousScale = pipeline.scale();
    const bool kept = pipeline.keepsIntermediates();
    // The guard also runs when renderObjects fails or returns early.
    const auto restore = qScopeGuard([&] {
        pipeline.setScale(previousScale);
        pipeline.setKeepIntermediates(kept);
    });
    // The copies are drawn once and dropped: only their display and shadow are needed.
    pipeline.setScale(factor);
    pipeline.setKeepIntermediates(false);
    return renderObjects(pipeline, painter, *copies, mode, AfterDraw::ReleaseCaches, 0, -1,
                         deadline);
}
