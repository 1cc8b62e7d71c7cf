/*
 * Carries out the layer list's per-object toggles and their all-objects counterparts on the
 * document's object list. Each branch here that changes lock or visibility flags pushes one
 * FlagsRecord before touching them, so undo restores the flags as they were; a pure selection
 * change pushes no record here. The returned changed flag tells the caller whether the visible
 * picture changed and the canvas must render again.
 */
#include "LayerOperations.h"

#include "editor/undo/FlagsRecord.h"

namespace editor {

namespace {

// Runs a command that acts on the selection over every object by selecting all first, then clears
// the selection; the result claims a change whatever the command returned.
LayerResult selectAllThen(EditContext& context, bool (*command)(EditContext&))
{
    edit::selectAll(context);
    command(context);
    context.document.objects.selectAll(false);
    return {true, true};
}

} // namespace

LayerResult layerOperation(EditContext& context, int code, int index)
{
    ObjectList& objects = context.document.objects;
    LogoObject* object = objects.at(index);
    // Only these four act on the object at index; the others read index as a zero or non-zero
    // switch, so a missing object refuses just these four.
    const bool namesOne = code == layer::kToggleVisible || code == layer::kToggleLock ||
                          code == layer::kSelectOnly || code == layer::kToggleSelect;
    if (namesOne && !object)
        return {};
    switch (code) {
    case layer::kToggleVisible: {
        context.history.push(std::make_unique<FlagsRecord>(objects));
        const bool hidden = !object->properties().hidden;
        object->setHidden(hidden);
        // Hiding also locks and deselects the object, and showing unlocks and selects it, so after
        // this toggle a hidden object is always locked and unselected.
        object->setLocked(hidden);
        object->setSelected(!hidden);
        return {true, true};
    }
    case layer::kToggleLock: {
        // A hidden object stays locked; the toggle is refused without a record.
        if (object->properties().hidden)
            return {true, false};
        context.history.push(std::make_unique<FlagsRecord>(objects));
        const bool locked = !object->properties().locked;
        object->setLocked(locked);
        object->setSelected(!locked);
        return {true, false};
    }
    case layer::kSelectOnly:
        if (!object->properties().locked) {
            objects.selectAll(false);
            object->setSelected(true);
        }
        return {true, false};
    case layer::kLockAll:
        if (index != 0)
            return selectAllThen(context, edit::lock);
        edit::unlockAll(context);
        return {true, true};
    case layer::kShowAll:
        if (index != 0) {
            edit::showAll(context);
            return {true, true};
        }
        return selectAllThen(context, edit::hide);
    case layer::kFreeAll: {
        if (index == 0) {
            objects.selectAll(false);
            return {true, false};
        }
        bool any = false;
        for (const auto& each : objects)
            any = any || each->properties().locked || each->properties().hidden;
        if (any) {
            context.history.push(std::make_unique<FlagsRecord>(objects));
            for (const auto& each : objects) {
                each->setLocked(false);
                each->setHidden(false);
            }
        }
        edit::selectAll(context);
        // The canvas renders again only when some flag was actually cleared.
        return {true, any};
    }
    case layer::kToggleSelect: {
        bool changed = false;
        if (object->properties().locked) {
            context.history.push(std::make_unique<FlagsRecord>(objects));
            // Unlocking alone does not change the picture; only an object that was also hidden now
            // appears.
            changed = object->properties().hidden;
            object->setLocked(false);
            object->setHidden(false);
        }
        object->setSelected(!object->isSelected());
        return {true, changed};
    }
    default:
        return {};
    }
}

} // namespace editor
