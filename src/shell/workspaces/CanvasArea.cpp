#include "CanvasArea.h"

#include "shell/commands/CommandIds.h"

#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "uikit/UITheme.h"

#include <QGuiApplication>
#include <QPainter>

namespace shell {

namespace {

const QString kToolbarPosKey = QStringLiteral("toolbarPos");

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

int separatorCommand(int index)
{
    return -1 - index; // separators need commands of their own, never sent
}

} // namespace

CanvasArea::CanvasArea(RenderPipeline& pipeline)
    : m_toolBar(std::make_unique<ui::UIWindowToolBar>(cmd::kCanvasToolBar)), m_view(pipeline)
{
}

CanvasArea::~CanvasArea() = default;

ui::UIResult CanvasArea::onCreate(const ui::UIMessage&)
{
    int position = 3;
    if (platform::readSettingInt(platform::kSettingsSection, kToolbarPosKey, position) &&
        position >= 1 && position <= 4)
        m_dock = static_cast<Dock>(position);
    if (!m_toolBar->create(this, QString()) || !m_frame.create(this, QString()) ||
        !m_view.create(&m_frame, QString()))
        return -1;
    m_frame.setContent(&m_view);
    m_view.setScrollFrame(&m_frame);
    const StringTable& strings = StringTable::instance();
    int index = 0;
    for (const Button& button : kButtons) {
        if (button.command == 0) {
            m_toolBar->addItem(separatorCommand(index++), QStringLiteral("NULL"),
                               ui::ToolItemKind::Separator);
            continue;
        }
        m_toolBar->addItem(button.command, QString::fromLatin1(button.bitmap));
        m_toolBar->setItemTip(button.command, strings.text(button.tip));
    }
    setDock(m_dock);
    return 0;
}

ui::UIResult CanvasArea::onDestroy(const ui::UIMessage&)
{
    platform::writeSettingInt(platform::kSettingsSection, kToolbarPosKey, int(m_dock));
    return 0;
}

void CanvasArea::setDock(Dock dock)
{
    m_dock = dock;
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
    const int w = clientRect().width(), h = clientRect().height();
    const int length = m_toolBar->naturalLength();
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
    (void)length;
    return {};
}

void CanvasArea::layout()
{
    if (!exists())
        return;
    const int w = clientRect().width(), h = clientRect().height();
    const int length = m_toolBar->naturalLength();
    const int thickness = ui::metric::toolBarHeight;
    switch (m_dock) {
    case Dock::Left:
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
    m_frame.moveWindow(area.x(), area.y(), std::max(0, area.width()), std::max(0, area.height()));
}

editor::RulerBands CanvasArea::rulerBands() const
{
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
    update(bands.horizontal.adjusted(-kRulerBand, 0, 0, 0));
    update(bands.vertical);
}

void CanvasArea::updateButtons(const editor::AvailabilityTable& table)
{
    for (const Button& button : kButtons) {
        if (button.command == 0)
            continue;
        const int entry = editor::availabilityIndex(button.command);
        m_toolBar->setItemEnabled(button.command,
                                  entry < 0 || table[std::size_t(entry)] != 0);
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
    if (ui::loWord(m.wParam) == cmd::kCanvasToolBar) {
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
    if (!m_rulers)
        return;
    const editor::RulerBands bands = rulerBands();
    const QColor band(246, 246, 246);
    painter.fillRect(bands.horizontal.adjusted(-kRulerBand, 0, 0, 0), band);
    painter.fillRect(bands.vertical, band);
    painter.setPen(theme.colour(ui::ThemeColour::DrawParentLine));
    painter.drawLine(bands.horizontal.bottomLeft() - QPoint(kRulerBand, 0),
                     bands.horizontal.bottomRight());
    painter.drawLine(bands.vertical.topRight() - QPoint(0, kRulerBand), bands.vertical.bottomRight());
    m_view.drawRulers(painter, bands);
}

} // namespace shell
