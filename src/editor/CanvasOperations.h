#pragma once

#include "SharedBuffers.h"

#include <cstdint>

namespace editor {

class CanvasView;

// The one decoder of the canvas operations: the messages the shell, the library panels and the
// settings panel send the canvas (WM_COMMAND, wParam = operation x 65536 + 6888, lParam the
// argument), with the arguments that do not fit in a message in the shared buffers. Each
// operation becomes a call of the view's typed methods. Also the settings panel's direct entry
// points (auto effects, effect groups, layers).
class CanvasOperations {
public:
    // Installs itself as the view's operation handler for as long as it lives.
    CanvasOperations(CanvasView& view, SharedBuffers& shared);
    ~CanvasOperations();
    CanvasOperations(const CanvasOperations&) = delete;
    CanvasOperations& operator=(const CanvasOperations&) = delete;

    // The result the message answers: 1 or the operation's own, 0 for a refused one.
    std::int32_t run(int operation, std::int32_t argument);

    [[nodiscard]] bool autoEffectAvailable(int type) const;
    bool applyAutoEffect(int type);
    [[nodiscard]] bool effectGroupDefault(int code) const;
    bool resetEffectGroup(int code);
    bool layerOperation(int code, int index);

private:
    std::int32_t propertyChange(int code);

    CanvasView& m_view;
    SharedBuffers& m_shared;
};

} // namespace editor
