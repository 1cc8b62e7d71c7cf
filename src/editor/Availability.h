#pragma once

#include <array>
#include <cstdint>

class ObjectList;

namespace editor {

class UndoHistory;

// The enable values of the edit and zoom commands in the order the tool bars and menus read
// them (undo, redo, cut, copy, paste, delete, select all, lock, unlock all, hide, show all, the
// six aligns, bring forward, send backward, group, ungroup, zoom in, zoom out, zoom 1:1), zero
// meaning disabled, followed by the changed flag: 100 bytes in all.
inline constexpr int kAvailabilityEntries = 24;
using AvailabilityTable = std::array<std::int32_t, kAvailabilityEntries + 1>;

// The command each entry enables, by position.
inline constexpr std::array<int, kAvailabilityEntries> kAvailabilityCommands{
    1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018,
    1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1100, 1101, 1102};

// The table for the document as it is; the changed flag is left 0.
[[nodiscard]] AvailabilityTable availability(const ObjectList& objects, const UndoHistory& history,
                                             const ObjectList& clipboard, float zoom);
// The entry of a command, or -1 when the table has none.
[[nodiscard]] int availabilityIndex(int command);

} // namespace editor
