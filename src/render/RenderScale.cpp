#include "RenderScale.h"

#include "document/GroupObject.h"
#include "document/VectorObject.h"

namespace {

void multiply(float& value, double factor)
{
    value = float(double(value) * factor);
}

} // namespace

void scaleForRender(LogoObject& object, double factor)
{
    ObjectProperties& p = object.properties();
    multiply(p.centreX, factor);
    multiply(p.centreY, factor);
    multiply(p.shadow.offsetX, factor);
    multiply(p.shadow.offsetY, factor);
    multiply(p.shadow.blurRadius, factor);
    switch (object.kind()) {
    case ObjectKind::Vector:
        multiply(static_cast<VectorObject&>(object).data().outlineWidth, factor);
        [[fallthrough]];
    case ObjectKind::Image:
        multiply(p.scaleX, factor);
        multiply(p.scaleY, factor);
        break;
    case ObjectKind::Group:
        // The composite grows with the children; the group's own factor applies to it as before.
        for (const auto& child : static_cast<GroupObject&>(object).children())
            scaleForRender(*child, factor);
        break;
    }
    object.releaseCaches();
}

std::optional<ObjectList> scaledCopies(const ObjectList& objects, double factor)
{
    ObjectList copies;
    if (!objects.copyAll(copies))
        return std::nullopt;
    for (const auto& object : copies)
        scaleForRender(*object, factor);
    return copies;
}
