/*
 * Runs the canvas window: it turns messages for zoom, scrolling, commands, painting and the mouse
 * into changes of the document, the selection's handle sets, the undo history, the view's zoom and
 * scroll, and the cached picture. Most edits end with the same steps: mark the picture dirty,
 * rebuild the handles from the objects and the view, repaint, then publish. Publishing recomputes
 * the availability table and hands the selection to the panels and hooks. A left press picks a
 * gesture from the cursor role that hover set, mouse moves drive that gesture, and the release
 * finishes it. Documents are loaded aside and swapped in whole, and saving clears the undo
 * history.
 */
#include "CanvasView.h"

#include "CanvasMessages.h"
#include "CanvasScrollFrame.h"
#include "Publish.h"
#include "editor/gestures/MoveGesture.h"
#include "editor/gestures/ProjectiveGesture.h"
#include "editor/gestures/ResizeGesture.h"
#include "editor/gestures/RotateGesture.h"
#include "editor/gestures/RubberBandGesture.h"
#include "editor/view/InfoText.h"

#include "document/ProjectFile.h"
#include "document/VectorObject.h"
#include "platform/StringTable.h"
#include "platform/TempFiles.h"
#include "render/RenderPipeline.h"
#include "uikit/UIPaintDC.h"
#include "uikit/UITheme.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <new>

namespace editor {

namespace {

// String table ids of the loading notice and of the general cannot-load message.
constexpr int kLoadingNoticeId = 1033;
constexpr int kCannotLoadFileId = 1745;

// The loader's reason under the general message, so the user learns what is wrong with it.
QString cannotLoadText(const QString& reason)
{
    const QString text = StringTable::instance().text(kCannotLoadFileId);
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

// Milliseconds counted from the first call: the timer is started once, when the static is first
// initialised, and every view shares it.
const QElapsedTimer& steadyClock()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock;
}

// Which of the eight resize cursors suits box handle k of a box turned by `degrees`.
int resizeCursor(int k, float degrees)
{
    // Rounds the angle to the nearest multiple of 45° and folds it into 0..7, negative angles
    // included, then shifts the handle by that many steps. Example: 100° gives floor(2.72) = 2, so
    // handle 1 takes cursor 3; -50° gives floor(-0.61) = -1, which folds to 7.
    const int sector = (int(std::floor(degrees / 45.0f + 0.5f)) % 8 + 8) % 8;
    return (k + sector) % 8;
}

} // namespace

// A default clock hook is set here, so now() has something to call before setHooks.
CanvasView::CanvasView(RenderPipeline& pipeline) : m_pipeline(pipeline)
{
    // The system's arrow until the window exists; then the table made at the screen's ratio.
    m_hooks.clock = [] { return steadyClock().elapsed(); };
}

CanvasView::~CanvasView() = default;

void CanvasView::setHooks(Hooks hooks)
{
    // Hooks without a clock keep the steady clock, so now() does not call an empty function.
    if (!hooks.clock)
        hooks.clock = [] { return steadyClock().elapsed(); };
    m_hooks = std::move(hooks);
}

qint64 CanvasView::now() const
{
    return m_hooks.clock();
}

void CanvasView::tell(const QString& text) const
{
    // When a message hook is set, it takes the text at once instead of the queued box below.
    if (m_hooks.message) {
        m_hooks.message(text);
        return;
    }
    // Never from inside a paint: the box runs a loop of its own.
    QTimer::singleShot(
        0, [text] { QMessageBox::warning(nullptr, QStringLiteral("Emblemist"), text); });
}

void CanvasView::publish(bool created)
{
    AvailabilityTable table =
        availability(m_document.objects, m_history, m_clipboard, m_view.zoom());
    // The extra entry past the table flags whether any of the first kAvailabilityEntries entries
    // differ from the last published table. It is computed before m_availability is overwritten.
    table[kAvailabilityEntries] =
        !std::equal(table.begin(), table.begin() + kAvailabilityEntries, m_availability.begin());
    m_availability = table;
    int kind = selectionKind(m_document.objects);
    // Without shared buffers the kind comes from the objects alone. With them, publishSelection
    // fills the panel and its kind is used, and the group angle goes along only for a
    // multi-selection. The hooks run last, once the buffers hold the new state.
    if (m_shared) {
        const std::optional<float> angle =
            m_selection.multiSelection() ? std::optional(m_selection.groupAngle()) : std::nullopt;
        kind = publishSelection(m_document.objects, m_shared->panel, angle);
        selectPanelPage(m_shared->panel, created, kind, m_rememberedPage);
    }
    if (m_hooks.published)
        m_hooks.published();
    if (m_hooks.selectionPublished)
        m_hooks.selectionPublished(kind, created);
}

EditContext CanvasView::editContext()
{
    return {m_document, m_selection, m_history, m_clipboard, m_view, m_pipeline};
}

GestureContext CanvasView::gestureContext()
{
    // Gestures report errors through tell, so a hook or the deferred box shows them like the
    // view's own messages.
    return {m_document,
            m_view,
            m_selection,
            m_history,
            m_picture,
            m_pipeline,
            [this](const QString& text) { tell(text); }};
}

ui::UIResult CanvasView::onCreate(const ui::UIMessage&)
{
    // Cursors are built here, at the window's pixel ratio, and setCurrentCursor({}) below applies
    // the idle one now that they exist.
    m_cursors = std::make_unique<CanvasCursors>(devicePixelRatioF());
    m_detailTimer.setSingleShot(true);
    m_detailTimer.setInterval(200);
    QObject::connect(&m_detailTimer, &QTimer::timeout, this, [this] {
        // Not under a gesture: it would stall the drag that is about to go on.
        if (m_buttonDown || m_loading) {
            // Restarting the single-shot timer retries 200 ms later instead of dropping the detail
            // render.
            m_detailTimer.start();
            return;
        }
        // The detail scale is the zoom times the screen's pixel ratio: zoom 2 on a 1.5 ratio
        // screen asks for 3.0 device pixels per document pixel. The view repaints only when a
        // detail render actually took place.
        const double device = double(m_view.zoom()) * devicePixelRatioF();
        if (m_picture.wantsDetail(device, m_document.canvas.settings) &&
            m_picture.renderDetail(m_pipeline, m_document, device))
            update();
    });
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setCurrentCursor({});
    return 0;
}

ui::UIResult CanvasView::onClose(const ui::UIMessage&)
{
    destroyWindow();
    return 0;
}

QRect CanvasView::canvasRect() const
{
    return CanvasPicture::canvasRect(m_view, m_document.canvas.settings);
}

// ---- zoom and scrolling ----

void CanvasView::applyScrollRanges()
{
    if (!m_frame)
        return;
    const CanvasSettings& canvas = m_document.canvas.settings;
    // Each axis gets its own range from the canvas size, the client size and the zoom.
    const ScrollRange h = scrollRange(canvas.width, m_view.client().width(), m_view.zoom());
    const ScrollRange v = scrollRange(canvas.height, m_view.client().height(), m_view.zoom());
    // A bar's total counts positions 0..maximum, as the range's maximum is inclusive.
    m_frame->setRanges(QSize(h.maximum + 1, v.maximum + 1), QSize(h.page, v.page));
    // The view then adopts the position the frame holds under the new ranges, so the drawing
    // matches the bars.
    m_view.setScroll(m_frame->scrollPosition());
}

void CanvasView::applyZoom()
{
    // Ranges come first, so the published state, the hooks and the handles all see the new scroll.
    applyScrollRanges();
    publish();
    if (m_hooks.viewChanged)
        m_hooks.viewChanged();
    rebuildHandles();
    update();
}

void CanvasView::setZoom(float zoom)
{
    // Rejects zero, negative, NaN (which fails the comparison) and infinite zooms, leaving the
    // view unchanged.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return;
    m_view.setZoom(zoom);
    applyZoom();
}

void CanvasView::zoomAbout(float zoom, QPointF anchor)
{
    if (!(zoom > 0) || !std::isfinite(zoom))
        return;
    // The anchored scroll is computed while the view still has the old zoom, so the document point
    // under the anchor can stay under it. The frame gets the new ranges before the position is set
    // and read back.
    const QPoint scroll = m_view.anchoredScroll(zoom, anchor);
    m_view.setZoom(zoom);
    applyScrollRanges();
    if (m_frame) {
        m_frame->setScrollPosition(scroll);
        m_view.setScroll(m_frame->scrollPosition());
    }
    applyZoom();
}

void CanvasView::zoomIn(std::optional<QPointF> anchor)
{
    zoomAbout(zoomStep(m_view.zoom(), kZoomInFactor), anchor.value_or(viewCentre()));
}

void CanvasView::zoomOut(std::optional<QPointF> anchor)
{
    zoomAbout(zoomStep(m_view.zoom(), kZoomOutFactor), anchor.value_or(viewCentre()));
}

void CanvasView::zoomOneToOne()
{
    zoomAbout(1.0f, viewCentre());
}

QPointF CanvasView::viewCentre() const
{
    const QSize client = m_view.client();
    return {client.width() / 2.0, client.height() / 2.0};
}

void CanvasView::fitToWindow()
{
    const CanvasSettings& canvas = m_document.canvas.settings;
    m_view.setZoom(fitZoom(m_view.client(), QSize(canvas.width, canvas.height)));
    // Fitting starts at the top-left corner, on both the frame and the view.
    if (m_frame)
        m_frame->setScrollPosition(QPoint(0, 0));
    m_view.setScroll(QPoint(0, 0));
    applyZoom();
}

ui::UIResult CanvasView::onSize(const ui::UIMessage&)
{
    // The client size drives the scroll ranges and the handles' screen positions, so both are
    // redone on every resize.
    m_view.setClient(clientRect().size());
    applyScrollRanges();
    rebuildHandles();
    return 0;
}

void CanvasView::onUser2(const ui::UIMessage& m)
{
    // The frame's horizontal position arrives in lParam and the vertical one is kept. Handles
    // depend on the view, so they are rebuilt before the repaint.
    m_view.setScroll(QPoint(m.lParam, m_view.scroll().y()));
    if (m_hooks.viewChanged)
        m_hooks.viewChanged();
    rebuildHandles();
    update();
}

void CanvasView::onUser3(const ui::UIMessage& m)
{
    m_view.setScroll(QPoint(m_view.scroll().x(), m.lParam));
    if (m_hooks.viewChanged)
        m_hooks.viewChanged();
    rebuildHandles();
    update();
}

ui::UIResult CanvasView::onMouseWheel(const ui::UIMessage& m)
{
    const std::uint32_t keys = ui::loWord(m.wParam);
    // The plain wheel zooms here, so Shift+wheel is the way to scroll sideways; the frame does it.
    if ((keys & ui::MK_SHIFT) && !(keys & ui::MK_CONTROL))
        return defaultProc(m);
    if (m_hooks.viewChanged)
        m_hooks.viewChanged();
    // The wheel message's point is in screen coordinates, so it is mapped into the client area to
    // anchor the zoom at the pointer.
    const QPointF pointer = mapFromGlobal(ui::pointOf(m)) - clientOrigin();
    // The high word is the signed wheel delta: positive zooms in, zero or negative zooms out.
    // Ctrl+Shift+wheel also ends up here and zooms.
    const auto delta = std::int16_t(ui::hiWord(m.wParam));
    if (delta > 0)
        zoomIn(pointer);
    else
        zoomOut(pointer);
    return 0;
}

// ---- commands ----

bool CanvasView::editCommand(int id, bool shift)
{
    if (id >= command::kUndo && id <= command::kUngroup) {
        EditContext context = editContext();
        // These commands show a wait cursor while they run; it is restored before the effect is
        // looked at.
        const bool slow = id == command::kUndo || id == command::kRedo || id == command::kPaste ||
                          id == command::kGroup || id == command::kUngroup;
        if (slow)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const EditEffect effect = runEditCommand(context, id);
        if (slow)
            QGuiApplication::restoreOverrideCursor();
        // None means the command did nothing, and editCommand returns false. Changed also
        // invalidates the cached picture. Publish skips the repaint and only rebuilds the handles
        // and publishes.
        if (effect == EditEffect::None)
            return false;
        if (effect == EditEffect::Changed)
            m_picture.markDirty();
        rebuildHandles();
        if (effect != EditEffect::Publish)
            update();
        publish();
        return true;
    }
    switch (id) {
    case command::kZoomIn:
        zoomIn();
        return true;
    case command::kZoomOut:
        zoomOut();
        return true;
    case command::kZoomOneToOne:
        zoomOneToOne();
        return true;
    case command::kFitToWindow:
        fitToWindow();
        return true;
    case command::kNudgeLeft:
    case command::kNudgeRight:
    case command::kNudgeUp:
    case command::kNudgeDown:
        nudge(id, shift);
        return true;
    default:
        return false;
    }
}

ui::UIResult CanvasView::onCommand(const ui::UIMessage& m)
{
    // Canvas operations carry the marker in the low word and the operation in the high word; with
    // no handler installed they answer 0.
    if (ui::loWord(m.wParam) == kCanvasOperationMarker)
        return m_operations ? m_operations(ui::hiWord(m.wParam), m.lParam) : 0;
    // The context menu's items come back here; every other command is answered with 1.
    const int id = ui::loWord(m.wParam);
    // Only ids from kUndo to kDelete run here, although editCommand accepts ids up to kUngroup.
    // The result is 1 whatever editCommand returned.
    if (id >= command::kUndo && id <= command::kDelete)
        (void)editCommand(id);
    return 1;
}

void CanvasView::nudge(int id, bool fine)
{
    // Shift gives the fine step of 1 document pixel instead of 10.
    const float step = fine ? 1.0f : 10.0f;
    bool pushed = false;
    for (LogoObject* object : m_document.objects.selected()) {
        const ObjectProperties& p = object->properties();
        if (p.locked || p.hidden)
            continue;
        float x = p.centreX, y = p.centreY;
        switch (id) {
        // Left and up stop at 0 and leave an object already at or below 0 where it is: x = 4
        // nudged left by 10 becomes 0, while x = 0 is skipped. Right and down have no limit here.
        case command::kNudgeLeft:
            if (x > 0)
                x = std::max(0.0f, x - step);
            break;
        case command::kNudgeUp:
            if (y > 0)
                y = std::max(0.0f, y - step);
            break;
        case command::kNudgeRight:
            x += step;
            break;
        case command::kNudgeDown:
            y += step;
            break;
        default:
            return;
        }
        if (x == p.centreX && y == p.centreY)
            continue;
        // Positions go into the history once, before the first object actually moves. If that push
        // fails, the method returns before anything has moved, so no change escapes undo.
        if (!pushed) {
            if (!m_history.pushPositions(m_document.objects, m_selection.groupAngle()))
                return;
            pushed = true;
        }
        object->setCentre(x, y);
    }
    if (!pushed)
        return;
    m_picture.markDirty();
    rebuildHandles();
    update();
    publish();
}

// ---- document helpers ----

void CanvasView::setLoading(bool loading)
{
    m_loading = loading;
    update();
}

QString CanvasView::describePosition() const
{
    return editor::describePosition(m_view, m_pointer, m_document.canvas.settings);
}

QString CanvasView::pointerHint() const
{
    // Hints switch to their running text only while the button is down and a gesture exists; idle
    // and rubber band have one text each.
    const bool running = m_buttonDown && m_gesture;
    int id = 0;
    switch (m_cursor.role) {
    case CursorRole::Idle:
        id = 6001;
        break;
    case CursorRole::RubberBand:
        id = 6006;
        break;
    case CursorRole::Move:
        id = running ? 6007 : 6002;
        break;
    case CursorRole::Resize:
        id = running ? 6008 : 6003;
        break;
    case CursorRole::Rotate:
        id = running ? 6009 : 6004;
        break;
    case CursorRole::ControlPoint:
        id = running ? 6010 : 6005;
        break;
    }
    return StringTable::instance().text(id);
}

void CanvasView::drawRulers(QPainter& painter, const RulerBands& bands) const
{
    editor::drawRulers(painter, m_view, m_document.canvas.settings, bands);
}

void CanvasView::keepOnCanvas(LogoObject& object) const
{
    editor::keepOnCanvas(object, m_document.canvas.settings);
}

void CanvasView::rebuildHandles()
{
    m_selection.rebuild(m_document.objects, m_view);
}

LogoObject* CanvasView::hitTest(QPoint point) const
{
    return objectAt(m_document.objects, m_selection, m_view, canvasRect(), point);
}

void CanvasView::bringUpToDate()
{
    ObjectList& objects = m_document.objects;
    for (int i = 0; i < objects.count(); ++i) {
        LogoObject& object = *objects.at(i);
        // Only objects that report needing an update are marked dirty in the picture and prepared.
        if (!object.needsUpdate())
            continue;
        // One object brought up to date is drawn again between the others (see CanvasPicture).
        m_picture.markObjectDirty(i);
        // A failed prepare stops the loop, so later stale objects wait for the next paint.
        if (!m_pipeline.prepare(object))
            break;
    }
}

void CanvasView::keepObjectsReachable()
{
    bool moved = false;
    ObjectList& objects = m_document.objects;
    // Walks only the indices that both the object list and the handle sets have.
    for (int i = 0; i < objects.count() && i < m_selection.count(); ++i) {
        bool reachable = false;
        for (const QPointF& corner : m_selection.set(i).corners) {
            const QPointF d = m_view.toDocument(corner);
            // An object counts as reachable when at least one handle corner lies at positive x and
            // y in document coordinates. Otherwise its centre is clamped to non-negative values
            // and its handle set rebuilt. Example: all corners at x < 0 with centre x = -30 moves
            // the centre to x = 0.
            reachable = reachable || (d.x() > 0 && d.y() > 0);
        }
        if (reachable)
            continue;
        LogoObject& object = *objects.at(i);
        const ObjectProperties& p = object.properties();
        object.setCentre(std::max(p.centreX, 0.0f), std::max(p.centreY, 0.0f));
        m_selection.set(i) = buildHandleSet(object, m_view);
        m_picture.markDirty();
        moved = true;
    }
    // The group box depends on the objects' handle sets, so it is redone once after any move.
    if (moved)
        m_selection.updateMultiSelection(objects);
}

// ---- painting ----

void CanvasView::paint(ui::UIPaintDC& dc)
{
    if (dc.painter())
        paintView(*dc.painter());
}

void CanvasView::paintView(QPainter& painter)
{
    // While an object is being created nothing is drawn, not even the white background.
    if (m_paintingSuspended)
        return;
    const QRect client(QPoint(0, 0), m_view.client());
    painter.fillRect(client, Qt::white);
    // While loading, only the notice is drawn: a tooltip-coloured box, centred in the client, 50
    // pixels wider on each side and 10 taller than the text.
    if (m_loading) {
        const QString notice = StringTable::instance().text(kLoadingNoticeId);
        const QFontMetrics metrics(painter.font());
        QRect text(QPoint(0, 0), metrics.size(Qt::TextSingleLine, notice));
        text.moveCenter(client.center());
        const QRect frame = text.adjusted(-50, -10, 50, 10);
        const ui::UITheme& theme = ui::theme();
        painter.setPen(theme.colour(ui::ThemeColour::ToolTipFrame));
        painter.setBrush(theme.colour(ui::ThemeColour::ToolTipBack));
        painter.drawRect(frame);
        painter.setPen(theme.colour(ui::ThemeColour::ToolTipText));
        painter.drawText(text, Qt::AlignCenter, notice);
        return;
    }
    // Objects are prepared, handles rebuilt and stray objects pulled back before drawing, so the
    // picture and the outlines agree.
    bringUpToDate();
    rebuildHandles();
    keepObjectsReachable();

    // The dirty state is read before the draw. A failure is reported only when the picture was
    // dirty going in, and only once until a draw succeeds again and clears m_toldCanvasFailure.
    const bool wasDirty = m_picture.dirty();
    if (Outcome drawn = m_picture.draw(painter, m_view, m_pipeline, m_document); !drawn) {
        // Told once per failure, not at every paint that tries again.
        if (wasDirty && !m_toldCanvasFailure) {
            m_toldCanvasFailure = true;
            tell(drawn.reason());
            tell(QStringLiteral("Can not prepare canvas"));
        }
    } else {
        m_toldCanvasFailure = false;
        // Each successful paint that wants detail restarts the 200 ms timer, so the detail render
        // waits until painting pauses.
        if (m_picture.wantsDetail(double(m_view.zoom()) * devicePixelRatioF(),
                                  m_document.canvas.settings))
            m_detailTimer.start();
    }

    const ObjectList& objects = m_document.objects;
    // The hint shows only on an empty document with a non-empty hint. It is wrapped inside the
    // visible part of the canvas, with 8 pixel side margins.
    if (objects.isEmpty() && !m_emptyHint.isEmpty()) {
        const QRect canvas = canvasRect().intersected(client);
        painter.save();
        painter.setFont(ui::makeFont(ui::FontSpec{QStringLiteral("Arial"), -13, 400}));
        painter.setPen(QColor(0x78, 0x78, 0x78));
        painter.drawText(canvas.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         m_emptyHint);
        painter.restore();
    }
    if (m_selection.multiSelection()) {
        drawOutline(painter, m_selection.group(), true);
    } else {
        for (int i = 0; i < objects.count() && i < m_selection.count(); ++i)
            if (objects.at(i)->isSelected())
                drawOutline(painter, m_selection.set(i), true);
    }

    // Objects reaching off the canvas show where they are.
    const QRect canvas = canvasRect();
    painter.save();
    // The clip is the client minus the canvas, so only the parts of outlines lying off the canvas
    // show.
    painter.setClipRegion(QRegion(client) - QRegion(canvas));
    for (int i = 0; i < objects.count() && i < m_selection.count(); ++i) {
        const ObjectProperties& p = objects.at(i)->properties();
        // Selected objects already have outlines and locked ones are left out; any other object
        // with a corner outside the canvas gets a plain outline.
        if (p.selected || p.locked)
            continue;
        const HandleSet& set = m_selection.set(i);
        bool outside = false;
        for (const QPointF& corner : set.corners)
            outside = outside || !QRectF(canvas).contains(corner);
        if (outside)
            drawOutline(painter, set, false);
    }
    painter.restore();

    // The gesture's overlay is drawn last, over everything else.
    if (m_gesture)
        m_gesture->paintOverlay(painter);
}

// ---- mouse ----

void CanvasView::setCurrentCursor(CanvasCursor cursor)
{
    // The role is kept even before the cursor table exists, so onSetCursor and pointerHint can use
    // it later.
    m_cursor = cursor;
    if (m_cursors)
        setWindowCursor(m_cursors->cursor(cursor));
}

ui::UIResult CanvasView::onSetCursor(const ui::UIMessage&)
{
    if (m_cursors)
        setWindowCursor(m_cursors->cursor(m_cursor));
    // Reapplies the stored role's cursor whenever the window asks, and returns 1 even when the
    // table does not exist yet.
    return 1;
}

int CanvasView::topSelectedWithHoveredHandle() const
{
    const ObjectList& objects = m_document.objects;
    // Searches from the highest index down, so the topmost selected object with a hovered handle
    // wins; the result is -1 when none has one.
    for (int i = std::min(objects.count(), m_selection.count()) - 1; i >= 0; --i)
        if (objects.at(i)->isSelected() && m_selection.set(i).hovered != kNoHandle)
            return i;
    return -1;
}

void CanvasView::hover(QPoint point)
{
    if (m_hooks.viewChanged)
        m_hooks.viewChanged();
    const QPointF p(point);
    const ObjectList& objects = m_document.objects;
    // All hover marks are cleared first, so at most one handle is hovered after this call.
    for (int i = 0; i < m_selection.count(); ++i)
        m_selection.set(i).hovered = kNoHandle;
    m_selection.group().hovered = kNoHandle;

    if (m_selection.multiSelection()) {
        HandleSet& group = m_selection.group();
        // A multi-selection's box offers only its even-numbered handles (0, 2, 4, 6) for resizing,
        // with cursors turned by the group angle.
        for (int k = 0; k < 8; k += 2) {
            if (group.boxRect(k).contains(point)) {
                group.hovered = k;
                setCurrentCursor({CursorRole::Resize, resizeCursor(k, m_selection.groupAngle())});
                return;
            }
        }
        if (group.rotateRect.contains(point)) {
            group.hovered = kRotateHandle;
            setCurrentCursor({CursorRole::Rotate});
            return;
        }
        // Inside the group box or over any object the pointer can move; elsewhere it idles.
        setCurrentCursor(
            {group.contains(p) || hitTest(point) ? CursorRole::Move : CursorRole::Idle});
        return;
    }
    // Single objects are tried topmost first: box handles, then the rotate handle, then the four
    // projective points when the set has them. The first hit sets the hovered handle and the
    // cursor.
    for (int i = std::min(objects.count(), m_selection.count()) - 1; i >= 0; --i) {
        const LogoObject& object = *objects.at(i);
        if (!object.isSelected())
            continue;
        HandleSet& set = m_selection.set(i);
        for (int k = 0; k < 8; ++k) {
            if (set.boxRect(k).contains(point)) {
                set.hovered = k;
                setCurrentCursor(
                    {CursorRole::Resize, resizeCursor(k, object.properties().rotation)});
                return;
            }
        }
        if (set.rotateRect.contains(point)) {
            set.hovered = kRotateHandle;
            setCurrentCursor({CursorRole::Rotate});
            return;
        }
        if (set.projective) {
            for (int k = 0; k < 4; ++k) {
                if (set.projectiveRects[std::size_t(k)].contains(point)) {
                    set.hovered = kFirstProjectiveHandle + k;
                    setCurrentCursor({CursorRole::ControlPoint});
                    return;
                }
            }
        }
    }
    setCurrentCursor({hitTest(point) ? CursorRole::Move : CursorRole::Idle});
}

void CanvasView::selectAt(QPoint point)
{
    ObjectList& objects = m_document.objects;
    // A Move press inside a multi-selection's box keeps the group. Otherwise the group ends, an
    // unselected hit replaces the selection, and a hit on an already selected object keeps it. An
    // Idle press deselects everything; other roles select nothing.
    if (m_cursor.role == CursorRole::Move) {
        if (m_selection.multiSelection() && m_selection.group().contains(QPointF(point)))
            return;
        m_selection.endMultiSelection();
        LogoObject* hit = hitTest(point);
        if (hit && !hit->isSelected()) {
            objects.selectAll(false);
            hit->setSelected(true);
            m_selection.updateMultiSelection(objects);
            update();
            publish();
        }
    } else if (m_cursor.role == CursorRole::Idle) {
        objects.selectAll(false);
        m_selection.updateMultiSelection(objects);
        update();
    }
}

ui::UIResult CanvasView::onLButtonDown(const ui::UIMessage& m)
{
    const QPoint point = ui::pointOf(m);
    m_pointer = point;
    m_press = point;
    // The press point and time are the origin that every drag and release offset is measured from.
    m_pressTime = now();
    m_buttonDown = true;
    setCapture();
    m_selection.takeSnapshot();
    // Shift or Ctrl starts an additive rubber band whatever lies under the pointer, without
    // hovering first.
    const bool additive = (m.wParam & (ui::MK_SHIFT | ui::MK_CONTROL)) != 0;
    if (additive) {
        setCurrentCursor({CursorRole::RubberBand});
        m_gesture = std::make_unique<RubberBandGesture>(point, true);
        return 0;
    }
    // The objects may have changed under a pointer that has not moved since (a library drop
    // ends over the canvas): what the press grabs follows from its own point.
    hover(point);
    // The role that hover just set picks the gesture.
    switch (m_cursor.role) {
    case CursorRole::Move:
        selectAt(point);
        // A second snapshot is taken because selectAt may just have changed the selection the move
        // starts from.
        m_selection.takeSnapshot();
        m_gesture = std::make_unique<MoveGesture>();
        break;
    case CursorRole::Idle:
    case CursorRole::RubberBand:
        setCurrentCursor({CursorRole::Idle});
        selectAt(point);
        m_gesture = std::make_unique<RubberBandGesture>(point, false);
        break;
    case CursorRole::Resize:
        // With a multi-selection the group's hovered handle is resized; otherwise the topmost
        // selected object's handle is. If no set has a hovered handle, no gesture starts and the
        // drag does nothing.
        if (m_selection.multiSelection()) {
            m_gesture = std::make_unique<ResizeGesture>(std::nullopt, m_selection.group().hovered);
        } else if (const int i = topSelectedWithHoveredHandle(); i >= 0) {
            m_gesture = std::make_unique<ResizeGesture>(i, m_selection.set(i).hovered);
        }
        break;
    case CursorRole::Rotate:
        if (m_selection.multiSelection())
            m_gesture = std::make_unique<RotateGesture>(std::nullopt);
        else if (const int i = topSelectedWithHoveredHandle(); i >= 0)
            m_gesture = std::make_unique<RotateGesture>(i);
        break;
    case CursorRole::ControlPoint:
        // The projective point index is the hovered id minus kFirstProjectiveHandle, so 0 to 3.
        if (const int i = topSelectedWithHoveredHandle(); i >= 0)
            m_gesture = std::make_unique<ProjectiveGesture>(i, m_selection.set(i).hovered -
                                                                   kFirstProjectiveHandle);
        break;
    }
    return 0;
}

void CanvasView::repaintOverlay(QRect before)
{
    // Takes the union of the overlay before and after the step, so the old overlay is erased and
    // the new one drawn. Nothing repaints when both are empty.
    QRect area = before;
    if (m_gesture)
        area |= m_gesture->overlayBounds();
    if (!area.isEmpty())
        update(area);
}

ui::UIResult CanvasView::onMouseMove(const ui::UIMessage& m)
{
    const QPoint point = ui::pointOf(m);
    m_pointer = point;
    // Without a button only hovering runs; with the button down but no left flag or no gesture,
    // only the view-changed hook runs.
    if (!m_buttonDown || !(m.wParam & ui::MK_LBUTTON) || !m_gesture) {
        if (!m_buttonDown)
            hover(point);
        else if (m_hooks.viewChanged)
            m_hooks.viewChanged();
        return 0;
    }
    if (m_hooks.viewChanged)
        m_hooks.viewChanged();
    const QRect before = m_gesture->overlayBounds();
    // Dragging from an Idle press turns it into a rubber band. The release checks for Idle to tell
    // a plain click from a drag.
    if (m_cursor.role == CursorRole::Idle)
        setCurrentCursor({CursorRole::RubberBand});
    GestureContext context = gestureContext();
    // The gesture gets the offset from the press and the milliseconds since it.
    m_gesture->drag(context, {point - m_press, now() - m_pressTime});
    repaintOverlay(before);
    return 0;
}

ui::UIResult CanvasView::onLButtonUp(const ui::UIMessage& m)
{
    // Releases of presses this view did not see are ignored.
    if (!m_buttonDown)
        return 0;
    m_buttonDown = false;
    releaseCapture();
    const QPoint point = ui::pointOf(m);
    m_pointer = point;
    // The gesture leaves m_gesture here, so it is gone after the release whatever happens.
    std::unique_ptr<Gesture> gesture = std::move(m_gesture);
    // A click on empty space without moving keeps the Idle role and is not released, since
    // selectAt already cleared the selection at the press.
    if (gesture && m_cursor.role != CursorRole::Idle) {
        GestureContext context = gestureContext();
        gesture->release(context, {point - m_press, now() - m_pressTime});
    }
    rebuildHandles();
    update();
    publish();
    return 0;
}

ui::UIResult CanvasView::onRButtonDown(const ui::UIMessage& m)
{
    const QPoint point = ui::pointOf(m);
    m_pointer = point;
    // A right press selects by the role the last hover set, like a left press without a gesture.
    selectAt(point);
    return 0;
}

ui::UIResult CanvasView::onRButtonUp(const ui::UIMessage& m)
{
    setCurrentCursor({CursorRole::Idle});
    setFocus();
    // A context-menu hook, when set, replaces the built-in menu.
    if (m_hooks.contextMenu)
        m_hooks.contextMenu(ui::pointOf(m));
    else
        openContextMenu(ui::pointOf(m));
    return 0;
}

} // namespace editor

namespace editor {

void CanvasView::openContextMenu(QPoint at)
{
    struct Item {
        int text;
        int id;
    };
    const Item items[] = {{2600, command::kCut},    {2601, command::kCopy},
                          {2602, command::kPaste},  {0, 0},
                          {2603, command::kDelete}, {0, 0},
                          {2604, command::kUndo},   {2605, command::kRedo}};
    // Publishing first brings m_availability up to date for the enabled states below.
    publish();
    QMenu menu(this);
    for (const Item& item : items) {
        // Entries with id 0 are separators.
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(StringTable::instance().text(item.text));
        action->setData(item.id);
        action->setEnabled(m_availability[std::size_t(availabilityIndex(item.id))] != 0);
    }
    // The chosen command comes back as a WM_COMMAND with the id in wParam and lParam 0, through
    // onCommand like any other. Dismissing the menu sends nothing.
    if (QAction* chosen = menu.exec(mapToGlobal(clientOrigin() + at)))
        send(ui::WM_COMMAND, std::uint32_t(chosen->data().toInt()), 0);
}

// ---- documents ----

bool CanvasView::open(const QString& path, CanvasSetup* setup)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setLoading(true);
    // The notice is painted at once, because the load below runs inside this call before control
    // returns to the event loop.
    repaint();
    // Loaded aside and swapped in only whole: a failed open leaves the open logo, its undo
    // history and its modified state as they were, so a later save cannot write an emptied
    // document over the file it came from.
    Document loaded;
    ProjectResult result;
    // Running out of memory while loading counts as an ordinary failure with its own reason.
    try {
        result = loadProject(loaded, path);
    } catch (const std::bad_alloc&) {
        result.ok = false;
        result.error = QStringLiteral("not enough memory");
    }
    m_loading = false;
    QGuiApplication::restoreOverrideCursor();
    // By here the cursor and the loading flag are reset. A failure repaints without the notice and
    // reports the loader's reason.
    if (!result) {
        platform::RemovedFiles unused(result.temporaryFiles);
        update();
        tell(cannotLoadText(result.error));
        return false;
    }
    // The history is cleared before the loaded objects and canvas replace the current ones; the
    // loaded canvas setup goes back to the caller when asked for.
    m_history.clear();
    m_document.objects = std::move(loaded.objects);
    m_document.canvas = std::move(loaded.canvas);
    if (setup)
        *setup = m_document.canvas.settings.setup;
    m_picture.markDirty();
    m_modified = false;
    rebuildHandles();
    fitToWindow();
    update();
    publish();
    return true;
}

void CanvasView::newDocument(const CanvasSetup& setup)
{
    m_history.clear();
    m_document.objects.clear();
    // Counters restart along with the empty list, and the new canvas does not mark the document
    // modified.
    m_document.objects.resetCounters();
    m_modified = false;
    applyCanvasSetup(setup, false);
}

void CanvasView::setModified(bool modified)
{
    // isModified is compared before and after, so publish runs only when the reported state
    // changes.
    const bool was = isModified();
    m_modified = modified;
    if (isModified() != was)
        publish();
}

void CanvasView::applyCanvasSetup(const CanvasSetup& setup, bool modifies, bool fit)
{
    // Cached canvas data and the loaded background path are dropped before the new settings take
    // effect.
    m_document.canvas.releaseCaches();
    m_document.canvas.loadedBackgroundPath.reset();
    m_document.canvas.settings = canvasFromSetup(setup);
    m_picture.markDirty();
    if (modifies)
        m_modified = true;
    if (fit)
        fitToWindow();
    rebuildHandles();
    update();
    publish();
}

Outcome CanvasView::save(const QString& path, bool asTemplate)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ProjectResult result =
        saveProject(m_document, path, asTemplate ? Embedding::Template : Embedding::Project);
    QGuiApplication::restoreOverrideCursor();
    // The error is kept in m_lastSaveFailure as well as returned; on success it is cleared.
    if (!result) {
        m_lastSaveFailure = result.error;
        return fail(result.error);
    }
    m_lastSaveFailure.clear();
    // After a save the document is unmodified and its undo history is gone.
    m_modified = false;
    m_history.clear();
    publish();
    return Outcome::success();
}

bool CanvasView::createObject(NewObject kind, const QString& path, const QString& category,
                              const QString& text, std::optional<QPoint> at)
{
    // Without a point, the object goes to the centre of the client area, converted to document
    // coordinates.
    const QPoint point = at.value_or(QRect(QPoint(0, 0), m_view.client()).center());
    NewObjectRequest request{kind, path, category, text, m_view.toDocument(QPointF(point))};
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Painting stays off during creation except for pictures. An out-of-memory failure becomes an
    // ordinary failure.
    m_paintingSuspended = kind != NewObject::Picture;
    EditContext context = editContext();
    const Result<int> made = [&]() -> Result<int> {
        try {
            return editor::createObject(context, request);
        } catch (const std::bad_alloc&) {
            return fail(QStringLiteral("not enough memory"));
        }
    }();
    // Painting and the cursor are restored before any message, so the box does not appear over a
    // suspended view.
    m_paintingSuspended = false;
    QGuiApplication::restoreOverrideCursor();
    if (!made) {
        tell(cannotLoadText(made.reason()));
        return false;
    }
    rebuildHandles();
    m_picture.markDirty();
    repaint();
    // repaint draws at once, and publish(true) tells the panels that a new object was made.
    publish(true);
    return true;
}

} // namespace editor
