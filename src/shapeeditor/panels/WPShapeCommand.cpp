/*
 * The shape editor's command panel: twelve tool buttons in four groups, two count fields for
 * polygon sides and star points that share one place, and black caption strips. onSize lays out
 * the groups from kGroups and records the caption rectangles that paint fills; preferredHeight
 * adds up the same heights. A click goes through chooseTool, which marks the button, writes both
 * counts into the shared tool settings and sends the operation to the canvas. showTool only marks,
 * for tools chosen elsewhere. Until attach runs, settings writes and canvas sends are skipped.
 */
#include "WPShapeCommand.h"

#include "platform/StringTable.h"
#include "shapeeditor/ShapeCanvas.h"
#include "uikit/UIPaintDC.h"

#include <QPainter>

namespace shapeeditor {
namespace {

constexpr int kMargin = 6;
constexpr int kButtonHeight = 26;
constexpr int kHeadingHeight = 20;
constexpr int kFieldHeight = 22;
constexpr int kGroupGap = 8;

// The groups in the order they stand, by their first and last entry; the heading of each.
struct Group {
    int first, last, heading; // heading 0: the select group has none
};
// The first and last values are indices into kEntries: 0 alone, then 1 to 3, 4 to 9 and 10 to 11,
// which covers all twelve entries.
constexpr Group kGroups[] = {{0, 0, 0}, {1, 3, 5005}, {4, 9, 5004}, {10, 11, 5006}};

} // namespace

// Each entry's operation is also its button's control id, and the id range 20 to 31 that onCommand
// treats as tool choices.
const std::array<WPShapeCommand::Entry, 12> WPShapeCommand::kEntries{{
    {20, 5100, "cmd_1.bmp"},
    {21, 5101, "cmd_2.bmp"},
    {22, 5102, "cmd_3.bmp"},
    {23, 5103, "cmd_4.bmp"},
    {24, 5120, "cmd_5.bmp"},
    {25, 5121, "cmd_6.bmp"},
    {26, 5122, "cmd_7.bmp"},
    {27, 5123, "cmd_8.bmp"},
    {28, 5124, "cmd_9.bmp"},
    {29, 5125, "cmd_10.bmp"},
    {30, 5200, "cmd_11.bmp"},
    {31, 5201, "cmd_12.bmp"},
}};

WPShapeCommand::WPShapeCommand()
{
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        m_buttons[i] = std::make_unique<ToolButton>(kEntries[i].operation, kEntries[i].text,
                                                    QString::fromLatin1(kEntries[i].icon));
}

WPShapeCommand::~WPShapeCommand() = default;

void WPShapeCommand::attach(ShapeCanvas& canvas, editor::ShapeToolSettings& settings)
{
    m_canvas = &canvas;
    m_settings = &settings;
    writeCounts();
}

ui::UIResult WPShapeCommand::onCreate(const ui::UIMessage&)
{
    for (auto& button : m_buttons)
        if (!button->create(this, QString()))
            return -1;
    if (!m_sides.create(this, QString()) || !m_points.create(this, QString()))
        return -1;
    // At start the sides field holds the place, disabled until the polygon tool is chosen.
    m_points.hideWindow();
    m_sides.disableWindow();
    m_points.disableWindow();
    button(m_chosen)->setChosen(true);
    return 0;
}

int WPShapeCommand::preferredHeight()
{
    // This must follow onSize step by step. With these constants the groups add 34, 106, 230
    // (counting the field row) and 80 to the margin of 6, giving 456.
    int height = kMargin;
    for (const Group& group : kGroups) {
        if (group.heading != 0)
            height += kHeadingHeight;
        height += (group.last - group.first + 1) * kButtonHeight + kGroupGap;
        if (group.heading == 5004)
            height += kHeadingHeight + kFieldHeight + 4;
    }
    return height;
}

ui::UIResult WPShapeCommand::onSize(const ui::UIMessage&)
{
    const int width = std::max(0, clientRect().width() - 2 * kMargin);
    int y = kMargin;
    int headingIndex = 0;
    for (const Group& group : kGroups) {
        if (group.heading != 0) {
            // The headings are filled in order: three group headings, plus the count label after
            // the shape group. headingIndex therefore ends at 4, matching the four texts that
            // paint draws.
            m_headings[std::size_t(headingIndex++)] = QRect(kMargin, y, width, kHeadingHeight);
            y += kHeadingHeight;
        }
        for (int i = group.first; i <= group.last; ++i) {
            m_buttons[std::size_t(i)]->moveWindow(kMargin, y, width, kButtonHeight - 2);
            y += kButtonHeight;
        }
        if (group.heading == 5004) {
            // The count fields' label and their shared place, under the shape tools.
            m_headings[std::size_t(headingIndex++)] = QRect(kMargin, y, width, kHeadingHeight);
            y += kHeadingHeight;
            // Both fields take the same rectangle; showTool keeps only one of them visible at a
            // time.
            m_sides.moveWindow(kMargin, y, std::min(width, 60), kFieldHeight);
            m_points.moveWindow(kMargin, y, std::min(width, 60), kFieldHeight);
            y += kFieldHeight + 4;
        }
        y += kGroupGap;
    }
    invalidate();
    return 0;
}

void WPShapeCommand::paint(ui::UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    const ui::UITheme& theme = ui::theme();
    painter.fillRect(clientRect(), theme.colour(ui::ThemeColour::DrawParentBack));
    const StringTable& strings = StringTable::instance();
    // The label of the count fields names the one on show.
    const int fieldLabel = m_points.isWindowVisible() ? 5007 : 5008;
    const int texts[] = {5005, 5004, fieldLabel, 5006};
    // Captions as the library panel writes them: white on a black strip.
    dc.selectFont(ui::makeFont(ui::FontSpec{QStringLiteral("MS Sans Serif"), -11, 400}));
    dc.setBackgroundMode(ui::BackgroundMode::Transparent);
    dc.setTextColour(ui::rgb(255, 255, 255));
    for (std::size_t i = 0; i < m_headings.size(); ++i) {
        // Each strip starts 1 pixel below the top of its 20-pixel heading and ends 2 pixels above
        // the bottom, and the text is indented 4 pixels on each side.
        const QRect strip = m_headings[i].adjusted(0, 1, 0, -2);
        painter.fillRect(strip, Qt::black);
        dc.drawText(strings.text(texts[i]), strip.adjusted(4, 0, -4, 0),
                    ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_END_ELLIPSIS);
    }
}

ToolButton* WPShapeCommand::button(int operation)
{
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].operation == operation)
            return m_buttons[i].get();
    return nullptr;
}

void WPShapeCommand::writeCounts()
{
    // Before attach there is no settings record, and the counts live only in the fields.
    if (!m_settings)
        return;
    m_settings->polygonSides = m_sides.value();
    m_settings->starPoints = m_points.value();
}

void WPShapeCommand::sendOperation(int operation, std::int32_t argument)
{
    if (m_canvas)
        (void)m_canvas->operation(operation, argument);
}

void WPShapeCommand::chooseTool(int operation)
{
    // An unknown operation is ignored, so it cannot clear the button that is currently marked.
    if (!button(operation))
        return;
    showTool(operation);
    // The counts are written before the operation is sent, so a canvas starting tool 28 or 29
    // reads the current values.
    writeCounts();
    sendOperation(operation);
}

void WPShapeCommand::showTool(int operation)
{
    ToolButton* chosen = button(operation);
    if (!chosen)
        return;
    m_chosen = operation;
    for (auto& each : m_buttons)
        each->setChosen(each.get() == chosen);
    // Operations 28 and 29 own the sides and points fields, and choosing either swaps which field
    // is visible and enabled.
    if (operation == 28 || operation == 29) {
        CountField& shown = operation == 28 ? m_sides : m_points;
        CountField& hidden = operation == 28 ? m_points : m_sides;
        hidden.hideWindow();
        hidden.disableWindow();
        shown.showWindow();
        shown.enableWindow();
        invalidate(); // the label follows the field on show
    } else {
        // The field last shown stays in place, disabled.
        m_sides.disableWindow();
        m_points.disableWindow();
    }
}

ui::UIResult WPShapeCommand::onCommand(const ui::UIMessage& m)
{
    const int id = ui::loWord(m.wParam);
    if (id == kSidesId || id == kPointsId) {
        if (ui::hiWord(m.wParam) == CountField::kValueChanged) {
            writeCounts();
            // lParam carries the field's new value, sent as the argument of 34 for sides or 36 for
            // points.
            sendOperation(id == kSidesId ? 34 : 36, m.lParam);
        }
        return 0;
    }
    // The tool buttons' ids are their operations, 20 to 31; other ids are ignored.
    if (id >= 20 && id <= 31)
        chooseTool(id);
    return 0;
}

} // namespace shapeeditor
