/*
 * Builds the shape-editor workspace, lays it out and routes its commands. onCreate reads the saved
 * dock edge, creates the command panel, edit tool bar, scroll frame and canvas, fills the tool bar
 * from kButtons and wires the panel to the canvas. onDestroy writes the dock edge back. layout
 * puts the panel on the left and the library window, when set, on the right, and splits the middle
 * between the tool bar on its edge and the scroll frame. updateButtons enables the buttons from
 * the canvas's availability table and runs on every publish, through the wrapper that setHooks
 * installs.
 */
#include "ShapeWorkspace.h"

#include "editor/Availability.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "uikit/UIAccelerators.h"
#include "uikit/UIPaintDC.h"
#include "uikit/UITheme.h"

#include <QPainter>

namespace shapeeditor {
namespace {

// The settings key for the dock edge, stored as the Dock number 1 to 4.
const QString kToolbarPosKey = QStringLiteral("toolbarPos2");

// One tool bar entry: the command it sends, its bitmap file and the string number of its tip.
struct Button {
    int command; // 0: a separator
    const char* bitmap;
    int tip;
};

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
    {1800, "tb_flip_h.bmp", 1506},
    {1801, "tb_flip_v.bmp", 1507},
};

} // namespace

ui::UIResult ShapeWorkspace::onCreate(const ui::UIMessage&)
{
    // Only a successful read of a value from 1 to 4 changes m_dock; otherwise its Dock::Top
    // default stays.
    int position = 3;
    if (platform::readSettingInt(platform::kSettingsSection, kToolbarPosKey, position) &&
        position >= 1 && position <= 4)
        m_dock = static_cast<Dock>(position);
    // The canvas is created inside the scroll frame and the other three directly in the workspace;
    // any failure makes creation fail with -1.
    if (!m_commands.create(this, QString()) || !m_toolBar.create(this, QString()) ||
        !m_frame.create(this, QString()) || !m_canvas.create(&m_frame, QString()))
        return -1;
    const StringTable& strings = StringTable::instance();
    // The shape editor's key table ships with the program, not with this library.
    const std::optional<ui::UIAcceleratorTable> keys = ui::UIAcceleratorTable::load(1003);
    // The ids count down from -1, so the four separators get -1 to -4 and none clashes with a
    // positive command number.
    int separator = -1; // separators need commands of their own, never sent
    for (const Button& button : kButtons) {
        if (button.command == 0) {
            m_toolBar.addItem(separator--, QStringLiteral("NULL"), ui::ToolItemKind::Separator);
            continue;
        }
        m_toolBar.addItem(button.command, QString::fromLatin1(button.bitmap));
        const QString tip = strings.text(button.tip);
        // When the key table loaded, the tip is passed through it with the command number;
        // otherwise the plain string is used.
        m_toolBar.setItemTip(button.command, keys ? keys->tip(tip, button.command) : tip);
    }
    m_toolBar.setVertical(m_dock == Dock::Left || m_dock == Dock::Right);
    // Even empty hooks get the publish wrapper, so the tool bar refreshes on every publish and is
    // brought up to date once right away.
    setHooks({});
    m_frame.setContent(&m_canvas);
    m_canvas.setScrollFrame(&m_frame);
    m_commands.attach(m_canvas, m_canvas.toolSettings());
    // A tool chosen on the canvas itself is only shown on the panel through showTool, so the
    // choice is not sent back to the canvas.
    m_canvas.setToolObserver([this](ToolMode mode) { m_commands.showTool(toolOperation(mode)); });
    return 0;
}

ui::UIResult ShapeWorkspace::onDestroy(const ui::UIMessage&)
{
    (void)platform::writeSettingInt(platform::kSettingsSection, kToolbarPosKey, int(m_dock));
    return 0;
}

void ShapeWorkspace::setHooks(ShapeCanvas::Hooks hooks)
{
    // The caller's callback is moved into the wrapper and runs after updateButtons; a null
    // callback is skipped.
    auto published = std::move(hooks.published);
    hooks.published = [this, published = std::move(published)] {
        updateButtons();
        if (published)
            published();
    };
    m_canvas.setHooks(std::move(hooks));
    updateButtons();
}

void ShapeWorkspace::updateButtons()
{
    // A publish can arrive before onCreate has made the tool bar; in that case there is nothing to
    // update.
    if (!m_toolBar.exists())
        return;
    const editor::AvailabilityTable table = m_canvas.availability();
    for (const Button& button : kButtons) {
        if (button.command == 0)
            continue;
        const int entry = editor::availabilityIndex(button.command);
        // Flips need a selection, as cut and copy do.
        const int gate = entry >= 0 ? entry : editor::availabilityIndex(1010);
        m_toolBar.setItemEnabled(button.command, gate < 0 || table[std::size_t(gate)] != 0);
    }
}

void ShapeWorkspace::setDock(Dock dock)
{
    m_dock = dock;
    m_toolBar.setVertical(dock == Dock::Left || dock == Dock::Right);
    layout();
    update();
}

void ShapeWorkspace::setToolSettings(editor::ShapeToolSettings& settings)
{
    m_canvas.setToolSettings(settings);
    m_commands.attach(m_canvas, settings);
}

void ShapeWorkspace::setLibraryWindow(ui::UIWindow* window)
{
    m_library = window;
    layout();
}

void ShapeWorkspace::layout()
{
    const QRect client = clientRect();
    const int commands = WPShapeCommand::kPreferredWidth;
    // The library column and its gap take room only while a library window is set. QPointer
    // becomes null when that window is destroyed, and the column then drops out.
    const int library = m_library ? kLibraryWidth : 0;
    m_commands.moveWindow(0, 0, commands, client.height());
    const int left = commands + kGap;
    const int right = client.width() - (m_library ? library + kGap : 0);
    // The middle part: the tool bar centred on its edge, the drawing area in the rest.
    const QRect middle(left, 0, std::max(0, right - left), client.height());
    const int length = m_toolBar.naturalLength();
    const int thickness = ui::metric::toolBarHeight;
    QRect area = middle;
    switch (m_dock) {
    case Dock::Left:
        // The tool bar is centred along its edge. Example: a middle height of 500 and a bar length
        // of 300 place the bar at top + 100; a bar longer than the middle starts at the top.
        m_toolBar.moveWindow(middle.left(),
                             middle.top() + std::max(0, (middle.height() - length) / 2), thickness,
                             length);
        area.setLeft(middle.left() + thickness + kGap);
        break;
    case Dock::Right:
        // QRect::right() is inclusive, hence the + 1, which puts the bar's last column on the
        // middle's last column.
        m_toolBar.moveWindow(middle.right() + 1 - thickness,
                             middle.top() + std::max(0, (middle.height() - length) / 2), thickness,
                             length);
        area.setRight(middle.right() - thickness - kGap);
        break;
    case Dock::Top:
        m_toolBar.moveWindow(middle.left() + std::max(0, (middle.width() - length) / 2),
                             middle.top(), length, thickness);
        area.setTop(middle.top() + thickness + kGap);
        break;
    case Dock::Bottom:
        m_toolBar.moveWindow(middle.left() + std::max(0, (middle.width() - length) / 2),
                             middle.bottom() + 1 - thickness, length, thickness);
        area.setBottom(middle.bottom() - thickness - kGap);
        break;
    }
    m_frame.moveWindow(area.x(), area.y(), std::max(0, area.width()), std::max(0, area.height()));
    if (m_library)
        m_library->moveWindow(std::max(left, right + kGap), 0, library, client.height());
}

ui::UIResult ShapeWorkspace::onSize(const ui::UIMessage&)
{
    layout();
    return 0;
}

void ShapeWorkspace::paint(ui::UIPaintDC& dc)
{
    // The gaps between the three parts.
    dc.painter()->fillRect(clientRect(), ui::theme().colour(ui::ThemeColour::DrawParentBack));
}

ui::UIResult ShapeWorkspace::onCommand(const ui::UIMessage& m)
{
    if (ui::loWord(m.wParam) == kToolBarId) {
        const int code = ui::hiWord(m.wParam);
        // Dragging the tool bar to another edge sends kMovedNotification with the new Dock in
        // lParam; every other code from the bar is a canvas command.
        if (code == editor::CanvasToolBar::kMovedNotification)
            setDock(static_cast<Dock>(m.lParam));
        else
            (void)m_canvas.command(code);
        return 0;
    }
    // The main window's tool bar commands arrive here; the drawing area answers them.
    return m_canvas.send(m.message, m.wParam, m.lParam);
}

} // namespace shapeeditor
