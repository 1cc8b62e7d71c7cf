#pragma once

#include "uikit/UIWindowListBox.h"

#include <QString>

#include <memory>
#include <vector>

namespace shell::settings {

// The list at the top of the colour and effects pages: one bold row per section; choosing a row
// tells the page (WM_COMMAND, identifier kId, lParam = row), which shows that section below.
class SectionList {
public:
    static constexpr int kId = 2001;

    SectionList();
    SectionList(const SectionList&) = delete;
    SectionList& operator=(const SectionList&) = delete;

    [[nodiscard]] bool create(ui::UIWindow* page, const std::vector<QString>& captions);
    // Puts the list across the top of a page `width` wide; the page's rows start at the result.
    int place(int width);
    void select(int row);
    void setEnabled(bool enabled);

private:
    std::unique_ptr<ui::UIWindowListBox> m_list;
    ui::UIWindowListBoxStringClient* m_rows = nullptr;
};

} // namespace shell::settings
