#pragma once

#include "PanelState.h"

#include <optional>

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

// The publish step's panel half: publishes the top-most selected object, if any, and answers
// the selection kind. In multi-selection mode the rotation field shows the group angle, since a
// rotation code there turns the arrangement by the change of that angle (an object's own angle
// would make the first slider step jump by the difference).
int publishSelection(const ObjectList& objects, PanelState& state,
                     std::optional<float> multiSelectionAngle = std::nullopt);

// The page the colour page opens on, set before the canvas tells the panel the selection kind:
// after a new object, solid colour for texts and shapes and adjustments for pictures and groups;
// otherwise, while the selector holds Remembered, the page the last effect reset remembered.
void selectPanelPage(PanelState& state, bool newObject, int selectionKind, PanelPage remembered);

} // namespace editor
