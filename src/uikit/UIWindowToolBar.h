#pragma once

#include "UIControl.h"
#include "UISkinBitmap.h"

#include <vector>

namespace ui {

enum class ToolItemKind { Button = 0, Separator = 1, Check = 2, Text = 3 };

struct ToolItem {
    int command = 0;
    ToolItemKind kind = ToolItemKind::Button;
    int extra1 = 0; // Check: 1 when selected; Text: width in pixels (0 = by its text)
    int extra2 = 0;
    QString text;
    UIIcon icon; // empty for text items and the "NULL" icon
    bool enabled = true;
    QString tip;     // shown while the pointer rests on the item
    QString caption; // drawn beside the icon
};

// A row of command items. A release on the item that was pressed posts WM_COMMAND to the parent
// with the low word = the bar's identifier, the high word = the item's command.
class UIWindowToolBar : public UIControl {
public:
    static constexpr int kMaximumItems = 98;

    explicit UIWindowToolBar(int controlId, const char* className = "UIWindowToolBar");

    // "NULL" as the icon file makes an empty icon. False when the bar is full.
    bool addItem(int command, const QString& iconFile, ToolItemKind kind = ToolItemKind::Button,
                 int extra1 = 0, int extra2 = 0);
    // Before the item with the given command; appended when there is none.
    bool insertItem(int beforeCommand, int command, const QString& iconFile,
                    ToolItemKind kind = ToolItemKind::Button, int extra1 = 0, int extra2 = 0);
    bool addTextItem(int command, const QString& text, int width = 0);
    void setItemText(int command, const QString& text);
    void setChecked(int command, bool checked);
    // A disabled item draws its greyed icon and takes no press. Repaints only on a change.
    void setItemEnabled(int command, bool enabled);
    [[nodiscard]] bool itemEnabled(int command) const;
    void setItemTip(int command, const QString& tip);
    void setItemCaption(int command, const QString& caption);
    // Items run down instead of across (a bar docked on a left or right edge).
    void setVertical(bool vertical);
    [[nodiscard]] bool isVertical() const { return m_vertical; }
    // The length along the bar its items take, with the margins.
    [[nodiscard]] int naturalLength() const;
    [[nodiscard]] const std::vector<ToolItem>& items() const { return m_items; }
    [[nodiscard]] QRect itemRect(int index) const;
    [[nodiscard]] int itemAt(QPoint point) const;
    [[nodiscard]] int hotItem() const { return m_hot; }
    [[nodiscard]] int pressedItem() const { return m_pressed; }

protected:
    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onMouseMove(const UIMessage& m) override;
    UIResult onLButtonUp(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;
    [[nodiscard]] virtual int itemWidth(const ToolItem& item) const;
    virtual void drawItem(UIPaintDC& dc, int index, const QRect& rect);
    [[nodiscard]] int insertAt(int beforeCommand, ToolItem item);

    std::vector<ToolItem> m_items;
    int m_hot = -1;
    int m_pressed = -1;
    bool m_pressedInside = false;
    bool m_vertical = false;
};

// Tabs: text items, one selected.
class UIWindowTabBar : public UIWindowToolBar {
public:
    explicit UIWindowTabBar(int controlId);
    void selectTab(int command);
    [[nodiscard]] int selectedTab() const { return m_selected; }

protected:
    UIResult onLButtonUp(const UIMessage& m) override;
    [[nodiscard]] int itemWidth(const ToolItem& item) const override;
    void drawItem(UIPaintDC& dc, int index, const QRect& rect) override;

private:
    int m_selected = 0;
};

// Text fields along the bottom of a window.
class UIWindowStatusBar : public UIWindowToolBar {
public:
    explicit UIWindowStatusBar(int controlId);

protected:
    void drawItem(UIPaintDC& dc, int index, const QRect& rect) override;
};

} // namespace ui
