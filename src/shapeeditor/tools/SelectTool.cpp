/*
 * Hit tests, end joining and the select tool's press, drag and release handling for shape figures.
 * A press picks one gesture in priority order: a point of a selected figure, then a group resize
 * or rotate handle, then a move inside the group box or on a figure, and otherwise a rubber band.
 * Drags update the document live. Point drags write straight into the figure. Group drags always
 * recompute from the `m_before` copy taken by `startGroupGesture`, so errors never build up from
 * step to step. Each release clears the gesture, applies the final position and pushes one history
 * step when something changed.
 */
#include "SelectTool.h"

#include "GroupHandles.h"
#include "shapeeditor/ShapeDocument.h"

#include "editor/gestures/Gesture.h"
#include "editor/gestures/ResizeGesture.h"

#include <QLineF>
#include <QPainterPathStroker>

#include <cmath>

namespace shapeeditor {

std::optional<PointHit> hitSelectedPoint(const ShapeDocument& document, QPointF point,
                                         double tolerance)
{
    // Figures are scanned in document order and points in index order, so the first match wins
    // even if a later point is closer.
    const auto& figures = document.figures();
    for (int f = 0; f < int(figures.size()); ++f) {
        const Figure& figure = figures[std::size_t(f)];
        if (!figure.selected)
            continue;
        for (int i = 0; i < int(figure.points.size()); ++i) {
            const QPointF d = figure.points[std::size_t(i)] - point;
            // Squared distances are compared, so no square root is needed; the test is strict, so
            // a point exactly `tolerance` away misses.
            if (d.x() * d.x() + d.y() * d.y() < tolerance * tolerance)
                return PointHit{f, i};
        }
    }
    return std::nullopt;
}

int hitFigure(const ShapeDocument& document, QPointF point, double tolerance)
{
    QPainterPathStroker stroker;
    // The stroke is widened by `tolerance` on each side of the outline, so the band is `2 *
    // tolerance` wide in total.
    stroker.setWidth(2 * tolerance);
    const auto& figures = document.figures();
    for (int f = 0; f < int(figures.size()); ++f)
        if (stroker.createStroke(figures[std::size_t(f)].path.toPainterPath()).contains(point))
            return f;
    // The topmost filled figure wins when no outline is near.
    for (int f = int(figures.size()) - 1; f >= 0; --f) {
        const Figure& figure = figures[std::size_t(f)];
        if (figure.closed && figure.path.toPainterPath().contains(point))
            return f;
    }
    return -1;
}

std::vector<int> hoveredFigures(const ShapeDocument& document, QPointF point, double tolerance)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * tolerance);
    const auto& figures = document.figures();
    // An outline hit returns just that one figure; fill hits are only gathered when no outline is
    // near.
    for (int f = 0; f < int(figures.size()); ++f)
        if (stroker.createStroke(figures[std::size_t(f)].path.toPainterPath()).contains(point))
            return {f};
    std::vector<int> inside;
    for (int f = 0; f < int(figures.size()); ++f) {
        const Figure& figure = figures[std::size_t(f)];
        // Selected figures are left out of the fill list, so only unselected figures are
        // highlighted this way.
        if (!figure.selected && figure.closed && figure.path.toPainterPath().contains(point))
            inside.push_back(f);
    }
    return inside;
}

std::optional<JoinTarget> findJoin(const ShapeDocument& document, int index, int point, float zoom)
{
    const auto& figures = document.figures();
    const Figure& figure = figures[std::size_t(index)];
    const int last = int(figure.points.size()) - 1;
    // Only the first or last point of an open figure with at least two points can join anything.
    if (figure.closed || last < 1 || (point != 0 && point != last))
        return std::nullopt;
    const QPointF at = figure.points[std::size_t(point)];
    const QPointF otherEnd = figure.points[std::size_t(point == 0 ? last : 0)];
    // Closing is checked before other figures, so near the own other end it always closes. For
    // example, at zoom 2 the close distance is 4 / 2 = 2 document pixels.
    if (QLineF(at, otherEnd).length() < kCloseDistance / zoom)
        return JoinTarget{-1, false};
    const double tolerance = kPointTolerance / zoom;
    // The first open, non-empty figure in document order with an end in range wins, and its first
    // point is tested before its last.
    for (int other = 0; other < int(figures.size()); ++other) {
        const Figure& target = figures[std::size_t(other)];
        if (other == index || target.closed || target.isEmpty())
            continue;
        if (QLineF(at, target.points.front()).length() < tolerance)
            return JoinTarget{other, false};
        if (QLineF(at, target.points.back()).length() < tolerance)
            return JoinTarget{other, true};
    }
    return std::nullopt;
}

void joinDraggedEnd(ShapeDocument& document, int index, int point, const ToolInput& input)
{
    const auto join = findJoin(document, index, point, input.zoom);
    if (!join)
        return;
    auto& figures = document.figures();
    Figure& figure = figures[std::size_t(index)];
    // A figure of -1 means the figure is closing onto its own other end.
    if (join->figure < 0) {
        figure.closed = true;
        figure.rebuildPath();
        return;
    }
    Figure& target = figures[std::size_t(join->figure)];
    // The dragged end becomes the joined figure's middle: it ends the dragged figure and takes
    // the place of the other figure's first point.
    if (point == 0)
        figure.reverse();
    if (join->onLast)
        target.reverse();
    // `offset` is the dragged figure's last point index. For example, with three points the
    // target's segment starting at 0 starts at 2, which is the shared middle point.
    const int offset = int(figure.points.size()) - 1;
    for (const Segment& segment : target.segments)
        figure.segments.push_back({segment.start + offset, segment.kind});
    // The target's first point is skipped because the dragged end takes its place.
    figure.points.insert(figure.points.end(), target.points.begin() + 1, target.points.end());
    figure.selected = true;
    figure.rebuildPath();
    // The target is removed only after its points and segments have been copied into `figure`.
    document.remove(join->figure);
}

editor::CanvasCursor SelectTool::groupRole(const ShapeDocument& document, const ToolInput& input,
                                           int* handle) const
{
    using editor::CursorRole;
    if (input.view && document.selectedCount() > 0) {
        const float angle = document.groupAngle();
        if (const auto group = groupHandles(document, *input.view, angle)) {
            const QPoint at = input.screen.toPoint();
            // This maps the group angle to one of eight 45-degree sectors, rounding to the nearest
            // one and wrapping negative angles. For example, 100 gives floor(2.72) = 2, and -100
            // gives floor(-1.72) = -2, which wraps to 6.
            const int sector = ((int(std::floor(angle / 45.0f + 0.5f)) % 8) + 8) % 8;
            // Only the even handle numbers (the four corners) are tested. The cursor direction is
            // turned by the sector so the arrows follow the rotated box.
            for (int k = 0; k < 8; k += 2) {
                if (group->cornerRects[std::size_t(k / 2)].contains(at)) {
                    if (handle)
                        *handle = k;
                    return {CursorRole::Resize, (k + sector) % 8};
                }
            }
            // Corner handles are tested before the rotate handle, and both before the box's
            // inside.
            if (group->rotateRect.contains(at))
                return {CursorRole::Rotate, 0};
            if (group->contains(input.screen))
                return {CursorRole::Move, 0};
        }
    }
    // Outside the group box, any figure under the pointer (selected or not) offers a move.
    if (hitFigure(document, input.point, kPointTolerance / input.zoom) >= 0)
        return {CursorRole::Move, 0};
    return {CursorRole::Idle, 0};
}

void SelectTool::startGroupGesture(const ShapeDocument& document, const ToolInput& input,
                                   Gesture gesture)
{
    m_gesture = gesture;
    // The whole figure list is copied so each later drag step and a cancelled release can start
    // from the state at the press.
    m_before = document.figures();
    m_angle = document.groupAngle();
    m_pressScreen = input.screen;
    m_pressTime = input.time;
    // Clearing these stops a previous gesture's last good scale or live angle from carrying over.
    m_lastGoodScale.reset();
    m_liveAngle.reset();
    if (input.view)
        if (const auto group = groupHandles(document, *input.view, m_angle))
            m_group = *group;
}

bool SelectTool::press(ShapeDocument& document, const ToolInput& input)
{
    const double tolerance = kPointTolerance / input.zoom;
    m_moved = false;
    m_gesture = Gesture::None;
    m_dragged.reset();
    // A point of a selected figure takes priority over the group handles lying on top of it.
    if (const auto hit = hitSelectedPoint(document, input.point, tolerance)) {
        m_gesture = Gesture::Point;
        m_dragged = DraggedPoint{hit->figure, hit->point};
        return false;
    }
    int handle = -1;
    const editor::CanvasCursor role = groupRole(document, input, &handle);
    switch (role.role) {
    case editor::CursorRole::Resize:
        startGroupGesture(document, input, Gesture::Resize);
        // `m_handle` is set after `startGroupGesture` and is read only by the resize gesture and
        // its cursor.
        m_handle = handle;
        return false;
    case editor::CursorRole::Rotate:
        startGroupGesture(document, input, Gesture::Rotate);
        return false;
    default:
        break;
    }
    const int figure = hitFigure(document, input.point, tolerance);
    bool changed = false;
    if (role.role == editor::CursorRole::Move) {
        // Inside the group box the selection stays, so the whole group can be dragged.
        const bool inGroup = figure < 0 || document.figures()[std::size_t(figure)].selected;
        // A click on an unselected figure selects only it, or adds it with `extend`. A click
        // inside the group box or on a selected figure keeps the selection as it is, so the whole
        // group moves.
        if (figure >= 0 && (!inGroup || input.extend)) {
            if (!input.extend)
                document.deselectAll();
            document.figures()[std::size_t(figure)].selected = true;
            // Resetting the angle makes the new selection's box axis-aligned.
            document.setGroupAngle(0.0f);
            changed = true;
        }
        startGroupGesture(document, input, Gesture::Move);
        return changed;
    }
    m_gesture = Gesture::Band;
    m_bandStart = input.point;
    m_bandEnd = input.point;
    // With `extend` the existing selection stays, and the band's figures are added to it at
    // release.
    if (input.extend)
        return false;
    document.deselectAll();
    document.setGroupAngle(0.0f);
    return true;
}

bool SelectTool::pick(ShapeDocument& document, const ToolInput& input) const
{
    const editor::CanvasCursor role = groupRole(document, input, nullptr);
    if (role.role == editor::CursorRole::Idle) {
        // A right press on nothing reports no change when nothing was selected.
        if (document.selectedCount() == 0)
            return false;
        document.deselectAll();
        document.setGroupAngle(0.0f);
        return true;
    }
    const int figure = hitFigure(document, input.point, kPointTolerance / input.zoom);
    // A press on a handle, inside the group box or on an already selected figure leaves the
    // selection unchanged.
    if (role.role != editor::CursorRole::Move || figure < 0 ||
        document.figures()[std::size_t(figure)].selected)
        return false;
    document.deselectAll();
    document.figures()[std::size_t(figure)].selected = true;
    document.setGroupAngle(0.0f);
    return true;
}

std::optional<QRectF> SelectTool::rubberBand() const
{
    if (!m_bandStart)
        return std::nullopt;
    // `normalized` makes the rectangle valid whichever way the band was dragged.
    return QRectF(*m_bandStart, m_bandEnd).normalized();
}

bool SelectTool::applyGroupGesture(ShapeDocument& document, const ToolInput& input, Gesture gesture,
                                   bool release)
{
    // `delta` is in screen pixels because the group handles live on the screen. Dividing by `zoom`
    // turns it into document pixels for the move.
    const QPointF delta = input.screen - m_pressScreen;
    const double zoom = input.zoom;
    switch (gesture) {
    case Gesture::Move: {
        // A press and release within the delay moves nothing, however far the pointer went.
        if (input.time - m_pressTime <= kDragDelay || delta.isNull())
            return false;
        moveSelected(document, m_before, delta / zoom);
        return true;
    }
    case Gesture::Resize: {
        if (!input.view || m_handle < 0)
            return false;
        QPointF scale = editor::handleScale(m_group, m_handle, delta);
        // A scale at or below 0.01 (for example when a corner is dragged past its anchor) is
        // refused during the drag. At release, the last accepted scale is used instead, if there
        // is one.
        if (scale.x() <= 0.01 || scale.y() <= 0.01) {
            if (!release || !m_lastGoodScale)
                return false;
            scale = *m_lastGoodScale;
        }
        m_lastGoodScale = scale;
        // The anchor is the corner opposite the dragged one. For example, handle 2 is corner 1, so
        // corner (1 + 2) % 4 = 3 stays fixed.
        const QPointF anchor =
            input.view->toDocument(m_group.corners[std::size_t((m_handle / 2 + 2) % 4)]);
        scaleSelected(document, m_before, anchor, scale, m_angle);
        return true;
    }
    case Gesture::Rotate: {
        if (!input.view)
            return false;
        const float angle = editor::directionAngle(m_group.centre, m_group.rotatePoint + delta);
        m_liveAngle = angle;
        // The rotation is the difference from the angle at the press, applied around the box
        // centre in document coordinates.
        rotateSelected(document, m_before, input.view->toDocument(m_group.centre), angle - m_angle);
        return true;
    }
    default:
        return false;
    }
}

bool SelectTool::drag(ShapeDocument& document, const ToolInput& input)
{
    switch (m_gesture) {
    case Gesture::Band:
        m_bandEnd = input.point;
        return true;
    case Gesture::Point: {
        // `m_dragged` is set whenever the gesture is `Point`, which only `press` sets together
        // with it.
        Figure& figure = document.figures()[std::size_t(m_dragged->figure)];
        figure.points[std::size_t(m_dragged->point)] = input.point;
        figure.rebuildPath();
        document.rebuildCombined();
        m_moved = true;
        return true;
    }
    case Gesture::Move:
    case Gesture::Resize:
    case Gesture::Rotate:
        if (applyGroupGesture(document, input, m_gesture, false))
            m_moved = true;
        // Once anything has moved, the drag keeps reporting a change so the view repaints, even
        // when a step is refused.
        return m_moved;
    case Gesture::None:
        break;
    }
    return false;
}

bool SelectTool::release(ShapeDocument& document, const ToolInput& input)
{
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::None;
    switch (gesture) {
    case Gesture::Band: {
        m_bandEnd = input.point;
        // `m_bandStart` is set whenever the gesture is `Band`, so the band is present here.
        const QRectF band = *rubberBand();
        m_bandStart.reset();
        // A click on empty space is no band.
        if (band.width() <= 0 || band.height() <= 0)
            return false;
        for (Figure& figure : document.figures())
            if (band.contains(figure.bounds()))
                figure.selected = true;
        document.setGroupAngle(0.0f);
        return true;
    }
    case Gesture::Point: {
        // A press on a point without a move changes nothing and records nothing.
        if (m_moved) {
            // `drag` dispatches on `m_gesture`, which was cleared above. It is set back briefly so
            // the point lands at the release position before the join test.
            m_gesture = Gesture::Point;
            drag(document, input);
            m_gesture = Gesture::None;
            joinDraggedEnd(document, m_dragged->figure, m_dragged->point, input);
            document.push();
        }
        m_dragged.reset();
        m_moved = false;
        return true;
    }
    case Gesture::Move:
    case Gesture::Resize:
    case Gesture::Rotate: {
        const bool applied = applyGroupGesture(document, input, gesture, true);
        // A gesture that changes nothing at release (for example a quick move inside the drag
        // delay, or a resize with no accepted scale) restores the figures from the press copy.
        if (!applied) {
            // Whatever the drag showed is undone: nothing happened.
            if (m_moved) {
                document.figures() = m_before;
                document.rebuildCombined();
            }
        } else {
            if (gesture == Gesture::Rotate && m_liveAngle)
                document.setGroupAngle(editor::normalisedDegrees(*m_liveAngle));
            // History is pushed only when figures are selected.
            if (document.selectedCount() > 0)
                document.push();
        }
        m_before.clear();
        m_liveAngle.reset();
        m_moved = false;
        return true;
    }
    case Gesture::None:
        break;
    }
    return false;
}

ToolCursor SelectTool::cursor(const ShapeDocument& document, const ToolInput& input,
                              bool pressed) const
{
    if (pressed) {
        switch (m_gesture) {
        case Gesture::Point:
            // While a moved end point is over a join or close target, the join cursor shows what
            // the release will do.
            if (m_moved && findJoin(document, m_dragged->figure, m_dragged->point, input.zoom))
                return {ShapeCursorId::JoinFigures, {}};
            return {ShapeCursorId::DragPoint, {}};
        case Gesture::Band:
            return {std::nullopt, {editor::CursorRole::RubberBand, 0}};
        case Gesture::Move:
            return {std::nullopt, {editor::CursorRole::Move, 0}};
        case Gesture::Rotate:
            return {std::nullopt, {editor::CursorRole::Rotate, 0}};
        case Gesture::Resize: {
            const float angle = m_angle;
            // The sector rounding matches `groupRole`, using the angle stored at the press.
            const int sector = ((int(std::floor(angle / 45.0f + 0.5f)) % 8) + 8) % 8;
            return {std::nullopt, {editor::CursorRole::Resize, (m_handle + sector) % 8}};
        }
        case Gesture::None:
            break;
        }
        return {};
    }
    // When not pressed, a selected point under the pointer shows the point-drag cursor ahead of
    // the group handles, matching `press`.
    if (hitSelectedPoint(document, input.point, kPointTolerance / input.zoom))
        return {ShapeCursorId::DragPoint, {}};
    return {std::nullopt, groupRole(document, input, nullptr)};
}

} // namespace shapeeditor
