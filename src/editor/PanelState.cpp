/*
 * Builds the panel record's starting value: all zeros except the default font.
 */
#include "PanelState.h"

namespace editor {

PanelState defaultPanelState()
{
    PanelState state{};
    setDefaultFont(state.object.font);
    return state;
}

} // namespace editor
