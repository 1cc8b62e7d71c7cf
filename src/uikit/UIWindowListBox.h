#pragma once

#include "UIWindowScrollBar.h"

#include <QStringList>

namespace ui {

inline constexpr std::uint32_t kListSorted = 0x200;

enum class RowLook { Normal, MouseOver, Selected };
enum class DragHookEvent { Press, DoubleClick };

// The rows of a list: drawing, hover, selection and the drag hook. The rows themselves come
// from a derived class.
class UIWindowListBoxClient : public UIControl {
public:
    explicit UIWindowListBoxClient(const char* className = "UIWindowListBoxClient");

    [[nodiscard]] virtual int count() const = 0;
    [[nodiscard]] int selected() const { return m_selected; }
    // -1 clears; no notification.
    void setSelected(int index);
    [[nodiscard]] int hovered() const { return m_hovered; }
    [[nodiscard]] int rowHeight() const;
    // A fixed row height instead of the font's height plus 4; 0 returns to the font's.
    void setRowHeight(int height);
    void setRowFont(const QFont& font);
    // Content size in pixels for the given visible width.
    [[nodiscard]] virtual QSize extent(int width) const;
    // The item at a client point, or -1.
    [[nodiscard]] virtual int itemAt(QPoint point) const;
    [[nodiscard]] virtual QRect itemRect(int index) const;
    void setScrollOffset(QPoint offset);
    [[nodiscard]] QPoint scrollOffset() const { return m_offset; }
    [[nodiscard]] const QFont& rowFont() const { return m_font; }

protected:
    // Draws one item in its rectangle (client coordinates, scroll applied).
    virtual void drawItem(UIPaintDC& dc, int index, const QRect& rect, RowLook look);
    // The drag hook: true when the client takes the press as the start of a drag (no selection
    // is reported then), or handles the double click.
    virtual bool dragHook(DragHookEvent, int) { return false; }
    // The standard row look with a text.
    void drawRow(UIPaintDC& dc, int index, const QRect& rect, RowLook look, const QString& text);
    void changed();

    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onLButtonDoubleClick(const UIMessage& m) override;
    UIResult onMouseMove(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    bool prepareClass(UIWindowClass& windowClass) override;
    void paint(UIPaintDC& dc) override;

private:
    int m_selected = -1;
    int m_hovered = -1;
    QPoint m_offset;
    QFont m_font;
    int m_rowHeight = 0;
};

// Text rows.
class UIWindowListBoxStringClient : public UIWindowListBoxClient {
public:
    explicit UIWindowListBoxStringClient(std::uint32_t flags = 0);

    [[nodiscard]] int count() const override { return int(m_items.size()); }
    // index -1 appends; answers the index the string ended at.
    int addString(const QString& text, int index = -1, bool select = false);
    bool removeString(int index);
    bool replaceString(int index, const QString& text);
    // Up to maxLength characters of the item; empty outside the list.
    [[nodiscard]] QString string(int index, int maxLength = 1024) const;
    void clear();

protected:
    void drawItem(UIPaintDC& dc, int index, const QRect& rect, RowLook look) override;

private:
    std::uint32_t m_flags;
    QStringList m_items;
};

enum class GridCells { Fixed, Stretched };

// Items in cells of a fixed size, as many columns as fit; drawing is the derived class's.
// Stretched cells share the whole width among the columns.
class UIWindowListBoxGridClient : public UIWindowListBoxClient {
public:
    explicit UIWindowListBoxGridClient(QSize cell, GridCells cells = GridCells::Fixed,
                                       const char* className = "UIWindowListBoxGridClient");

    [[nodiscard]] int count() const override { return m_count; }
    void setCount(int count);
    [[nodiscard]] int columns() const;
    [[nodiscard]] QSize extent(int width) const override;
    [[nodiscard]] int itemAt(QPoint point) const override;
    [[nodiscard]] QRect itemRect(int index) const override;
    [[nodiscard]] int cellWidth() const;

private:
    QSize m_cell;
    GridCells m_cells;
    int m_count = 0;
};

// A scrolled list: the scroll shell around a client. Selecting a row sends the list's
// identifier with lParam = the row to the parent, or to the notify window when one is set.
class UIWindowListBox : public UIWindowScrollShell {
public:
    UIWindowListBox(int controlId, std::unique_ptr<UIWindowListBoxClient> client);
    ~UIWindowListBox() override;

    [[nodiscard]] UIWindowListBoxClient& client() { return *m_client; }
    // Lays out again after the rows changed.
    void refreshRows();
    // Scrolls the least that shows the whole item.
    void scrollToItem(int index);

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    void scrolled(QPoint position) override;

private:
    std::unique_ptr<UIWindowListBoxClient> m_client;
};

} // namespace ui
