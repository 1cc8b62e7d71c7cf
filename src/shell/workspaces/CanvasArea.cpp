/*
 * Lays out the canvas tool bar on one of four edges, the two ruler bands and the scroll frame that
 * holds the canvas view, and remembers the chosen edge in the settings across runs. The bar's
 * buttons are built from a static table; their clicks reach the view through onCommand, and
 * updateButtons enables them from the canvas's availability table. enterFullScreen turns the area
 * into a frameless top-level window, moves the bar and the two panels into holder windows, and
 * lets three timers reveal and hide them as the pointer rests in edge hot zones. leaveFullScreen
 * must be called to put those parts back before the holders go away.
 */
#include "CanvasArea.h"

#include "shell/commands/CommandIds.h"

#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "uikit/UIAccelerators.h"
#include "uikit/UITheme.h"

#include <QGuiApplication>
#include <QPainter>

namespace shell {

namespace {

// Settings key under which the dock edge (1 to 4) is stored.
const QString kToolbarPosKey = QStringLiteral("toolbarPos");

// One table row: a zero command marks a separator; the tip is a string-table id.
struct Button {
    int command; // 0: a separator
    const char* bitmap;
    int tip;
};

// The canvas tool bar's buttons, in groups.
constexpr Button kButtons[] = {
    {1102, "tb_zoom_page_height.bmp", 2502},
    {1103, "tb_zoom_page_width.bmp", 2503},
    {1100, "tb_zoom_in.bmp", 2500},
    {1101, "tb_zoom_out.bmp", 2501},
    {0, nullptr, 0},
    {1010, "tb_copy.bmp", 2505},
    {1011, "tb_paste.bmp", 2506},
    {1009, "tb_cut.bmp", 2504},
    {1012, "tb_del.bmp", 2507},
    {0, nullptr, 0},
    {1007, "tb_undo.bmp", 2508},
    {1008, "tb_redo.bmp", 2509},
    {0, nullptr, 0},
    {1020, "tb_align_left.bmp", 2513},
    {1021, "tb_align_right.bmp", 2512},
    {1018, "tb_align_top.bmp", 2510},
    {1019, "tb_align_bottom.bmp", 2511},
    {1022, "tb_align_v_center.bmp", 2514},
    {1023, "tb_align_h_center.bmp", 2515},
    {0, nullptr, 0},
    {1024, "tb_to_front.bmp", 2516},
    {1025, "tb_send_back.bmp", 2517},
    {0, nullptr, 0},
    {1014, "tb_look.bmp", 2518},
    {1015, "tb_unlook_all.bmp", 2519},
    {1016, "tb_hide.bmp", 2520},
    {1017, "tb_unhide_all.bmp", 2521},
    {0, nullptr, 0},
    {1026, "tb_group.bmp", 2522},
    {1027, "tb_un_group.bmp", 2523},
};

// Separators get distinct negative ids, -1, -2, and so on, so they cannot clash with the positive
// button commands.
int separatorCommand(int index)
{
    return -1 - index; // separators need commands of their own, never sent
}

} // namespace

CanvasArea::CanvasArea(RenderPipeline& pipeline)
    : m_toolBar(std::make_unique<editor::CanvasToolBar>(cmd::kCanvasToolBar)), m_view(pipeline)
{
}

CanvasArea::~CanvasArea() = default;

ui::UIResult CanvasArea::onCreate(const ui::UIMessage&)
{
    // Starts at 3, the top edge, and keeps it unless the stored value is one of the four edges.
    int position = 3;
    if (platform::readSettingInt(platform::kSettingsSection, kToolbarPosKey, position) &&
        position >= 1 && position <= 4)
        m_dock = static_cast<Dock>(position);
    // The frame must exist before the view, which is created inside it; any failure fails the
    // area's creation.
    if (!m_toolBar->create(this, QString()) || !m_frame.create(this, QString()) ||
        !m_view.create(&m_frame, QString()))
        return -1;
    m_frame.setContent(&m_view);
    m_view.setScrollFrame(&m_frame);
    const StringTable& strings = StringTable::instance();
    const std::optional<ui::UIAcceleratorTable> keys = ui::UIAcceleratorTable::load(1000);
    int index = 0;
    for (const Button& button : kButtons) {
        if (button.command == 0) {
            m_toolBar->addItem(separatorCommand(index++), QStringLiteral("NULL"),
                               ui::ToolItemKind::Separator);
            continue;
        }
        m_toolBar->addItem(button.command, QString::fromLatin1(button.bitmap));
        // When the accelerator table loads, the tip also carries the button's shortcut; otherwise
        // the plain string is used.
        const QString tip = strings.text(button.tip);
        m_toolBar->setItemTip(button.command, keys ? keys->tip(tip, button.command) : tip);
    }
    // setDock also sets the bar's orientation and does the first layout.
    setDock(m_dock);
    return 0;
}

ui::UIResult CanvasArea::onDestroy(const ui::UIMessage&)
{
    // Saved on destroy so the next run restores the edge.
    platform::writeSettingInt(platform::kSettingsSection, kToolbarPosKey, int(m_dock));
    return 0;
}

void CanvasArea::setDock(Dock dock)
{
    m_dock = dock;
    // Left and right docks stand the bar upright; top and bottom lay it flat.
    m_toolBar->setVertical(dock == Dock::Left || dock == Dock::Right);
    layout();
    update();
}

void CanvasArea::setRulersVisible(bool visible)
{
    m_rulers = visible;
    layout();
    update();
}

QRect CanvasArea::viewArea() const
{
    if (m_fullScreen) {
        // The frame takes 23 pixels at the top, left and right; the tool bar is in its holder.
        const int f = kFullScreenFrame;
        return clientRect().adjusted(f, f, -f, -8);
    }
    // Docked, the view keeps a 5-pixel gap from the bar and 15-pixel margins elsewhere. With bar
    // thickness t on the left of an 800 by 600 area: x t+7 (the bar ends at t+2), y 15, width
    // 777−t, so the view ends 16 pixels from the right edge.
    const int w = clientRect().width(), h = clientRect().height();
    const int thickness = ui::metric::toolBarHeight;
    switch (m_dock) {
    case Dock::Left:
        return {thickness + 7, 15, w - thickness - 23, h - 30};
    case Dock::Right:
        return {15, 15, w - thickness - 22, h - 30};
    case Dock::Top:
        return {15, thickness + 7, w - 30, h - thickness - 22};
    case Dock::Bottom:
        return {15, 15, w - 30, h - thickness - 22};
    }
    // Unreachable for the four enum values; it keeps every path returning.
    return {};
}

void CanvasArea::layout()
{
    // Called from setDock before creation too, so it does nothing until the window exists.
    if (!exists())
        return;
    if (m_fullScreen) {
        // In full screen the bar lives in its holder, so only the frame is placed.
        QRect area = viewArea();
        // Rulers take a 16-pixel band off the top and left of the view's area, where rulerBands
        // draws them.
        if (m_rulers)
            area.adjust(kRulerBand, kRulerBand, 0, 0);
        m_frame.moveWindow(area.x(), area.y(), std::max(0, area.width()),
                           std::max(0, area.height()));
        return;
    }
    const int w = clientRect().width(), h = clientRect().height();
    const int length = m_toolBar->naturalLength();
    const int thickness = ui::metric::toolBarHeight;
    switch (m_dock) {
    case Dock::Left:
        // The bar is centred along its edge at its natural length, 2 pixels in from the edge; the
        // max keeps it from starting above or left of the area when the area is shorter than the
        // bar.
        m_toolBar->moveWindow(2, std::max(0, (h - length) / 2), thickness, length);
        break;
    case Dock::Right:
        m_toolBar->moveWindow(w - thickness - 2, std::max(0, (h - length) / 2), thickness, length);
        break;
    case Dock::Top:
        m_toolBar->moveWindow(std::max(0, (w - length) / 2), 2, length, thickness);
        break;
    case Dock::Bottom:
        m_toolBar->moveWindow(std::max(0, (w - length) / 2), h - thickness - 2, length, thickness);
        break;
    }
    QRect area = viewArea();
    if (m_rulers)
        area.adjust(kRulerBand, kRulerBand, 0, 0);
    // Widths and heights are clamped at zero for areas too small for the margins.
    m_frame.moveWindow(area.x(), area.y(), std::max(0, area.width()), std::max(0, area.height()));
}

editor::RulerBands CanvasArea::rulerBands() const
{
    // Bands are placed against the frame's outer position but sized to the view's visible client
    // size, so they stop where the shown canvas stops.
    const QRect frame = m_frame.geometry();
    const QSize shown = m_view.view().client();
    editor::RulerBands bands;
    bands.horizontal = QRect(frame.x(), frame.y() - kRulerBand, shown.width(), kRulerBand);
    bands.vertical = QRect(frame.x() - kRulerBand, frame.y(), kRulerBand, shown.height());
    bands.font = ui::makeFont(ui::FontSpec{QStringLiteral("Arial"), -9, 400});
    return bands;
}

void CanvasArea::repaintRulers()
{
    if (!m_rulers)
        return;
    const editor::RulerBands bands = rulerBands();
    // The horizontal band is widened left by one band width to cover the corner square where the
    // two bands meet.
    update(bands.horizontal.adjusted(-kRulerBand, 0, 0, 0));
    update(bands.vertical);
}

void CanvasArea::updateButtons(const editor::AvailabilityTable& table)
{
    for (const Button& button : kButtons) {
        if (button.command == 0)
            continue;
        const int entry = editor::availabilityIndex(button.command);
        // A command with no entry in the table (a negative index) stays enabled; otherwise a zero
        // entry disables it.
        m_toolBar->setItemEnabled(button.command, entry < 0 || table[std::size_t(entry)] != 0);
    }
}

ui::UIResult CanvasArea::onSize(const ui::UIMessage&)
{
    layout();
    return 0;
}

ui::UIResult CanvasArea::onCommand(const ui::UIMessage& m)
{
    // The tool bar's buttons are the canvas's edit and zoom commands.
    if (ui::loWord(m.wParam) == cmd::kCanvasToolBar &&
        ui::hiWord(m.wParam) == editor::CanvasToolBar::kMovedNotification) {
        // In full screen the bar is pinned flat at the top of its holder, so moves are ignored.
        if (!m_fullScreen)
            setDock(static_cast<Dock>(m.lParam));
        return 0;
    }
    if (ui::loWord(m.wParam) == cmd::kCanvasToolBar) {
        // The high word of wParam is handed to the view as the command, with Shift held passed
        // along as a flag.
        m_view.editCommand(ui::hiWord(m.wParam),
                           QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
        return 0;
    }
    return 0;
}

void CanvasArea::paint(ui::UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    const ui::UITheme& theme = ui::theme();
    painter.fillRect(clientRect(), theme.colour(ui::ThemeColour::DrawParentBack));
    // Full screen draws a frame on the top, left and right edges (the bottom keeps the 8-pixel
    // margin from viewArea) and a 22-pixel close box in the top-right corner, filled by pressed
    // state and crossed with two 2-pixel diagonals 10 pixels long.
    if (m_fullScreen) {
        const int f = kFullScreenFrame, w = clientRect().width(), h = clientRect().height();
        const QColor frame = theme.colour(ui::ThemeColour::ToolbarMouseOnBack);
        painter.fillRect(QRect(0, 0, w, f), frame);
        painter.fillRect(QRect(0, 0, f, h), frame);
        painter.fillRect(QRect(w - f, 0, f, h), frame);
        const QRect box = closeBox();
        painter.fillRect(box, m_fullScreen->closePressed
                                  ? theme.colour(ui::ThemeColour::ToolbarMouseDownBack)
                                  : theme.colour(ui::ThemeColour::ToolbarMouseUpBack));
        painter.setPen(QPen(theme.colour(ui::ThemeColour::ToolbarText), 2));
        painter.drawLine(box.center() + QPoint(-5, -5), box.center() + QPoint(5, 5));
        painter.drawLine(box.center() + QPoint(-5, 5), box.center() + QPoint(5, -5));
    }
    if (!m_rulers)
        return;
    const editor::RulerBands bands = rulerBands();
    const QColor band(246, 246, 246);
    // The bands get a light fill and a dividing line along their inner edges, each line starting
    // at the shared corner, before the view draws the scales.
    painter.fillRect(bands.horizontal.adjusted(-kRulerBand, 0, 0, 0), band);
    painter.fillRect(bands.vertical, band);
    painter.setPen(theme.colour(ui::ThemeColour::DrawParentLine));
    painter.drawLine(bands.horizontal.bottomLeft() - QPoint(kRulerBand, 0),
                     bands.horizontal.bottomRight());
    painter.drawLine(bands.vertical.topRight() - QPoint(0, kRulerBand),
                     bands.vertical.bottomRight());
    m_view.drawRulers(painter, bands);
}

} // namespace shell

namespace shell {

namespace {

// A borderless window that holds one part of the logo editor while the canvas is full screen.
std::unique_ptr<ui::UIWindow> makeHolder(ui::UIWindow& owner, ui::UIWindow& part, const QRect& at)
{
    // Created without a parent, then made a frameless tool window of `owner`, so it floats above
    // the full-screen area; a failed creation returns null and leaves `part` where it was.
    auto holder = std::make_unique<ui::UIWindow>();
    if (!holder->create(nullptr, QString(), 0))
        return nullptr;
    holder->setParent(&owner, Qt::Tool | Qt::FramelessWindowHint);
    part.setParent(holder.get());
    // The part fills the holder from its origin.
    part.moveWindow(0, 0, at.width(), at.height());
    part.showWindow();
    holder->setGeometry(at);
    return holder;
}

} // namespace

void CanvasArea::enterFullScreen(FullScreenParts parts, const QRect& desktop)
{
    // Needs both panels; a second call while already full screen does nothing.
    if (m_fullScreen || !parts.settings || !parts.library)
        return;
    FullScreenState state;
    state.parts = parts;
    // The docked edge is kept so leaveFullScreen can restore it.
    state.dock = m_dock;
    state.settingsRect = QRect(parts.settings->mapToGlobal(QPoint(0, 0)), parts.settings->size());
    state.libraryRect = QRect(parts.library->mapToGlobal(QPoint(0, 0)), parts.library->size());
    m_fullScreen.emplace(std::move(state));
    // Docked to the top first so the bar is laid out flat before it moves into its holder.
    setDock(Dock::Top);
    setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    setGeometry(desktop);
    // Tracking is needed so onMouseMove arrives without a button held, which is what drives the
    // hot zones.
    setMouseTracking(true);
    show();
    FullScreenState& fs = *m_fullScreen;
    const int length = m_toolBar->naturalLength();
    const int thickness = ui::metric::toolBarHeight;
    // The bar's holder is centred 18 pixels below the desktop's top edge.
    fs.holders[0] = makeHolder(
        *this, *m_toolBar,
        QRect(desktop.x() + (desktop.width() - length) / 2, desktop.y() + 18, length, thickness));
    // Panels are 1/1.25 of the desktop height, at least 615, centred vertically: a 1080-high
    // desktop gives 864 high from y 108.
    const int panelHeight = std::max(615, int(desktop.height() / 1.25));
    const int top = desktop.y() + (desktop.height() - panelHeight) / 2;
    fs.holders[1] =
        makeHolder(*this, *parts.settings, QRect(desktop.x() + 16, top, 188, panelHeight));
    fs.holders[2] =
        makeHolder(*this, *parts.library, QRect(desktop.right() + 1 - 134, top, 118, panelHeight));
    for (auto& holder : fs.holders)
        if (holder)
            holder->show();
    layout();
    // All holders show at once and the hide timer takes them away after 500 ms.
    setTimer(kHideTimer, 500);
}

void CanvasArea::leaveFullScreen(ui::UIWindow& workspace)
{
    if (!m_fullScreen)
        return;
    // The state is moved out and cleared first, so isFullScreen is already false for the layouts
    // the reparenting below triggers.
    FullScreenState state = std::move(*m_fullScreen);
    m_fullScreen.reset();
    for (const std::uint32_t timer : {kHoverTimer, kLeaveTimer, kHideTimer})
        killWindowTimer(timer);
    m_toolBar->setParent(this);
    m_toolBar->showWindow();
    // The parts go back to the workspace before the holders are destroyed; otherwise they would be
    // destroyed with the holders.
    state.parts.settings->setParent(&workspace);
    state.parts.library->setParent(&workspace);
    state.parts.settings->showWindow();
    state.parts.library->showWindow();
    for (auto& holder : state.holders)
        if (holder)
            holder->destroyWindow();
    setParent(&workspace, Qt::Widget);
    show();
    // Restoring the saved edge also restores the bar's orientation and redoes the docked layout.
    setDock(state.dock);
}

QRect CanvasArea::hotZone(int zone) const
{
    const int w = clientRect().width(), h = clientRect().height();
    const int shown = m_fullScreen ? m_fullScreen->shown : 0;
    // The side zones share the holders' height plus 8 and its centring: h=1000 gives height 808
    // from top 96.
    const int height = std::max(615, int(h / 1.25)) + 8;
    const int top = (h - height) / 2;
    switch (zone) {
    case 1:
        // Each zone is a thin strip (16 pixels) until its holder shows, then grows to cover it:
        // the top strip to 66 high, the right to 134 wide, the left to 204 wide. A zone out of
        // range gives an empty rectangle.
        return QRect(w / 2 - 214, 0, 428, shown == 1 ? 66 : 16);
    case 2: {
        const int left = w - (shown == 2 ? 134 : 16);
        return QRect(left, top, w - left, height);
    }
    case 3:
        return QRect(0, top, shown == 3 ? 204 : 16, height);
    default:
        return {};
    }
}

int CanvasArea::hotZoneAt(QPoint point) const
{
    // Checked in this order, so where zones overlap the top strip wins, then the left.
    for (const int zone : {1, 3, 2})
        if (hotZone(zone).contains(point))
            return zone;
    return 0;
}

QRect CanvasArea::closeBox() const
{
    // Overlaps the top-right corner of the 23-pixel frame.
    return QRect(clientRect().width() - 22, 0, 22, 22);
}

void CanvasArea::showZone(int zone)
{
    // Only called in full screen; the optional is dereferenced without a check.
    FullScreenState& fs = *m_fullScreen;
    fs.shown = zone;
    // Zones 1, 2, 3 show the tool bar, the library and the settings panel.
    const int holder = zone == 1 ? 0 : zone == 2 ? 2 : 1;
    if (fs.holders[std::size_t(holder)])
        fs.holders[std::size_t(holder)]->showWindow();
}

void CanvasArea::hideZones()
{
    FullScreenState& fs = *m_fullScreen;
    fs.shown = 0;
    for (auto& holder : fs.holders)
        if (holder)
            holder->hideWindow();
}

ui::UIResult CanvasArea::onMouseMove(const ui::UIMessage& m)
{
    if (!m_fullScreen)
        return 0;
    FullScreenState& fs = *m_fullScreen;
    // Only a fresh hover is considered: nothing shown and no hover already pending. Finding a zone
    // hides every holder and waits 150 ms before showing the zone.
    if (fs.shown == 0 && !hasTimer(kHoverTimer)) {
        if (const int zone = hotZoneAt(ui::pointOf(m))) {
            fs.hovered = zone;
            killWindowTimer(kLeaveTimer);
            hideZones();
            setTimer(kHoverTimer, 150);
        }
    }
    return 0;
}

ui::UIResult CanvasArea::onTimer(const ui::UIMessage& m)
{
    if (!m_fullScreen)
        return 0;
    FullScreenState& fs = *m_fullScreen;
    // The cursor is taken in client coordinates, the same as hotZone's, because the timer message
    // carries no point.
    const QPoint pointer = mapFromGlobal(QCursor::pos()) - clientOrigin();
    switch (m.wParam) {
    case kHideTimer:
        // A one-shot: the timer is killed at its first tick.
        killWindowTimer(kHideTimer);
        hideZones();
        break;
    case kHoverTimer:
        killWindowTimer(kHoverTimer);
        // The zone is shown only if the pointer is still in it after 150 ms, then the repeating
        // leave check starts.
        if (hotZone(fs.hovered).contains(pointer)) {
            showZone(fs.hovered);
            fs.ticksOutside = 0;
            setTimer(kLeaveTimer, 250);
        }
        break;
    case kLeaveTimer: {
        // Skipped while anything holds the mouse, so a drag or the close-box capture never hides a
        // panel.
        if (QWidget::mouseGrabber())
            break;
        // Over the panel itself counts as inside its zone.
        bool inside = hotZone(fs.shown).contains(pointer);
        const int holder = fs.shown == 1 ? 0 : fs.shown == 2 ? 2 : 1;
        if (fs.shown && fs.holders[std::size_t(holder)])
            inside = inside || fs.holders[std::size_t(holder)]->geometry().contains(QCursor::pos());
        fs.ticksOutside = inside ? 0 : fs.ticksOutside + 1;
        // The leave timer repeats every 250 ms; three ticks in a row outside (about 750 ms) hide
        // the zones, and any tick inside resets the count.
        if (fs.ticksOutside >= 3) {
            hideZones();
            killWindowTimer(kLeaveTimer);
            update();
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

ui::UIResult CanvasArea::onLButtonDown(const ui::UIMessage& m)
{
    if (m_fullScreen && closeBox().contains(ui::pointOf(m))) {
        m_fullScreen->closePressed = true;
        // Capture lets the release be seen even when it happens outside the area.
        setCapture();
        update(closeBox());
    }
    return 0;
}

ui::UIResult CanvasArea::onLButtonUp(const ui::UIMessage& m)
{
    if (!m_fullScreen || !m_fullScreen->closePressed)
        return 0;
    m_fullScreen->closePressed = false;
    releaseCapture();
    update(closeBox());
    // Leaving is triggered only if the release is still inside the box, so dragging off cancels
    // it.
    if (closeBox().contains(ui::pointOf(m)) && m_fullScreen->parts.leave)
        m_fullScreen->parts.leave();
    return 0;
}

ui::UIResult CanvasArea::onClose(const ui::UIMessage&)
{
    // Closing the full-screen canvas leaves full screen; nothing else closes.
    if (m_fullScreen && m_fullScreen->parts.leave)
        m_fullScreen->parts.leave();
    return 0;
}

} // namespace shell
