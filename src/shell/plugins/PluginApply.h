#pragma once

#include "editor/CanvasView.h"
#include "render/PluginHost.h"

#include <QString>

class ObjectList;
class RenderPipeline;

namespace editor {
class UndoHistory;
}

namespace shell {

// What running a plug-in's dialog on an object did.
struct PluginApplyResult {
    // The object was touched: re-rendered, replaced or given a new record; the canvas redraws.
    bool changed = false;
    // Why nothing changed, naming the plug-in, for the user; empty when all went well.
    QString problem;
};

// The plug-in dialog on the object at `index` (property code 152): the plug-in named `name`
// configures itself through QZ_Dialog for the object as drawn without its effect. Applying puts
// its record at the end of the filter list, removing takes the record off, and either leaves
// one undo step; cancelling puts the object back as it was. A plug-in that is not in the table,
// answers something else, hands back no settings or fails to draw its own effect leaves the
// object and the history as they were, with the reason.
[[nodiscard]] PluginApplyResult applyPlugin(const PluginHost& host, const QString& name,
                                            ObjectList& objects, int index,
                                            editor::UndoHistory& history, RenderPipeline& pipeline,
                                            QZ_Window owner);

// The canvas's part of code 152 in the designer: the dialog belongs to the canvas's window, a
// problem goes to the user, and the selection is published again whatever the answer. `busy`,
// when set, is told true before the plug-in runs and false after.
[[nodiscard]] editor::CanvasView::PluginHook canvasPluginHook(const PluginHost& host,
                                                              editor::CanvasView& view,
                                                              std::function<void(bool)> busy = {});

} // namespace shell
