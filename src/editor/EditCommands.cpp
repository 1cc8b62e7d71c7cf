/*
 * Carries out the canvas edit commands on an EditContext: stepping through the undo history, the
 * private clipboard, deletion, the lock and hide flags, alignment, stacking order, and grouping.
 * runEditCommand maps each command id to one function in edit and turns its result into an
 * EditEffect for the view. The commands read and change the document's object list in place. When
 * an object's box is needed, the pipeline first brings that object up to date. Most changes push
 * their undo record before touching the list. The two reordering commands push theirs afterwards,
 * built from indices stamped before the swaps, and every change to the list ends by renumbering
 * it.
 */
#include "EditCommands.h"

#include "document/GroupObject.h"
#include "render/RenderPipeline.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <limits>
#include <numbers>

namespace editor::edit {

namespace {

// The pipeline is asked to prepare the object only when it reports it needs an update; what
// prepare returns is ignored.
void bringUpToDate(EditContext& context, LogoObject& object)
{
    if (object.needsUpdate())
        (void)context.pipeline.prepare(object);
}

bool stepHistory(EditContext& context, bool forward)
{
    // The group angle is copied out and handed to the history together with the objects, then
    // written back, so whatever value the undo or redo step leaves in it becomes the selection's
    // angle.
    float angle = context.selection.groupAngle();
    const UndoTarget target{context.document.objects, angle};
    const bool done = forward ? context.history.redo(target) : context.history.undo(target);
    context.selection.setGroupAngle(angle);
    return done;
}

// The selected objects' box corners in document coordinates, their objects brought up to date.
std::vector<std::array<QPointF, 4>> selectedCorners(EditContext& context)
{
    // One entry per selected object, in the order of selected(); align relies on corners[i]
    // belonging to selected[i].
    std::vector<std::array<QPointF, 4>> corners;
    for (LogoObject* object : context.document.objects.selected()) {
        bringUpToDate(context, *object);
        corners.push_back(documentCorners(*object));
    }
    return corners;
}

// Starts inverted so the first add sets all four sides; an extent that never got a point keeps
// left greater than right.
struct Extent {
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = -std::numeric_limits<double>::max();
    double bottom = -std::numeric_limits<double>::max();
    void add(QPointF p)
    {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
};

Extent extentOf(const std::array<QPointF, 4>& corners)
{
    Extent e;
    for (const QPointF& p : corners)
        e.add(p);
    return e;
}

// Removing at i lets the next object slide down to i, so inserting at i + 1 puts the removed one
// after it: [A, B, C] with i = 0 becomes [B, A, C].
void swapWithNext(ObjectList& objects, int i)
{
    std::unique_ptr<LogoObject> object = objects.remove(i);
    (void)objects.insert(i + 1, std::move(object));
}

// Writes each object's current index into it, so previousPositions can read the old indices after
// the swaps.
void stampPositions(ObjectList& objects)
{
    objects.renumber();
}

// Reads the stamped old index of each object in its new order, then renumbers: [A, B, C] stamped
// 0, 1, 2 and reordered to [B, A, C] gives [1, 0, 2].
std::vector<int> previousPositions(ObjectList& objects)
{
    std::vector<int> previous;
    for (const auto& object : objects)
        previous.push_back(object->listIndex());
    objects.renumber();
    return previous;
}

// Where a group's children lie once it is taken apart: the group's own move, turn, scale and
// flips applied to each, so what the user sees stays where it is.
void placeChildren(EditContext& context, GroupObject& group)
{
    ObjectList& children = group.children();
    // The union of the children's bitmap rectangles, each turned about its own centre, in the
    // group's child coordinates.
    QPainterPath area;
    for (const auto& child : children) {
        bringUpToDate(context, *child);
        const ObjectProperties& c = child->properties();
        const QSizeF size(child->cache().bitmapRect.size());
        QTransform placement;
        placement.translate(c.centreX, c.centreY);
        placement.rotate(c.rotation);
        placement.translate(-size.width() / 2, -size.height() / 2);
        area.addPolygon(placement.map(QPolygonF(QRectF(QPointF(0, 0), size))));
    }
    // A group whose children cover no area leaves them untouched.
    if (area.isEmpty())
        return;
    // The composite's centre in the children's coordinates, as the group is drawn from it.
    const QRectF bounds = area.boundingRect();
    // Matches how the group's picture is centred: left 10 and width 20.4 give 10 - 1 + (21 + 1) /
    // 2 = 20.
    const QPointF compositeCentre(bounds.left() - 1 + (std::ceil(bounds.width()) + 1) / 2.0,
                                  bounds.top() - 1 + (std::ceil(bounds.height()) + 1) / 2.0);
    const ObjectProperties& g = group.properties();
    // Group rotation is kept in degrees; the offset turn below needs radians.
    const double r = g.rotation * std::numbers::pi / 180.0;
    const bool flipX = g.flipHorizontal, flipY = g.flipVertical;
    for (const auto& child : children) {
        const ObjectProperties& c = child->properties();
        // Each child's offset from the composite centre is scaled and mirrored by the group, then
        // turned by the group's rotation about the group's centre.
        QPointF offset = QPointF(c.centreX, c.centreY) - compositeCentre;
        offset = QPointF(offset.x() * g.scaleX * (flipX ? -1 : 1),
                         offset.y() * g.scaleY * (flipY ? -1 : 1));
        const QPointF turned(offset.x() * std::cos(r) - offset.y() * std::sin(r),
                             offset.x() * std::sin(r) + offset.y() * std::cos(r));
        float rotation = c.rotation;
        // An odd number of group flips mirrors the picture, which reverses the direction of the
        // child's own turn.
        if (flipX != flipY)
            rotation = -rotation;
        child->setCentre(float(g.centreX + turned.x()), float(g.centreY + turned.y()));
        child->setRotation(rotation + g.rotation);
        child->setScale(c.scaleX * g.scaleX, c.scaleY * g.scaleY);
        // Flips combine by exclusive or: a flipped child inside a flipped group ends unflipped.
        child->setFlips(bool(c.flipHorizontal) != flipX, bool(c.flipVertical) != flipY);
    }
}

} // namespace

bool undo(EditContext& context)
{
    return stepHistory(context, false);
}

bool redo(EditContext& context)
{
    return stepHistory(context, true);
}

// The clipboard is replaced only after copySelected succeeds, so a failed copy leaves the previous
// clipboard as it was.
bool copy(EditContext& context)
{
    if (context.document.objects.selected().empty())
        return false;
    ObjectList copies;
    if (!context.document.objects.copySelected(copies))
        return false;
    context.clipboard.clear();
    while (!copies.isEmpty())
        context.clipboard.append(copies.remove(0));
    return true;
}

bool paste(EditContext& context)
{
    ObjectList& clipboard = context.clipboard;
    if (clipboard.isEmpty())
        return false;
    ObjectList& objects = context.document.objects;
    // The pasted copies come in beside the deselected originals.
    objects.selectAll(false);
    for (const auto& object : clipboard) {
        const ObjectProperties& p = object->properties();
        // The offset is applied to the clipboard objects themselves, so each later paste lands
        // another 32 document pixels down and right.
        object->setCentre(p.centreX + 32.0f, p.centreY + 32.0f);
    }
    ObjectList copies;
    if (!clipboard.copyAll(copies))
        return false;
    // One copy gets a cheaper added-object record; several need a snapshot of the whole list, and
    // a failed snapshot stops the paste before anything is added.
    if (copies.count() == 1)
        context.history.pushAddedObject();
    else if (!context.history.pushListSnapshot(objects))
        return false;
    // The pasted objects take the indices from here to the end; only that range is named.
    const int first = objects.count();
    while (!copies.isEmpty())
        objects.append(copies.remove(0));
    objects.renumber();
    objects.name(first, objects.count(), ObjectList::Counters::Keep);
    return true;
}

bool deleteSelected(EditContext& context)
{
    ObjectList& objects = context.document.objects;
    const std::vector<LogoObject*> selected = objects.selected();
    if (selected.empty())
        return false;
    // A single locked selection refuses to delete; in the many case locked objects are skipped
    // instead.
    if (selected.size() == 1) {
        if (selected.front()->properties().locked)
            return false;
        const int index = objects.indexOf(selected.front());
        if (!context.history.pushDeletedObject(objects, index))
            return false;
        objects.remove(index);
    } else {
        if (!context.history.pushListSnapshot(objects))
            return false;
        // Removing from the back keeps the indices of the objects not yet visited valid.
        for (int i = objects.count() - 1; i >= 0; --i) {
            const ObjectProperties& p = objects.at(i)->properties();
            if (p.selected && !p.locked)
                objects.remove(i);
        }
    }
    objects.renumber();
    return true;
}

// Adds to the current selection and answers true even when nothing could be selected.
bool selectAll(EditContext& context)
{
    for (const auto& object : context.document.objects)
        if (!object->properties().locked && !object->properties().hidden)
            object->setSelected(true);
    return true;
}

namespace {

// One flags edit: `change` runs on each of `targets` and answers whether it changed the object;
// when anything changed, the flags as they were before go to the history. Nothing is selected
// afterwards.
template <typename Targets, typename Change>
void changeFlags(EditContext& context, const Targets& targets, Change change)
{
    ObjectList& objects = context.document.objects;
    // The flags are captured before any change so the record holds the state to return to; it is
    // dropped when nothing changed.
    auto captured = std::make_unique<FlagsRecord>(objects);
    bool changed = false;
    for (const auto& object : targets)
        changed = change(*object) || changed;
    if (changed)
        context.history.push(std::move(captured));
    // Clears the selection whether or not anything changed.
    objects.selectAll(false);
}

// The "all" commands act on every object with everything selected, then give the user the
// selection back.
template <typename Change> void changeAllFlags(EditContext& context, Change change)
{
    ObjectList& objects = context.document.objects;
    // Remembered before selecting everything, because changeFlags clears the selection at its end.
    const std::vector<LogoObject*> remembered = objects.selected();
    objects.selectAll(true);
    changeFlags(context, objects, change);
    for (LogoObject* object : remembered)
        object->setSelected(true);
}

} // namespace

// Hidden and already locked objects are passed over; the answer is always true, so the view reacts
// as to a change.
bool lock(EditContext& context)
{
    changeFlags(context, context.document.objects.selected(), [](LogoObject& object) {
        if (object.properties().hidden || object.properties().locked)
            return false;
        object.setLocked(true);
        return true;
    });
    return true;
}

bool unlockAll(EditContext& context)
{
    // Hidden objects stay locked.
    changeAllFlags(context, [](LogoObject& object) {
        if (object.properties().hidden || !object.properties().locked)
            return false;
        object.setLocked(false);
        return true;
    });
    return true;
}

bool hide(EditContext& context)
{
    changeFlags(context, context.document.objects.selected(), [](LogoObject& object) {
        if (object.properties().hidden)
            return false;
        object.setHidden(true);
        // A hidden object is also locked and deselected, so it cannot be picked until it is shown
        // again.
        object.setLocked(true);
        object.setSelected(false);
        return true;
    });
    return true;
}

bool showAll(EditContext& context)
{
    changeAllFlags(context, [](LogoObject& object) {
        if (!object.properties().hidden)
            return false;
        object.setHidden(false);
        // Showing an object also unlocks it.
        object.setLocked(false);
        object.setSelected(false);
        return true;
    });
    return true;
}

bool align(EditContext& context, int id)
{
    ObjectList& objects = context.document.objects;
    const std::vector<LogoObject*> selected = objects.selected();
    if (selected.empty())
        return false;
    // The boxes are measured before the history record, from objects brought up to date.
    const std::vector<std::array<QPointF, 4>> corners = selectedCorners(context);
    // The positions go to the history with the group angle as it is, before several objects reset
    // it to 0 below.
    if (!context.history.pushPositions(objects, context.selection.groupAngle()))
        return false;
    const CanvasSettings& canvas = context.document.canvas.settings;
    Extent target;
    // A lone object aligns to the canvas edges; several align to the box around all their corners.
    if (selected.size() == 1) {
        target = {0, 0, double(canvas.width), double(canvas.height)};
    } else {
        context.selection.setGroupAngle(0.0f);
        for (const auto& box : corners)
            for (const QPointF& p : box)
                target.add(p);
    }
    for (std::size_t i = 0; i < selected.size(); ++i) {
        LogoObject& object = *selected[i];
        const Extent own = extentOf(corners[i]);
        const ObjectProperties& p = object.properties();
        double x = p.centreX, y = p.centreY;
        switch (id) {
        case command::kAlignTop:
            // Edge alignment moves the centre by the gap between the edges: target top 0, own top
            // 15 and centre y 40 give y = 25.
            y += target.top - own.top;
            break;
        case command::kAlignBottom:
            y += target.bottom - own.bottom;
            break;
        case command::kAlignLeft:
            x += target.left - own.left;
            break;
        case command::kAlignRight:
            x += target.right - own.right;
            break;
        case command::kAlignVerticalCentre:
            // Centre alignment puts the object's centre point on the target's middle rather than
            // shifting by its box.
            y = (target.top + target.bottom) / 2.0;
            break;
        case command::kAlignHorizontalCentre:
            x = (target.left + target.right) / 2.0;
            break;
        default:
            break;
        }
        object.setCentre(float(x), float(y));
    }
    return true;
}

bool bringForward(EditContext& context)
{
    ObjectList& objects = context.document.objects;
    const std::vector<LogoObject*> selected = objects.selected();
    if (objects.count() < 2 || selected.empty())
        return false;
    // The last selected object is taken as the topmost; when it already sits at the top, nothing
    // moves.
    const int top = objects.indexOf(selected.back());
    if (top == objects.count() - 1)
        return false;
    stampPositions(objects);
    // Walking down from the top moves each selected object up by one without moving any twice: [A,
    // B*, C*, D] becomes [A, D, B, C], and B stays below C.
    for (int i = top; i >= 0; --i)
        if (objects.at(i)->isSelected())
            swapWithNext(objects, i);
    context.history.pushOrder(previousPositions(objects));
    return true;
}

bool sendBackward(EditContext& context)
{
    ObjectList& objects = context.document.objects;
    const std::vector<LogoObject*> selected = objects.selected();
    if (objects.count() < 2 || selected.empty())
        return false;
    // The first selected object is taken as the lowest; at index 0, nothing moves.
    const int bottom = objects.indexOf(selected.front());
    if (bottom == 0)
        return false;
    stampPositions(objects);
    // Walking up swaps each selected object with the one below it: [A, B*, C*] becomes [B, C, A].
    for (int i = bottom; i < objects.count(); ++i)
        if (objects.at(i)->isSelected())
            swapWithNext(objects, i - 1);
    // The order record is pushed after the swaps, since it records the result against the stamped
    // old indices.
    context.history.pushOrder(previousPositions(objects));
    return true;
}

bool group(EditContext& context)
{
    ObjectList& objects = context.document.objects;
    if (objects.selected().size() < 2)
        return false;
    if (!context.history.pushListSnapshot(objects))
        return false;
    // The group's centre is the centre of the selection's box on screen, in the document.
    std::vector<HandleSet> boxes;
    // The whole vector is filled before pointers into it are taken; growing it later would move
    // the sets those pointers name.
    for (LogoObject* object : objects.selected()) {
        bringUpToDate(context, *object);
        boxes.push_back(buildHandleSet(*object, context.view));
    }
    std::vector<const HandleSet*> sets;
    for (const HandleSet& box : boxes)
        sets.push_back(&box);
    // The selection's box is found in view coordinates, so its centre is converted back to the
    // document.
    const QPointF centre =
        context.view.toDocument(Selection::groupBox(sets, context.selection.groupAngle()).centre);

    auto group = std::make_unique<GroupObject>();
    group->setCentre(float(centre.x()), float(centre.y()));
    // Taking children from the top down and inserting each at 0 keeps their stacking order inside
    // the group.
    for (int i = objects.count() - 1; i >= 0; --i) {
        if (!objects.at(i)->isSelected())
            continue;
        std::unique_ptr<LogoObject> child = objects.remove(i);
        child->setSelected(false);
        (void)group->children().insert(0, std::move(child));
    }
    group->children().renumber();
    group->setSelected(true);
    // The new group goes on top of the list, stays selected, and alone gets a name.
    objects.append(std::move(group));
    objects.renumber();
    objects.name(objects.count() - 1, objects.count(), ObjectList::Counters::Keep);
    return true;
}

bool ungroup(EditContext& context)
{
    ObjectList& objects = context.document.objects;
    bool any = false;
    for (const LogoObject* object : objects.selected())
        any = any || object->kind() == ObjectKind::Group;
    if (!any)
        return false;
    if (!context.history.pushListSnapshot(objects))
        return false;
    // Working from the back keeps lower indices valid while children are inserted where a group
    // was.
    for (int i = objects.count() - 1; i >= 0; --i) {
        LogoObject* object = objects.at(i);
        if (!object->isSelected() || object->kind() != ObjectKind::Group)
            continue;
        auto* group = static_cast<GroupObject*>(object);
        bringUpToDate(context, *group);
        // The children are placed while the group still holds them, from the group's up-to-date
        // properties.
        placeChildren(context, *group);
        std::unique_ptr<LogoObject> taken = objects.remove(i);
        ObjectList& children = static_cast<GroupObject&>(*taken).children();
        // Children take the group's index onwards in their own order; each one's caches are
        // released before it joins the document list.
        for (int k = 0; !children.isEmpty(); ++k) {
            std::unique_ptr<LogoObject> child = children.remove(0);
            child->releaseCaches();
            (void)objects.insert(i + k, std::move(child));
        }
    }
    objects.renumber();
    objects.selectAll(false);
    return true;
}

} // namespace editor::edit

namespace editor {

EditEffect runEditCommand(EditContext& context, int id)
{
    using namespace command;
    // Changed tells the view to render again; a command that did not run yields None.
    auto changed = [](bool ran) { return ran ? EditEffect::Changed : EditEffect::None; };
    switch (id) {
    case kUndo:
        return changed(edit::undo(context));
    case kRedo:
        return changed(edit::redo(context));
    case kCut:
        // The delete runs only after a successful copy.
        return changed(edit::copy(context) && edit::deleteSelected(context));
    case kCopy:
        // Copying leaves the document as it was, so the view only publishes.
        return edit::copy(context) ? EditEffect::Publish : EditEffect::None;
    case kPaste:
        return changed(edit::paste(context));
    case kDelete:
        return changed(edit::deleteSelected(context));
    case kSelectAll:
        return edit::selectAll(context) ? EditEffect::Repaint : EditEffect::None;
    case kLock:
        return changed(edit::lock(context));
    case kUnlockAll:
        return changed(edit::unlockAll(context));
    case kHide:
        return changed(edit::hide(context));
    case kShowAll:
        return changed(edit::showAll(context));
    case kAlignTop:
    case kAlignBottom:
    case kAlignLeft:
    case kAlignRight:
    case kAlignVerticalCentre:
    case kAlignHorizontalCentre:
        return changed(edit::align(context, id));
    case kBringForward:
        return changed(edit::bringForward(context));
    case kSendBackward:
        return changed(edit::sendBackward(context));
    case kGroup:
        return changed(edit::group(context));
    case kUngroup:
        return changed(edit::ungroup(context));
    default:
        return EditEffect::None;
    }
}

} // namespace editor
