/*
 * Carries out the numbered canvas operations and the editor actions the panels request on a
 * CanvasView. The constructor hands the view the shared buffers and a handler that sends every
 * operation number to run. run reads its inputs, such as paths, texts, canvas setup and panel
 * values, from those buffers. The action methods refuse to run while a gesture is active. After a
 * change they mark the view dirty, rebuild the handles, repaint and publish.
 */
#include "CanvasOperations.h"

#include "CanvasView.h"
#include "EffectGroups.h"
#include "LayerOperations.h"
#include "PropertyChanges.h"

#include "render/AutoEffects.h"
#include "render/RenderPipeline.h"

namespace editor {

namespace {

enum Operation {
    kNewPicture = 1,
    kNewWavyText = 7,
    kOpen = 8,
    kNew = 9,
    kSave = 10,
    kNothing = 11,
    kApplySetup = 12,
    kApplySetupQuietly = 13,
    kModified = 14,
    kPropertyChange = 18,
};

} // namespace

CanvasOperations::CanvasOperations(CanvasView& view, SharedBuffers& shared)
    : m_view(view), m_shared(shared)
{
    m_view.setSharedBuffers(&m_shared);
    m_view.setOperationHandler(
        [this](int operation, std::int32_t argument) { return run(operation, argument); });
}

CanvasOperations::~CanvasOperations()
{
    // Clearing the handler and the buffers means the view cannot call into this object after it is
    // destroyed.
    m_view.setOperationHandler({});
    m_view.setSharedBuffers(nullptr);
}

// During a gesture only operations 11, 14 and 15 to 17 pass; every other operation answers 0
// without running.
std::int32_t CanvasOperations::run(int operation, std::int32_t argument)
{
    // Nothing changes the document under a running drag.
    if (m_view.gestureActive() && operation != kModified && operation != kNothing &&
        (operation < 15 || operation > 17))
        return 0;
    // Operations 1 to 7 share their numbers with NewObject, so the number is cast straight to the
    // kind; only pictures and shapes take the dropped path.
    if (operation >= kNewPicture && operation <= kNewWavyText) {
        const auto kind = static_cast<NewObject>(operation);
        const QString path = kind == NewObject::Picture || kind == NewObject::Shape
                                 ? m_shared.dropPath.text()
                                 : QString();
        const QString text = m_shared.newText.text();
        const bool made =
            m_view.createObject(kind, path, m_view.dropCategory(), text, m_view.pointer());
        // Only a failed picture reports 0; the other kinds report 1 whether or not an object was
        // made.
        return kind == NewObject::Picture && !made ? 0 : 1;
    }
    switch (operation) {
    case kOpen: {
        // The view fills a copy, and the shared setup is overwritten only when the open succeeds,
        // so a failed open keeps the old setup.
        CanvasSetup setup = m_shared.canvasSetup;
        const bool opened = m_view.open(m_shared.documentPath.text(), &setup);
        if (opened)
            m_shared.canvasSetup = setup;
        return opened ? 1 : 0;
    }
    case kNew:
        m_view.newDocument(m_shared.canvasSetup);
        return 1;
    case kSave:
        // Only an argument of exactly 1 turns the save's flag on.
        return m_view.save(m_shared.documentPath.text(), argument == 1) ? 1 : 0;
    case kApplySetup:
        m_view.applyCanvasSetup(m_shared.canvasSetup, true);
        return 1;
    case kApplySetupQuietly:
        // The modified flag is cleared first, and the setup is applied with false where
        // kApplySetup passes true.
        m_view.setModified(false);
        m_view.applyCanvasSetup(m_shared.canvasSetup, false, false);
        return 1;
    case kModified:
        return m_view.isModified() ? 1 : 0;
    case kPropertyChange:
        return propertyChange(argument);
    default:
        // Known numbers without their own case (11 and 15 to 17) answer 1 without doing anything;
        // anything outside 1..18 answers 0.
        return operation >= 1 && operation <= 18 ? 1 : 0;
    }
}

std::int32_t CanvasOperations::propertyChange(int code)
{
    // The code and the panel values are both checked before anything is touched, so a rejected
    // value changes neither the document nor the history.
    if (!isPropertyCode(code) || !valuesInRange(code, m_shared.panel))
        return 0;
    ObjectList& objects = m_view.document().objects;
    Selection& selection = m_view.selection();
    // At the start of a panel change, only the undo record is pushed and published; no property is
    // applied in this call.
    if (m_shared.panel.control.changeBegins) {
        const BeginRecord record = beginRecordFor(code, m_shared.panel, objects);
        if (!pushBeginRecord(record, objects, selection.groupAngle(), m_view.history()))
            return 0;
        m_view.publish();
        m_view.update();
        return 1;
    }
    PropertyContext context;
    context.pipeline = &m_view.pipeline();
    context.multiSelection = selection.multiSelection();
    if (context.multiSelection)
        context.groupCentre = m_view.view().toDocument(selection.group().centre);
    context.groupAngle = selection.groupAngle();
    const CanvasSettings& canvas = m_view.document().canvas.settings;
    // The lambda holds the canvas settings by reference, which stays valid for the applyProperty
    // call it is passed to.
    context.keepOnCanvas = [&canvas](LogoObject& object) { keepOnCanvas(object, canvas); };
    context.plugin = m_view.pluginHook();
    if (applyProperty(code, m_shared.panel, objects, context)) {
        // applyProperty may turn the group, so the angle it leaves in the context is written back
        // to the selection.
        selection.setGroupAngle(context.groupAngle);
        // A drag on one object redraws only that object between the others.
        if (const std::vector<LogoObject*> selected = objects.selected(); selected.size() == 1)
            m_view.markObjectDirty(objects.indexOf(selected.front()));
        else
            m_view.markDirty();
    }
    // Handles are rebuilt, the view repainted and 1 returned even when applyProperty reports no
    // change.
    m_view.rebuildHandles();
    m_view.update();
    return 1;
}

bool CanvasOperations::autoEffectAvailable(int type) const
{
    return editor::autoEffectAvailable(m_view.document().objects, type);
}

bool CanvasOperations::applyAutoEffect(int type)
{
    ObjectList& objects = m_view.document().objects;
    if (m_view.gestureActive() || !autoEffectAvailable(type))
        return false;
    const int index = objects.firstSelected();
    // The whole list is recorded, because the effect is given the list rather than one object.
    if (!m_view.history().pushListSnapshot(objects))
        return false;
    const Outcome applied = ::applyAutoEffect(m_view.pipeline(), objects, index, type);
    // The selection is cleared and the view refreshed whether or not the effect succeeded; a
    // failure is then shown to the user with its reason.
    objects.selectAll(false);
    m_view.markDirty();
    m_view.rebuildHandles();
    m_view.publish();
    m_view.update();
    if (!applied)
        m_view.tellUser(applied.reason());
    return bool(applied);
}

bool CanvasOperations::effectGroupDefault(int code) const
{
    const ObjectList& objects = m_view.document().objects;
    const LogoObject* first = objects.at(objects.firstSelected());
    // With no object to check, the group counts as default.
    return !first || isEffectGroupDefault(code, *first);
}

bool CanvasOperations::resetEffectGroup(int code)
{
    ObjectList& objects = m_view.document().objects;
    const int index = objects.firstSelected();
    if (m_view.gestureActive() || index < 0 || !isEffectGroupCode(code))
        return false;
    // A group the object does not have (an outline of a picture) is refused before any record.
    if (const std::unique_ptr<LogoObject> probe = objects.at(index)->clone();
        !probe || !editor::resetEffectGroup(code, *probe))
        return false;
    // The undo record is pushed only after the clone accepted the reset and before the real object
    // changes, so undo restores the state from before the reset.
    if (!m_view.history().pushChangedObject(objects, index))
        return false;
    LogoObject& object = *objects.at(index);
    if (!editor::resetEffectGroup(code, object))
        return false;
    // For a group with a remembered panel page, the view remembers that page and the shared page
    // selector is set to show it.
    if (const std::optional<PanelPage> page = rememberedPage(code)) {
        m_view.rememberPanelPage(*page);
        m_shared.panel.control.pageSelector = std::int32_t(PanelPage::Remembered);
    }
    // The object is prepared again only when needsUpdate reports a stage to rerun.
    if (object.needsUpdate())
        (void)m_view.pipeline().prepare(object);
    m_view.markDirty();
    m_view.rebuildHandles();
    m_view.update();
    m_view.publish();
    return true;
}

bool CanvasOperations::layerOperation(int code, int index)
{
    if (m_view.gestureActive())
        return false;
    EditContext context = m_view.editContext();
    const LayerResult result = editor::layerOperation(context, code, index);
    if (!result.ran)
        return false;
    // Only a real change marks the view dirty; the handles, repaint and publish follow any
    // operation that ran.
    if (result.changed)
        m_view.markDirty();
    m_view.rebuildHandles();
    m_view.update();
    m_view.publish();
    return true;
}

} // namespace editor
