#include "ListSnapshotRecord.h"

namespace editor {

bool ListSnapshotRecord::exchange(UndoTarget target)
{
    // The objects change hands instead of being copied twice; the ones put away give back their
    // render caches, so the history holds stored state only.
    ObjectList current;
    while (!target.objects.isEmpty()) {
        std::unique_ptr<LogoObject> object = target.objects.remove(0);
        object->releaseCaches();
        current.append(std::move(object));
    }
    while (!m_stored.isEmpty())
        target.objects.append(m_stored.remove(0));
    target.objects.renumber();
    m_stored = std::move(current);
    return true;
}

} // namespace editor
