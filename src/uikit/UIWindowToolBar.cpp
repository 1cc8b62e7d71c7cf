/*
 * Lays out a row of tool items, horizontal or vertical, end to end. Item positions are worked out
 * from the widths each time they are needed, so insertions and text changes need only a repaint.
 * Items are found by command; setters update every item with that command. The mouse works like a
 * button: pressing captures the mouse, and releasing over the same item posts WM_COMMAND with the
 * control id and the item's command to the notify target. The tab bar and status bar here bring
 * their own drawItem, and the tab bar also its own itemWidth and a selected tab.
 */
#include "UIWindowToolBar.h"

#include <QFontMetrics>
#include <QPainter>

namespace ui {

UIWindowToolBar::UIWindowToolBar(int controlId, const char* className)
    : UIControl(controlId, className)
{
    setBackgroundMode(true);
}

int UIWindowToolBar::insertAt(int beforeCommand, ToolItem item)
{
    // Returns -1 once kMaximumItems are held; otherwise the index the item landed at.
    if (int(m_items.size()) >= kMaximumItems)
        return -1;
    // A beforeCommand that matches no item puts the new item at the end.
    auto at = std::find_if(m_items.begin(), m_items.end(),
                           [&](const ToolItem& i) { return i.command == beforeCommand; });
    const int index = int(at - m_items.begin());
    m_items.insert(at, std::move(item));
    refresh();
    return index;
}

bool UIWindowToolBar::insertItem(int beforeCommand, int command, const QString& iconFile,
                                 ToolItemKind kind, int extra1, int extra2)
{
    // extra1 and extra2 mean different things by kind: a fixed width for text items, and the
    // checked flag for check items.
    ToolItem item{command, kind, extra1, extra2, {}, {}, true, {}, {}};
    // The literal "NULL" and an empty name both leave the item without an icon.
    if (iconFile != QLatin1String("NULL") && !iconFile.isEmpty())
        item.icon.create(iconFile, kNoColour,
                         theme().integer(ThemeColour::DisableIconTransparency));
    return insertAt(beforeCommand, std::move(item)) >= 0;
}

bool UIWindowToolBar::addItem(int command, const QString& iconFile, ToolItemKind kind, int extra1,
                              int extra2)
{
    // No command matches INT_MIN, so the item goes to the end.
    return insertItem(std::numeric_limits<int>::min(), command, iconFile, kind, extra1, extra2);
}

bool UIWindowToolBar::addTextItem(int command, const QString& text, int width)
{
    // A width of 0 or less in extra1 makes itemWidth measure the text instead.
    ToolItem item{command, ToolItemKind::Text, width, 0, text.left(254), {}, true, {}, {}};
    return insertAt(std::numeric_limits<int>::min(), std::move(item)) >= 0;
}

void UIWindowToolBar::setItemText(int command, const QString& text)
{
    // Every item with the command is updated, not just the first.
    for (ToolItem& item : m_items) {
        if (item.command == command)
            item.text = text.left(254);
    }
    refresh();
}

void UIWindowToolBar::setChecked(int command, bool checked)
{
    for (ToolItem& item : m_items) {
        // drawItem treats a nonzero extra1 on a Check item as checked.
        if (item.command == command)
            item.extra1 = checked ? 1 : 0;
    }
    refresh();
}

void UIWindowToolBar::setItemEnabled(int command, bool enabled)
{
    bool changed = false;
    for (ToolItem& item : m_items) {
        if (item.command == command && item.enabled != enabled) {
            item.enabled = enabled;
            changed = true;
        }
    }
    // Repaints only when some item really changed state.
    if (changed)
        refresh();
}

bool UIWindowToolBar::itemEnabled(int command) const
{
    // The first item with the command answers; an unknown command reads as disabled.
    for (const ToolItem& item : m_items)
        if (item.command == command)
            return item.enabled;
    return false;
}

void UIWindowToolBar::setItemTip(int command, const QString& tip)
{
    // No repaint, because tips are only handed to setToolTip when the hot item changes.
    for (ToolItem& item : m_items)
        if (item.command == command)
            item.tip = tip;
}

void UIWindowToolBar::setItemCaption(int command, const QString& caption)
{
    for (ToolItem& item : m_items)
        if (item.command == command)
            item.caption = caption;
    refresh();
}

void UIWindowToolBar::setVertical(bool vertical)
{
    m_vertical = vertical;
    refresh();
}

int UIWindowToolBar::naturalLength() const
{
    // An empty bar still reports 4 pixels.
    if (m_items.empty())
        return 4;
    const QRect last = itemRect(int(m_items.size()) - 1);
    // The inclusive end of the last item plus 3: one icon item 24 pixels wide runs from 2 to 25,
    // giving 28, which is a 2-pixel margin on each side.
    return (m_vertical ? last.bottom() : last.right()) + 3;
}

int UIWindowToolBar::itemWidth(const ToolItem& item) const
{
    switch (item.kind) {
    case ToolItemKind::Separator:
        // Separators are a fixed 9 pixels.
        return 9;
    case ToolItemKind::Text:
        return item.extra1 > 0 ? item.extra1
                               : QFontMetrics(theme().font(FontSize::Normal, FontStyle::Regular))
                                         .horizontalAdvance(item.text) +
                                     12;
    default: {
        // Icons get at least a 16-pixel box plus 8 of padding; a caption adds its text width plus
        // 6.
        const int icon = std::max(item.icon.width(), 16) + 8;
        if (item.caption.isEmpty())
            return icon;
        return icon +
               QFontMetrics(theme().font(FontSize::Normal, FontStyle::Regular))
                   .horizontalAdvance(item.caption) +
               6;
    }
    }
}

QRect UIWindowToolBar::itemRect(int index) const
{
    // Each item starts after a 2-pixel margin and a 2-pixel gap after every earlier item: widths
    // 24 and 9 put the second item at 28. Each call sums from the start.
    int along = 2;
    for (int i = 0; i < index; ++i)
        along += itemWidth(m_items[size_t(i)]) + 2;
    const int length = itemWidth(m_items[size_t(index)]);
    // Across the bar, each item spans the full size minus 2 pixels on each side.
    if (m_vertical)
        return QRect(2, along, std::max(0, clientRect().width() - 4), length);
    return QRect(along, 2, length, std::max(0, clientRect().height() - 4));
}

int UIWindowToolBar::itemAt(QPoint point) const
{
    for (int i = 0; i < int(m_items.size()); ++i) {
        // Separators are never hit, so they cannot be hovered or pressed.
        if (m_items[size_t(i)].kind != ToolItemKind::Separator && itemRect(i).contains(point))
            return i;
    }
    return -1;
}

UIResult UIWindowToolBar::onLButtonDown(const UIMessage& m)
{
    const int index = itemAt(pointOf(m));
    // Presses on empty space or on disabled items are ignored.
    if (index < 0 || !m_items[size_t(index)].enabled)
        return 0;
    stopHover();
    m_pressed = index;
    m_pressedInside = true;
    setCapture();
    refresh();
    return 0;
}

UIResult UIWindowToolBar::onMouseMove(const UIMessage& m)
{
    const int index = itemAt(pointOf(m));
    if (m_pressed >= 0) {
        const bool inside = index == m_pressed;
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            refresh();
        }
        return 0;
    }
    startHover();
    if (index != m_hot) {
        m_hot = index;
        // The tooltip changes only when the hot item does.
        setToolTip(index >= 0 ? m_items[size_t(index)].tip : QString());
        refresh();
    }
    return 0;
}

UIResult UIWindowToolBar::onLButtonUp(const UIMessage& m)
{
    if (m_pressed < 0)
        return 0;
    const int pressed = m_pressed;
    m_pressed = -1;
    releaseCapture();
    // The command may open a dialog or switch the workspace, and the pointer then leaves
    // without a move over the bar: the hover check puts the hot item back.
    startHover();
    refresh();
    // The command fires only if the pointer is released over the item that was pressed.
    if (itemAt(pointOf(m)) == pressed) {
        // Posting rather than sending lets the command run after this handler has finished with
        // the bar's state.
        if (UIWindow* parent = notifyTarget())
            postTo(parent, UIMessage{{},
                                     WM_COMMAND,
                                     makeWParam(std::uint32_t(controlId()),
                                                std::uint32_t(m_items[size_t(pressed)].command)),
                                     0});
    }
    return 0;
}

UIResult UIWindowToolBar::onTimer(const UIMessage& m)
{
    // No hover reset while an item is pressed, since the capture owns the pointer.
    if (m.wParam == kHoverTimer && m_pressed < 0 && !cursorInside()) {
        stopHover();
        if (m_hot != -1) {
            m_hot = -1;
            refresh();
        }
    }
    return 0;
}

void UIWindowToolBar::paint(UIPaintDC& dc)
{
    for (int i = 0; i < int(m_items.size()); ++i)
        drawItem(dc, i, itemRect(i));
}

void UIWindowToolBar::drawItem(UIPaintDC& dc, int index, const QRect& rect)
{
    const ToolItem& item = m_items[size_t(index)];
    const UITheme& t = theme();
    QPainter& p = *dc.painter();
    if (item.kind == ToolItemKind::Separator) {
        theme().drawPicture(skinSlot("tb_separator_h.bmp"), p, rect.x(), rect.y());
        return;
    }
    ThemeColour back = ThemeColour::Count;
    ThemeColour frame = ThemeColour::Count;
    // State colours in order of priority: pressed with the pointer inside, pressed with it
    // outside, hovered while nothing is pressed, then a checked Check item. Count means no
    // background is drawn.
    if (index == m_pressed && m_pressedInside) {
        back = ThemeColour::ToolbarMouseDownBack;
        frame = ThemeColour::ToolbarMouseDownFrame;
    } else if (index == m_pressed || (index == m_hot && m_pressed < 0)) {
        back =
            index == m_pressed ? ThemeColour::ToolbarMouseUpBack : ThemeColour::ToolbarMouseOnBack;
        frame = index == m_pressed ? ThemeColour::ToolbarMouseUpFrame
                                   : ThemeColour::ToolbarMouseOnFrame;
    } else if (item.kind == ToolItemKind::Check && item.extra1) {
        back = ThemeColour::ToolbarSelectedBack;
        frame = ThemeColour::ToolbarSelectedFrame;
    }
    const bool enabled = isEnabled() && item.enabled;
    // Disabled items, or a disabled bar, get no state background.
    if (back != ThemeColour::Count && enabled) {
        p.fillRect(rect, t.colour(back));
        p.setPen(t.colour(frame));
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    if (item.kind == ToolItemKind::Text) {
        dc.selectFont(t.font(FontSize::Normal, FontStyle::Regular));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.setTextColour(t.colourRef(ThemeColour::ToolbarText));
        dc.drawText(item.text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    } else if (item.caption.isEmpty()) {
        item.icon.draw(p, enabled, rect.x() + (rect.width() - item.icon.width()) / 2,
                       rect.y() + (rect.height() - item.icon.height()) / 2);
    } else {
        // The same icon box as itemWidth, so the caption starts where the width was measured.
        const int iconBox = std::max(item.icon.width(), 16) + 8;
        item.icon.draw(p, enabled, rect.x() + (iconBox - item.icon.width()) / 2,
                       rect.y() + (rect.height() - item.icon.height()) / 2);
        dc.selectFont(t.font(FontSize::Normal, FontStyle::Regular));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.setTextColour(enabled ? t.colourRef(ThemeColour::ToolbarText)
                                 : t.colourRef(ThemeColour::ButtonTextDisable));
        dc.drawText(item.caption, rect.adjusted(iconBox - 2, 0, 0, 0),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

UIWindowTabBar::UIWindowTabBar(int controlId) : UIWindowToolBar(controlId, "UIWindowTabBar") {}

void UIWindowTabBar::selectTab(int command)
{
    // The last item with the command becomes selected; an unknown command leaves the selection
    // unchanged.
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (m_items[size_t(i)].command == command)
            m_selected = i;
    }
    refresh();
}

UIResult UIWindowTabBar::onLButtonUp(const UIMessage& m)
{
    // m_pressed must be read first, because the base handler clears it and posts the command, and
    // a posted handler should see the new selection.
    const int pressed = m_pressed;
    if (pressed >= 0 && itemAt(pointOf(m)) == pressed)
        m_selected = pressed;
    return UIWindowToolBar::onLButtonUp(m);
}

int UIWindowTabBar::itemWidth(const ToolItem& item) const
{
    // Tabs size from their bold text plus 32 pixels, unless extra1 gives a fixed width.
    return item.extra1 > 0 ? item.extra1
                           : QFontMetrics(theme().font(FontSize::Normal, FontStyle::Bold))
                                     .horizontalAdvance(item.text) +
                                 32;
}

void UIWindowTabBar::drawItem(UIPaintDC& dc, int index, const QRect& rect)
{
    const UITheme& t = theme();
    ThemeColour ink = ThemeColour::PanelText;
    // The selected tab outranks the pressed and hovered looks.
    if (index == m_selected) {
        dc.fillRect(rect, t.colour(ThemeColour::PanelSelectedBack));
        ink = ThemeColour::PanelTextSelected;
    } else if (index == m_pressed && m_pressedInside) {
        drawSteppedGradient(dc, rect, t.colourRef(ThemeColour::PanelBackMouseDown1),
                            t.colourRef(ThemeColour::PanelBackMouseDown2),
                            GradientDirection::TopToBottom);
        ink = ThemeColour::PanelTextMouseDown;
    } else if (index == m_hot && m_pressed < 0) {
        drawSteppedGradient(dc, rect, t.colourRef(ThemeColour::PanelMouseOnBack1),
                            t.colourRef(ThemeColour::PanelMouseOnBack2),
                            GradientDirection::TopToBottom);
        ink = ThemeColour::PanelTextMouseOn;
    }
    dc.selectFont(t.font(FontSize::Normal, FontStyle::Bold));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    // The shadow copy of the text is drawn one pixel down and right, then the real text on top of
    // it.
    dc.setTextColour(t.colourRef(ThemeColour::PanelTextShadow));
    dc.drawText(m_items[size_t(index)].text, rect.translated(1, 1),
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.setTextColour(t.colourRef(ink));
    dc.drawText(m_items[size_t(index)].text, rect,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

UIWindowStatusBar::UIWindowStatusBar(int controlId)
    : UIWindowToolBar(controlId, "UIWindowStatusBar")
{
}

void UIWindowStatusBar::drawItem(UIPaintDC& dc, int index, const QRect& rect)
{
    const UITheme& t = theme();
    dc.selectFont(t.font(FontSize::Normal, FontStyle::Regular));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(t.colourRef(ThemeColour::ToolbarText));
    // Status items draw only their text, inset 4 pixels on each side; icons and states are not
    // drawn.
    dc.drawText(m_items[size_t(index)].text, rect.adjusted(4, 0, -4, 0),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // The divider sits one pixel past the item, inside the 2-pixel gap before the next one.
    dc.line(rect.right() + 1, rect.top() + 2, rect.right() + 1, rect.bottom() - 1,
            t.colourRef(ThemeColour::ColorDn));
}

} // namespace ui
