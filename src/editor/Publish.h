#pragma once

#include "PanelState.h"

class LogoObject;
class ObjectList;

namespace editor {

// What the settings panel shows, by the selected objects.
enum class SelectionKind : int {
    Picture = 0,
    SimpleText = 1,
    ProjectiveText = 2,
    CircularText = 3,
    ConcaveText = 4,
    WavyText = 5,
    Shape = 6,
    Group = 7,
    Nothing = 8, // the canvas settings
    Several = 9,
};

// The kind of the selection: the one selected object's kind, nothing or several.
[[nodiscard]] int selectionKind(const ObjectList& objects);

// Writes every block of the panel state from the object, as the panel's controls show it: the
// inverse of the property changes (radius = P0 + 600, concavity = P2 x 100, opacity = tint
// alpha, ...), rounded and held inside each field's range. Blocks the object has no values for
// (the text block of a picture, the warp fields of another text mode) get neutral values. The
// control word and the plug-in name belong to the panel and are left as they are.
void publishObject(const LogoObject& object, PanelState& state);

} // namespace editor
