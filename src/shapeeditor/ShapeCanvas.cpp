/*
 * Hosts the shape editor's drawing surface and routes everything that reaches it. Pointer presses,
 * drags and releases go to the current Tool, which edits the document. Menu and key commands go to
 * command, and host requests go to operation. The tool is rebuilt by makeTool from the mode and
 * the polygon and star counts whenever the mode changes or a drag is cancelled. Any message that
 * acts while the button is down first calls cancelPress, which reverts the document. After each
 * effective change, changed() publishes to the host and repaints, and zoom and scrolling are kept
 * in step between the view and the scroll frame.
 */
#include "ShapeCanvas.h"

#include "editor/CanvasMessages.h"
#include "editor/CanvasScrollFrame.h"
#include "platform/StringTable.h"
#include "shapeeditor/ShapeEdits.h"
#include "shapeeditor/tools/AddVertexTool.h"
#include "shapeeditor/tools/DeleteVertexTool.h"
#include "shapeeditor/tools/FreehandTool.h"
#include "shapeeditor/tools/LineTool.h"
#include "shapeeditor/tools/SelectTool.h"
#include "shapeeditor/tools/ShapeTool.h"
#include "uikit/UIControl.h"

#include <QElapsedTimer>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace shapeeditor {
namespace {

// Command ids of the menus, tool bar and accelerator table.
enum Command {
    kUndo = 1007,
    kRedo = 1008,
    kCut = 1009,
    kCopy = 1010,
    kPaste = 1011,
    kDelete = 1012,
    kSelectAll = 1013,
    kZoomIn = 1100,
    kZoomOut = 1101,
    kZoomOneToOne = 1102,
    kFit = 1103,
    kEscape = 1501,
    kSave = 1706,
    kSaveAsNew = 1708,
    // The nudge ids run in the order left, right, up, down, matching the deltas table in command.
    kNudgeLeft = 1600,
    kNudgeDown = 1603,
    kFlipHorizontal = 1800,
    kFlipVertical = 1801,
};

// sides is used only by the polygon and points only by the star; the other shape tools get 0. An
// unlisted mode yields nullptr, which the pointer handlers check for.
std::unique_ptr<Tool> makeTool(ToolMode mode, int sides, int points)
{
    switch (mode) {
    case ToolMode::Select:
        return std::make_unique<SelectTool>();
    case ToolMode::Line:
        return std::make_unique<LineTool>(LineTool::Kind::Line);
    case ToolMode::Bezier:
        return std::make_unique<LineTool>(LineTool::Kind::Bezier);
    case ToolMode::Square:
    case ToolMode::Rectangle:
    case ToolMode::Circle:
    case ToolMode::Ellipse:
        return std::make_unique<ShapeTool>(mode, 0);
    case ToolMode::Polygon:
        return std::make_unique<ShapeTool>(mode, sides);
    case ToolMode::Star:
        return std::make_unique<ShapeTool>(mode, points);
    case ToolMode::DeleteVertex:
        return std::make_unique<DeleteVertexTool>();
    case ToolMode::Freehand:
        return std::make_unique<FreehandTool>();
    case ToolMode::AddVertex:
        return std::make_unique<AddVertexTool>();
    }
    return nullptr;
}

} // namespace

// The counts 3 and 5 are the lowest that operation and takeCounts accept.
ShapeCanvas::ShapeCanvas() : m_tool(makeTool(ToolMode::Select, 3, 5))
{
    m_clock = [] {
        // A function-local static, so every canvas reads the same timer, started on first use;
        // tool input times are milliseconds since then.
        static const QElapsedTimer clock = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return clock.elapsed();
    };
}

ShapeCanvas::~ShapeCanvas() = default;

ui::UIResult ShapeCanvas::onCreate(const ui::UIMessage&)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The cursor sets are built at the widget's device pixel ratio.
    m_shapeCursors = std::make_unique<ShapeCursors>(devicePixelRatioF());
    m_canvasCursors = std::make_unique<editor::CanvasCursors>(devicePixelRatioF());
    showCursor(m_pointer);
    (void)operation(9, 0);
    return 0;
}

// ---- operations and commands ----

std::int32_t ShapeCanvas::operation(int operation, std::int32_t argument, const QString& path)
{
    // 14 and 19 only report document state, so they must not drop a drag in progress.
    if (operation != 14 && operation != 19)
        cancelPress();
    switch (operation) {
    case 8:
    case 18: {
        // An empty path falls back to the shape path held in the tool settings record.
        const QString file = path.isEmpty() ? m_settings->shapePath.text() : path;
        const Outcome loaded = m_session.load(
            m_document, file, operation == 8 ? SourceKind::Edit : SourceKind::FromDefault);
        // The zoom and scroll reset below runs even when the load fails.
        if (!loaded && m_hooks.message)
            m_hooks.message(loaded.reason());
        m_view.setZoom(1.0f);
        if (m_frame)
            m_frame->setScrollPosition({0, 0});
        // The view's scroll is reset too, because applyScrollRanges returns early when there is no
        // frame.
        m_view.setScroll({0, 0});
        applyScrollRanges();
        changed();
        return 1;
    }
    case 9:
        if (const Outcome made = m_session.newShape(m_document); !made && m_hooks.message)
            m_hooks.message(made.reason());
        m_view.setZoom(1.0f);
        if (m_frame)
            m_frame->setScrollPosition({0, 0});
        m_view.setScroll({0, 0});
        applyScrollRanges();
        changed();
        return 1;
    case 10:
        save(false);
        return 1;
    case 1708:
        save(true);
        return 1;
    case 14:
        return m_document.isModified() ? 1 : 0;
    case 19:
        return m_document.hasContent() ? 1 : 0;
    case 20:
        setTool(ToolMode::Select);
        return 1;
    case 21:
        takeCounts();
        setTool(ToolMode::Freehand);
        return 1;
    case 22:
    case 23:
        setTool(operation == 22 ? ToolMode::Line : ToolMode::Bezier);
        return 1;
    case 24:
    case 25:
    case 26:
    case 27: {
        // Operations 24 to 27 map in order onto these four modes.
        constexpr ToolMode modes[] = {ToolMode::Rectangle, ToolMode::Square, ToolMode::Ellipse,
                                      ToolMode::Circle};
        setTool(modes[operation - 24]);
        return 1;
    }
    case 28:
    case 29:
        takeCounts();
        setTool(operation == 28 ? ToolMode::Polygon : ToolMode::Star);
        return 1;
    case 30:
    case 31:
        setTool(operation == 30 ? ToolMode::AddVertex : ToolMode::DeleteVertex);
        return 1;
    case 34:
    case 36:
        // An out-of-range argument keeps the last count, but a chosen polygon or star tool is
        // still rebuilt.
        if (operation == 34 && argument >= 3 && argument <= 20)
            m_polygonSides = argument;
        if (operation == 36 && argument >= 5 && argument <= 30)
            m_starPoints = argument;
        // A change of the spin field applies to the tool already chosen.
        if (!m_pressed && (m_mode == ToolMode::Polygon || m_mode == ToolMode::Star))
            m_tool = makeTool(m_mode, m_polygonSides, m_starPoints);
        return 1;
    default:
        return 0;
    }
}

void ShapeCanvas::takeCounts()
{
    // Out-of-range counts in the record keep the last good ones.
    const editor::ShapeToolSettings& settings = *m_settings;
    // The same bounds as operation 34 and 36: 3 to 20 sides and 5 to 30 star points.
    if (settings.polygonSides >= 3 && settings.polygonSides <= 20)
        m_polygonSides = settings.polygonSides;
    if (settings.starPoints >= 5 && settings.starPoints <= 30)
        m_starPoints = settings.starPoints;
}

void ShapeCanvas::setTool(ToolMode mode)
{
    m_mode = mode;
    m_tool = makeTool(mode, m_polygonSides, m_starPoints);
    if (m_toolObserver)
        m_toolObserver(mode);
    // Clearing the press means a release already on its way is ignored by onLButtonUp.
    m_pressed = false;
    showCursor(m_pointer);
    m_document.clearCurrent();
    if (mode == ToolMode::AddVertex || mode == ToolMode::DeleteVertex) {
        // The vertex tools work on the selection; with none they work on everything.
        if (m_document.selectedCount() == 0)
            for (Figure& figure : m_document.figures())
                figure.selected = true;
    } else if (mode != ToolMode::Select) {
        // Drawing tools start from a clean slate; the select tool keeps the selection as it is.
        m_document.setGroupAngle(0.0f);
        m_document.drawing().clear();
        m_document.deselectAll();
        if (m_hooks.published)
            m_hooks.published();
    }
    update();
}

void ShapeCanvas::cancelPress()
{
    // A key or a side window acting while the button is still down: the drag so far is dropped
    // and its tool starts afresh, so the release that follows finds nothing to finish.
    if (!m_pressed)
        return;
    m_pressed = false;
    // The revert undoes whatever the drag had already applied to the document.
    m_document.revert();
    m_tool = makeTool(m_mode, m_polygonSides, m_starPoints);
    update();
}

bool ShapeCanvas::command(int id)
{
    // Every command starts with no drag in progress.
    cancelPress();
    switch (id) {
    case kUndo:
        if (m_document.undo()) {
            applyScrollRanges();
            changed();
        }
        return true;
    case kRedo:
        if (m_document.redo()) {
            applyScrollRanges();
            changed();
        }
        return true;
    case kCut:
        // Figures are deleted only when copying them to the clipboard succeeded.
        if (copySelected(m_document, m_clipboard) && deleteSelected(m_document))
            changed();
        return true;
    case kCopy:
        (void)copySelected(m_document, m_clipboard);
        // Publishes even though the document is unchanged, so the host sees that paste is now
        // available.
        changed();
        return true;
    case kPaste:
        if (paste(m_document, m_clipboard))
            changed();
        return true;
    case kDelete:
        if (deleteSelected(m_document))
            changed();
        return true;
    case kFlipHorizontal:
    case kFlipVertical:
        if (flipSelected(m_document, id == kFlipHorizontal ? Qt::Horizontal : Qt::Vertical))
            changed();
        return true;
    case kSelectAll:
        // setTool first, in Select mode, so it neither deselects nor clears the drawing before
        // everything is selected.
        setTool(ToolMode::Select);
        for (Figure& figure : m_document.figures())
            figure.selected = true;
        changed();
        return true;
    case kEscape:
        setTool(ToolMode::Select);
        m_document.deselectAll();
        changed();
        return true;
    case kSave:
        save(false);
        return true;
    case kSaveAsNew:
        save(true);
        return true;
    case kZoomIn:
        zoomIn();
        return true;
    case kZoomOut:
        zoomOut();
        return true;
    case kZoomOneToOne:
        zoomOneToOne();
        return true;
    case kFit:
        fitToWindow();
        return true;
    default:
        break;
    }
    // Ids in the Align range go to alignSelected; true is returned even when nothing moved.
    if (id >= int(Align::Top) && id <= int(Align::CentreY)) {
        if (alignSelected(m_document, Align(id)))
            changed();
        return true;
    }
    if (id >= kNudgeLeft && id <= kNudgeDown) {
        // One screen pixel, whatever the zoom; Shift makes no difference.
        const double step = 1.0 / m_view.zoom();
        // Example: at zoom 2 a nudge moves the selection 0.5 document pixels.
        const QPointF deltas[] = {{-step, 0}, {step, 0}, {0, -step}, {0, step}};
        if (moveSelected(m_document, deltas[id - kNudgeLeft]))
            changed();
        return true;
    }
    // false tells the caller the id is not a canvas command.
    return false;
}

ui::UIResult ShapeCanvas::onCommand(const ui::UIMessage& m)
{
    // Host operations carry a marker in the low word and the operation number in the high word;
    // anything else is a command id.
    if (ui::loWord(m.wParam) == editor::kCanvasOperationMarker) {
        // Operations 34 and 36 carry their counts in the tool settings record.
        const int op = ui::hiWord(m.wParam);
        if (op == 34 || op == 36)
            return operation(op, op == 34 ? m_settings->polygonSides : m_settings->starPoints);
        return operation(op, m.lParam);
    }
    return command(ui::loWord(m.wParam)) ? 1 : 0;
}

void ShapeCanvas::save(bool asNew)
{
    // On failure the message hook is told and the settings record is left as it was.
    const Outcome saved = asNew ? m_session.saveAsNew(m_document) : m_session.save(m_document);
    if (!saved) {
        if (m_hooks.message)
            m_hooks.message(saved.reason());
        return;
    }
    // A path the record cannot hold leaves it as it was; the session keeps the real name.
    (void)m_settings->shapePath.setText(m_session.shapePath());
    changed();
    // Called only after a successful save, with whether it was a save as new.
    if (m_hooks.saved)
        m_hooks.saved(asNew);
}

void ShapeCanvas::changed()
{
    // The hover list is emptied, so the next pointer move recomputes it against the changed
    // figures.
    m_hovered.clear();
    if (m_hooks.published)
        m_hooks.published();
    update();
}

// ---- zoom and scrolling ----

void ShapeCanvas::applyScrollRanges()
{
    if (!m_frame)
        return;
    const editor::ScrollRange h =
        editor::scrollRange(kAreaSize, m_view.client().width(), m_view.zoom());
    const editor::ScrollRange v =
        editor::scrollRange(kAreaSize, m_view.client().height(), m_view.zoom());
    // The frame takes the maximum plus one as its range, then the view reads back the position,
    // which the new range may have moved.
    m_frame->setRanges(QSize(h.maximum + 1, v.maximum + 1), QSize(h.page, v.page));
    m_view.setScroll(m_frame->scrollPosition());
}

void ShapeCanvas::setZoom(float zoom)
{
    // Rejects zero, negative, NaN and infinite zooms.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return;
    m_view.setZoom(zoom);
    applyScrollRanges();
    changed();
}

void ShapeCanvas::zoomIn()
{
    setZoom(editor::zoomStep(m_view.zoom(), editor::kZoomInFactor));
}

void ShapeCanvas::zoomOut()
{
    setZoom(editor::zoomStep(m_view.zoom(), editor::kZoomOutFactor));
}

void ShapeCanvas::zoomOneToOne()
{
    if (m_frame)
        m_frame->setScrollPosition({0, 0});
    // Scroll goes to the origin before setZoom, so the new ranges start from there.
    m_view.setScroll({0, 0});
    setZoom(1.0f);
}

void ShapeCanvas::fitToWindow()
{
    if (!m_document.hasContent())
        return;
    // Fits the shape's right and bottom edges, not the whole area, and is not clamped.
    const QRectF bounds = m_document.combined().bounds();
    // A shape with zero width or height has empty bounds and fits the whole area instead.
    const double right = bounds.isEmpty() ? kAreaSize : bounds.right();
    const double bottom = bounds.isEmpty() ? kAreaSize : bounds.bottom();
    const QSize client = m_view.client();
    // Example: a 800 by 600 client and bounds reaching 400 right and 200 down give min(2, 3) * 0.9
    // = 1.8.
    const float zoom = float(std::min(client.width() / right, client.height() / bottom) * 0.9);
    if (m_frame)
        m_frame->setScrollPosition({0, 0});
    m_view.setScroll({0, 0});
    setZoom(zoom);
}

ui::UIResult ShapeCanvas::onSize(const ui::UIMessage&)
{
    m_view.setClient(clientRect().size());
    applyScrollRanges();
    return 0;
}

void ShapeCanvas::onUser2(const ui::UIMessage& m)
{
    // The frame reports a horizontal scroll here and a vertical one in onUser3; the other axis is
    // kept.
    m_view.setScroll(QPoint(m.lParam, m_view.scroll().y()));
    update();
}

void ShapeCanvas::onUser3(const ui::UIMessage& m)
{
    m_view.setScroll(QPoint(m_view.scroll().x(), m.lParam));
    update();
}

// ---- pointer ----

void ShapeCanvas::showCursor(const ToolInput& at)
{
    if (!m_tool)
        return;
    const ToolCursor wanted = m_tool->cursor(m_document, at, m_pressed);
    // Skips a repeat of the cursor already on screen; onRButtonUp clears m_cursorShown so the next
    // call sets it again.
    if (!m_shapeCursors || !m_canvasCursors || (wanted == m_cursor && m_cursorShown))
        return;
    m_cursor = wanted;
    m_cursorShown = true;
    setWindowCursor(wanted.own ? m_shapeCursors->cursor(*wanted.own)
                               : m_canvasCursors->cursor(wanted.canvas));
}

ToolInput ShapeCanvas::input(const ui::UIMessage& m) const
{
    const QPointF screen(ui::pointOf(m));
    // Shift or Control both raise the same modifier flag.
    ToolInput at(m_view.toDocument(screen), m_view.zoom(),
                 (m.wParam & (ui::MK_SHIFT | ui::MK_CONTROL)) != 0);
    at.view = &m_view;
    at.screen = screen;
    at.time = m_clock();
    return at;
}

ui::UIResult ShapeCanvas::onLButtonDown(const ui::UIMessage& m)
{
    // Marked pressed before the tool sees the press, so a cursor query made during it reports a
    // drag.
    m_pressed = true;
    m_pointer = input(m);
    if (m_tool && m_tool->press(m_document, m_pointer))
        changed();
    showCursor(m_pointer);
    return 0;
}

ui::UIResult ShapeCanvas::onMouseMove(const ui::UIMessage& m)
{
    m_pointer = input(m);
    if (m_pressed) {
        // A drag only repaints; publishing waits for the release, which calls changed.
        if (m_tool && m_tool->drag(m_document, m_pointer))
            update();
        showCursor(m_pointer);
        return 0;
    }
    showCursor(m_pointer);
    if (m_mode == ToolMode::Select) {
        const ToolInput at = m_pointer;
        // The tolerance is in screen pixels, so it is divided by the zoom; at zoom 2 it covers
        // half as many document pixels.
        std::vector<int> hovered = hoveredFigures(m_document, at.point, kPointTolerance / at.zoom);
        if (hovered != m_hovered) {
            m_hovered = std::move(hovered);
            update();
        }
    }
    return 0;
}

ui::UIResult ShapeCanvas::onLButtonUp(const ui::UIMessage& m)
{
    // A release with no press, for example after cancelPress, is ignored.
    if (!m_pressed)
        return 0;
    m_pressed = false;
    m_pointer = input(m);
    if (m_tool && m_tool->release(m_document, m_pointer))
        changed();
    showCursor(m_pointer);
    return 0;
}

ui::UIResult ShapeCanvas::onRButtonDown(const ui::UIMessage& m)
{
    // As a left press picks, without starting a drag: the menu then acts on what was clicked.
    if (m_mode == ToolMode::Select && !m_pressed) {
        // In Select mode, makeTool built the tool as a SelectTool.
        if (static_cast<SelectTool&>(*m_tool).pick(m_document, input(m)))
            changed();
    }
    return 0;
}

ui::UIResult ShapeCanvas::onRButtonUp(const ui::UIMessage& m)
{
    // The menu shows the plain canvas cursor; clearing m_cursorShown makes the next pointer move
    // restore the tool's cursor.
    if (m_canvasCursors)
        setWindowCursor(m_canvasCursors->cursor({}));
    m_cursorShown = false;
    setFocus();
    // A host hook replaces the built-in menu.
    if (m_hooks.contextMenu)
        m_hooks.contextMenu(ui::pointOf(m));
    else
        openContextMenu(ui::pointOf(m));
    return 0;
}

std::vector<ShapeCanvas::MenuItem> ShapeCanvas::contextMenuItems() const
{
    const editor::AvailabilityTable table = availability();
    // Each pair is a string id and a command; {0, 0} marks a separator.
    const std::pair<int, int> entries[] = {{2600, kCut},  {2601, kCopy},   {2602, kPaste},
                                           {0, 0},        {2603, kDelete}, {0, 0},
                                           {2604, kUndo}, {2605, kRedo}};
    std::vector<MenuItem> items;
    for (const auto& [text, id] : entries) {
        // Separators get index -1 and so are always disabled.
        const int index = id == 0 ? -1 : editor::availabilityIndex(id);
        items.push_back({text, id, index >= 0 && table[std::size_t(index)] != 0});
    }
    return items;
}

void ShapeCanvas::openContextMenu(QPoint at)
{
    QMenu menu(this);
    for (const MenuItem& item : contextMenuItems()) {
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(StringTable::instance().text(item.text));
        action->setData(item.command);
        action->setEnabled(item.enabled);
    }
    // The chosen entry runs through command, just as it would from the main menu.
    if (QAction* chosen = menu.exec(mapToGlobal(clientOrigin() + at)))
        (void)command(chosen->data().toInt());
}

ui::UIResult ShapeCanvas::onMouseWheel(const ui::UIMessage& m)
{
    // As on the logo canvas: away from the user zooms in, anything else out.
    if (std::int16_t(ui::hiWord(m.wParam)) > 0)
        zoomIn();
    else
        zoomOut();
    return 0;
}

} // namespace shapeeditor
