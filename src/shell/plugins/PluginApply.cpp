/*
 * Runs a plug-in's settings dialog on one object of a list, and turns the answer into an undo step
 * or a restore; it also wraps that in a hook for the canvas. applyPlugin first clones the object
 * and takes any existing record for the plug-in off the filter list. It then renders the object
 * without that record and hands the pixels and the record's settings to the dialog. On apply it
 * attaches the settings again and renders once more. Every failure after the clone goes through
 * restore, which puts the clone back in the list, while success pushes the clone onto the history
 * as the object's earlier state.
 */
#include "PluginApply.h"

#include "document/ObjectList.h"
#include "editor/undo/ChangedObjectRecord.h"
#include "editor/undo/UndoHistory.h"
#include "render/RenderPipeline.h"

#include <QImage>

#include <memory>

namespace shell {

PluginApplyResult applyPlugin(const PluginHost& host, const QString& name, ObjectList& objects,
                              int index, editor::UndoHistory& history, RenderPipeline& pipeline,
                              QZ_Window owner)
{
    // An unknown plug-in gives changed false with a message, since nothing has been touched yet.
    const PluginHost::Entry* plugin = host.find(name);
    if (!plugin)
        return {false, QStringLiteral("The plug-in \"%1\" is not installed.").arg(name)};
    LogoObject* object = objects.at(index);
    // A null object gives an empty result: nothing changed and no message.
    if (!object)
        return {};
    const QString& pluginName = plugin->name;
    // The clone is the undo step of an apply or a removal, and what a cancel puts back.
    std::unique_ptr<LogoObject> clone = object->clone();
    // This return comes before takePlugin, so the object is still untouched and changed stays
    // false.
    if (!clone)
        return {
            false,
            QStringLiteral("The object cannot be copied for the plug-in \"%1\".").arg(pluginName)};
    // Taking the record out now means the preview render and a removal both see the object without
    // it; from here the record lives only in `existing`.
    std::optional<FilterItem> existing = object->changeFilters().takePlugin(pluginName);
    // Reports changed true because the list entry is replaced by the clone and the canvas must
    // redraw. The clone is moved out here, so this must run at most once and never after a history
    // push.
    const auto restore = [&](QString problem) {
        (void)objects.replace(index, std::move(clone));
        return PluginApplyResult{true, std::move(problem)};
    };
    // The plug-in previews the object as drawn without its own effect.
    if (Outcome prepared = pipeline.prepare(*object); !prepared)
        return restore(QStringLiteral("The object cannot be drawn for the plug-in \"%1\": %2")
                           .arg(pluginName, prepared.reason()));
    // The dialog gets its own copy of the cached display image, converted to 32-bit ARGB when it
    // is in any other format.
    QImage shown = object->cache().display.copy();
    if (!shown.isNull() && shown.format() != QImage::Format_ARGB32)
        shown.convertTo(QImage::Format_ARGB32);
    // A null image reaches the plug-in as a zero-sized picture with a null pixel pointer.
    const QZ_Picture picture{shown.width(), shown.height(), int32_t(shown.bytesPerLine()),
                             shown.isNull() ? nullptr : shown.bits()};

    // An existing record's settings are edited in a copy of their own, so that whatever the
    // plug-in does to them reaches the object only through an apply.
    QByteArray stored = existing ? existing->pluginData() : QByteArray();
    // `block` and `length` go both ways: with a record they point into `stored`; without one they
    // start as null and 0 for the plug-in to fill.
    void* block = existing ? static_cast<void*>(stored.data()) : nullptr;
    int32_t length = existing ? int32_t(stored.size()) : 0;
    const int32_t answer = plugin->dialog(owner, &picture, &block, &length);

    switch (answer) {
    case QZ_APPLY: {
        // With an existing record, the settings are `stored`, the buffer the dialog edited in
        // place; the block and length it hands back are not read.
        QByteArray settings = stored;
        if (!existing) {
            // A new record needs a block from the plug-in and a length from 1 to
            // kMaxPluginDataSize; anything else restores the object.
            if (!block || length <= 0 || length > kMaxPluginDataSize)
                return restore(
                    QStringLiteral("The plug-in \"%1\" returned no settings; the object is left "
                                   "as it was.")
                        .arg(pluginName));
            settings = QByteArray(static_cast<const char*>(block), length);
        }
        if (!object->changeFilters().setPlugin(pluginName, settings))
            return restore(QStringLiteral("The settings of the plug-in \"%1\" cannot be kept.")
                               .arg(pluginName));
        // The plug-in's failure count is compared before and after the render: a rise means its
        // own draw failed, and the object goes back. Any other render failure still gets an undo
        // step.
        const int failures = host.failures(pluginName);
        const Outcome drawn = pipeline.prepare(*object);
        if (host.failures(pluginName) != failures)
            return restore(QStringLiteral("The plug-in \"%1\" could not draw its effect; the "
                                          "object is left as it was.")
                               .arg(pluginName));
        // A render that failed for another reason leaves the object dirty; the canvas meets
        // the failure when it draws and reports it.
        (void)drawn;
        // The history takes the clone, the state before the dialog, so undo brings back the old
        // record or its absence.
        history.push(std::make_unique<editor::ChangedObjectRecord>(std::move(clone), index));
        return {true, {}};
    }
    case QZ_REMOVE:
        // The record was already taken off by takePlugin, so only the undo step remains; this
        // pushes a step even when there was no record.
        history.push(std::make_unique<editor::ChangedObjectRecord>(std::move(clone), index));
        return {true, {}};
    case QZ_CANCEL:
        // A cancel has no message but still counts as a change, because the clone replaced the
        // object.
        return restore({});
    default:
        return restore(QStringLiteral("The plug-in \"%1\" failed (it answered %2); the object is "
                                      "left as it was.")
                           .arg(pluginName)
                           .arg(answer));
    }
}

editor::CanvasView::PluginHook canvasPluginHook(const PluginHost& host, editor::CanvasView& view,
                                                std::function<void(bool)> busy)
{
    // The hook holds `host` and `view` by reference, so both must outlive it.
    return [&host, &view, busy = std::move(busy)](ObjectList& objects, int index,
                                                  const editor::PanelState& state) {
        // The dialog is owned by the canvas's top-level window through its native id.
        const auto owner = QZ_Window(view.window()->winId());
        if (busy)
            busy(true);
        const PluginApplyResult result = applyPlugin(host, state.pluginName.text(), objects, index,
                                                     view.history(), view.pipeline(), owner);
        if (busy)
            busy(false);
        if (!result.problem.isEmpty())
            view.tellUser(result.problem);
        // Runs whatever the answer, so the panels see the object after an apply, a removal or a
        // restore.
        view.publish();
        return result.changed;
    };
}

} // namespace shell
