/*
 * Stores each object's centre and rotation plus the group angle, and swaps them with the live
 * values.
 */
#include "PositionsRecord.h"

#include "document/ObjectList.h"

#include <utility>

namespace editor {

PositionsRecord::PositionsRecord(const ObjectList& objects, float groupAngle)
    : m_groupAngle(groupAngle)
{
    for (const auto& object : objects) {
        const ObjectProperties& p = object->properties();
        m_centreX.push_back(p.centreX);
        m_centreY.push_back(p.centreY);
        m_rotation.push_back(p.rotation);
    }
}

bool PositionsRecord::swap(UndoTarget target)
{
    // A list of another length fails before any object changes.
    if (std::size_t(target.objects.count()) != m_centreX.size())
        return false;
    for (int i = 0; i < target.objects.count(); ++i) {
        LogoObject& object = *target.objects.at(i);
        const ObjectProperties& p = object.properties();
        // Live values are read first and stored back, so undo and redo are one swap.
        const float x = p.centreX, y = p.centreY, r = p.rotation;
        const auto k = std::size_t(i);
        object.setCentre(m_centreX[k], m_centreY[k]);
        object.setRotation(m_rotation[k]);
        m_centreX[k] = x;
        m_centreY[k] = y;
        m_rotation[k] = r;
    }
    std::swap(m_groupAngle, target.groupAngle);
    return true;
}

} // namespace editor
