/*
 * Group behaviour over the base object: which dirty flags call for work, dropping the cached
 * composite, and deep copies that clone every child through the child list.
 */
#include "GroupObject.h"

GroupObject::GroupObject() : LogoObject(ObjectKind::Group) {}

bool GroupObject::needsUpdate() const
{
    const DirtyFlags& d = dirty();
    return d.test(Dirty::Fill) || d.test(Dirty::Colour) || d.test(Dirty::Size) ||
           d.test(Dirty::Filters) || d.test(Dirty::Flip) || d.test(Dirty::Shadow);
}

bool GroupObject::needsSourceRender() const
{
    return dirty().test(Dirty::Fill) || dirty().test(Dirty::Size);
}

void GroupObject::releaseCaches()
{
    LogoObject::releaseCaches();
    m_composite = QImage();
}

bool GroupObject::copyFrom(const LogoObject& other)
{
    if (!LogoObject::copyFrom(other))
        return false;
    const auto& source = static_cast<const GroupObject&>(other);
    m_composite = QImage();
    // A failed child clone fails the whole copy, and the child list then holds only the children
    // copied before it.
    return source.m_children.copyAll(m_children);
}

std::unique_ptr<LogoObject> GroupObject::clone() const
{
    auto copy = std::make_unique<GroupObject>();
    if (!copy->copyFrom(*this))
        return nullptr;
    return copy;
}
