/*
 * Builds the enable table of the edit and zoom commands from one pass over the objects, the undo
 * history, the clipboard contents and the zoom. It also maps a command id back to its position in
 * the table.
 */
#include "Availability.h"

#include "editor/undo/UndoHistory.h"
#include "editor/view/ViewTransform.h"

#include "document/GroupObject.h"
#include "document/ObjectList.h"

namespace editor {

AvailabilityTable availability(const ObjectList& objects, const UndoHistory& history,
                               const ObjectList& clipboard, float zoom)
{
    // bottom keeps the first selected index and top the last; both stay -1 when nothing is
    // selected.
    int selected = 0, locked = 0, hidden = 0, top = -1, bottom = -1;
    for (int i = 0; i < objects.count(); ++i) {
        const ObjectProperties& p = objects.at(i)->properties();
        if (p.selected) {
            ++selected;
            bottom = bottom < 0 ? i : bottom;
            top = i;
        }
        // A hidden locked object counts only as hidden, so select all does not subtract it twice.
        if (p.locked && !p.hidden)
            ++locked;
        if (p.hidden)
            ++hidden;
    }
    const bool oneGroup = selected == 1 && objects.at(top)->kind() == ObjectKind::Group;
    // Value-initialised, so entry 24, the changed flag, stays 0.
    AvailabilityTable t{};
    t[0] = history.canUndo();
    t[1] = history.canRedo();
    t[2] = t[3] = selected;
    t[4] = clipboard.count();
    t[5] = selected;
    // Select all counts the objects it could pick: with 5 objects, 1 selected, 1 locked and 1
    // hidden, the entry is 2.
    t[6] = objects.count() - selected - locked - hidden;
    t[7] = selected;
    t[8] = locked;
    t[9] = selected;
    t[10] = hidden;
    for (int i = 11; i <= 16; ++i)
        t[std::size_t(i)] = selected;
    t[17] = selected > 0 && top != objects.count() - 1;
    t[18] = selected > 0 && bottom != 0;
    t[19] = selected > 1;
    t[20] = oneGroup;
    t[21] = zoom < kMaxZoom;
    t[22] = zoom > kMinZoom;
    t[23] = zoom != 1.0f;
    return t;
}

int availabilityIndex(int command)
{
    // Linear search over the 24 ids; 1100 gives 21.
    for (int i = 0; i < kAvailabilityEntries; ++i)
        if (kAvailabilityCommands[std::size_t(i)] == command)
            return i;
    return -1;
}

} // namespace editor
