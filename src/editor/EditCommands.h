#pragma once

#include "Selection.h"
#include "editor/undo/FlagsRecord.h"
#include "editor/undo/UndoHistory.h"
#include "editor/view/ViewTransform.h"

#include "document/Document.h"

class RenderPipeline;

namespace editor {

// The edit commands of the menus, the tool bar and the context menu.
namespace command {
inline constexpr int kUndo = 1007;
inline constexpr int kRedo = 1008;
inline constexpr int kCut = 1009;
inline constexpr int kCopy = 1010;
inline constexpr int kPaste = 1011;
inline constexpr int kDelete = 1012;
inline constexpr int kSelectAll = 1013;
inline constexpr int kLock = 1014;
inline constexpr int kUnlockAll = 1015;
inline constexpr int kHide = 1016;
inline constexpr int kShowAll = 1017;
inline constexpr int kAlignTop = 1018;
inline constexpr int kAlignBottom = 1019;
inline constexpr int kAlignLeft = 1020;
inline constexpr int kAlignRight = 1021;
inline constexpr int kAlignVerticalCentre = 1022;
inline constexpr int kAlignHorizontalCentre = 1023;
inline constexpr int kBringForward = 1024;
inline constexpr int kSendBackward = 1025;
inline constexpr int kGroup = 1026;
inline constexpr int kUngroup = 1027;
} // namespace command

// What the view does after a command: nothing (the command did not run), publish the state,
// repaint as well, or also render the canvas again.
enum class EditEffect { None, Publish, Repaint, Changed };

// What the commands work on: the view's document, selection and history, the private
// clipboard, and the pipeline that brings objects up to date when their boxes are needed.
struct EditContext {
    Document& document;
    Selection& selection;
    UndoHistory& history;
    ObjectList& clipboard;
    const ViewTransform& view;
    RenderPipeline& pipeline;
};

// Runs one of the commands 1007-1027. Every change pushes one undo record before it is applied
// (the order record of a reordering after, since it records the result).
[[nodiscard]] EditEffect runEditCommand(EditContext& context, int id);

// The commands one by one; each answers whether it ran.
namespace edit {
bool undo(EditContext& context);
bool redo(EditContext& context);
bool copy(EditContext& context);
bool paste(EditContext& context);
bool deleteSelected(EditContext& context);
bool selectAll(EditContext& context);
bool lock(EditContext& context);
bool unlockAll(EditContext& context);
bool hide(EditContext& context);
bool showAll(EditContext& context);
bool align(EditContext& context, int id);
bool bringForward(EditContext& context);
bool sendBackward(EditContext& context);
bool group(EditContext& context);
bool ungroup(EditContext& context);
} // namespace edit

} // namespace editor
