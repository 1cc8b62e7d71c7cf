/*
 * Makes and positions the bold section list at the top of a settings page. The constructor builds
 * the list box around a string client, create makes its window on the page and fills one row per
 * caption, and place gives the page the height its own rows start below.
 */
#include "SectionList.h"

#include <QFont>

#include <algorithm>

namespace shell::settings {

namespace {

constexpr int kRowHeight = 18;
constexpr int kMargin = 4;

} // namespace

SectionList::SectionList()
{
    auto rows = std::make_unique<ui::UIWindowListBoxStringClient>();
    // The raw pointer is taken before the client is moved into the list box, which then owns it,
    // so m_rows stays valid for as long as m_list lives.
    m_rows = rows.get();
    m_list = std::make_unique<ui::UIWindowListBox>(kId, std::move(rows));
}

bool SectionList::create(ui::UIWindow* page, const std::vector<QString>& captions)
{
    // When the window cannot be made, no font is set and no rows are added.
    if (!m_list->create(page, QString()))
        return false;
    QFont bold(QStringLiteral("Small Fonts"));
    bold.setPixelSize(9);
    bold.setBold(true);
    m_rows->setRowFont(bold);
    m_rows->setRowHeight(kRowHeight);
    for (const QString& caption : captions)
        m_rows->addString(caption);
    return true;
}

int SectionList::place(int width)
{
    // Room for four rows and a 4-pixel border: 4 × 18 + 4 = 76. A page 200 wide gets a list at (4,
    // 4) sized 192 × 76, and the result is 4 + 76 + 6 = 86.
    const int height = 4 * kRowHeight + 4;
    m_list->moveWindow(kMargin, kMargin, std::max(0, width - 2 * kMargin), height);
    return kMargin + height + 6;
}

void SectionList::select(int row)
{
    if (m_rows->selected() != row)
        m_rows->setSelected(row);
}

void SectionList::setEnabled(bool enabled)
{
    if (enabled)
        m_list->enableWindow();
    else
        m_list->disableWindow();
}

} // namespace shell::settings
