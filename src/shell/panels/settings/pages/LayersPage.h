#pragma once

#include "shell/panels/settings/SettingsPage.h"

#include "uikit/UIWindowListBox.h"

#include <functional>
#include <memory>
#include <vector>

namespace shell::settings {

// The layer list's rows: one per object, bottom-most first, with four cells from the left:
// selection box, visibility, lock and name.
class LayerRows final : public ui::UIWindowListBoxClient {
public:
    enum Cell { SelectBox = 0, Visibility = 1, Lock = 2, Name = 3 };
    static constexpr int kCellWidth = 22;
    static constexpr int kNameLeft = 69;

    LayerRows();

    [[nodiscard]] int count() const override { return int(m_rows.size()); }
    void setRows(std::vector<LayerRow> rows);
    [[nodiscard]] const std::vector<LayerRow>& rows() const { return m_rows; }
    // A press on a row tells the page the row and the cell.
    void setClickHandler(std::function<void(int row, Cell cell)> handler)
    {
        m_clicked = std::move(handler);
    }
    [[nodiscard]] static Cell cellAt(int x);

protected:
    ui::UIResult onLButtonDown(const ui::UIMessage& m) override;
    void drawItem(ui::UIPaintDC& dc, int index, const QRect& rect, ui::RowLook look) override;

private:
    std::vector<LayerRow> m_rows;
    std::function<void(int, Cell)> m_clicked;
};

// Page 1004: the layer list, delete / back / forward buttons, and boxes that select, hide and
// lock every object.
class LayersPage final : public SettingsPage {
public:
    static constexpr int kList = 2001;
    enum Control {
        Delete = 1917,
        SendBack = 1918,
        BringForward = 1919,
        SelectAll = 1920,
        HideAll = 1921,
        LockAll = 1922,
    };

    LayersPage();
    ~LayersPage() override;

    void refresh(int kind) override;
    [[nodiscard]] LayerRows& rows() { return *m_rows; }
    [[nodiscard]] ui::UIWindowListBox& list() { return *m_list; }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void buttonClicked(int id) override;

private:
    void cellClicked(int row, LayerRows::Cell cell);
    void boxClicked(int id, bool ticked);
    [[nodiscard]] bool available(int command) const;

    std::unique_ptr<ui::UIWindowListBox> m_list;
    LayerRows* m_rows = nullptr;
};

} // namespace shell::settings
