#pragma once

#include "PanelState.h"

#include "document/CanvasRecords.h"
#include "document/TextField.h"

#include <cstdint>

namespace editor {

// The shape editor's tool settings: written by its command panel (the counts) and its library
// window (the file), read by the drawing area for operations 8, 18, 21, 28, 29, 34 and 36.
struct ShapeToolSettings {
    std::int32_t reserved = 0;
    std::int32_t polygonSides = 3;
    std::int32_t starPoints = 5;
    AnsiField<260> shapePath{};
};
static_assert(sizeof(ShapeToolSettings) == 272);

// The arguments of canvas operations that do not fit in a message. The shell owns one for the
// whole run and hands it to the canvas and the panels by reference; the canvas reads it when an
// operation arrives and writes the panel state and the canvas setup back.
struct SharedBuffers {
    AnsiField<260> documentPath{}; // the open project; empty = untitled
    AnsiField<260> dropPath{};     // the library file dropped on the canvas
    AnsiField<255> newText{};      // the text of a new text object
    // The dialog's defaults until start-up or a dialog writes it: a zero record would make an
    // empty canvas of the start-up document.
    CanvasSetup canvasSetup = defaultCanvasSetup();
    PanelState panel = defaultPanelState();
    ShapeToolSettings shapeTools{};
};

} // namespace editor
