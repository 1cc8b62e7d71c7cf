/*
 * Builds the shape editor's on/off table for its commands from the document's undo state, its
 * selection, the clipboard and the zoom.
 */
#include "ShapeAvailability.h"

#include "ShapeDocument.h"
#include "editor/view/ViewTransform.h"

namespace shapeeditor {

editor::AvailabilityTable availability(const ShapeDocument& document, const Clipboard& clipboard,
                                       float zoom)
{
    // Value-initialised, so any entry not set below stays 0 (off).
    editor::AvailabilityTable table{};
    const auto set = [&table](int command, bool on) {
        table[std::size_t(editor::availabilityIndex(command))] = on ? 1 : 0;
    };
    const int selected = document.selectedCount();
    set(1007, document.canUndo());
    set(1008, document.canRedo());
    // 1009, 1010 and 1012 are the canvas's cut, copy and delete, and each needs at least one
    // figure selected.
    for (int command : {1009, 1010, 1012})
        set(command, selected > 0);
    set(1011, !clipboard.empty());
    set(1013, selected < int(document.figures().size()));
    // The six commands from 1018 to 1023 need two or more figures selected.
    for (int command = 1018; command <= 1023; ++command)
        set(command, selected > 1);
    set(1100, zoom < editor::kMaxZoom);
    set(1101, zoom > editor::kMinZoom);
    set(1102, zoom != 1.0f);
    return table;
}

} // namespace shapeeditor
