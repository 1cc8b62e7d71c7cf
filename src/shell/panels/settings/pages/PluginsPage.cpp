/*
 * Builds the plug-ins page, with a string list filled from the PluginHost table passed to
 * setPlugins, a separator and one reset button. A row click reaches choose through onCommand.
 * choose writes the plug-in name into the panel state and sends the plug-in property with
 * changeBegins cleared. The list and the reset are enabled only for the kinds takesPlugins
 * accepts.
 */
#include "PluginsPage.h"

#include "editor/EffectGroups.h"
#include "editor/PropertyChanges.h"
#include "editor/Publish.h"
#include "render/PluginHost.h"

namespace shell::settings {

namespace {

using Kind = editor::SelectionKind;

// Groups, the canvas and several objects take no plug-in.
bool takesPlugins(int kind)
{
    // Uses SelectionKind order: from Picture up to, but not including, Group.
    return kind >= int(Kind::Picture) && kind < int(Kind::Group);
}

} // namespace

PluginsPage::PluginsPage()
{
    auto rows = std::make_unique<ui::UIWindowListBoxStringClient>();
    m_rows = rows.get();
    m_list = std::make_unique<ui::UIWindowListBox>(List, std::move(rows));
}

PluginsPage::~PluginsPage() = default;

// A null table empties the list. The page keeps only the pointer, so the table must outlive it.
void PluginsPage::setPlugins(const PluginHost* plugins)
{
    m_plugins = plugins;
    fillList();
}

void PluginsPage::fillList()
{
    // Rebuilt from scratch in host order, so row index equals plug-in index for choose.
    m_rows->clear();
    if (m_plugins)
        for (int i = 0; i < m_plugins->count(); ++i)
            m_rows->addString(m_plugins->displayName(i));
    if (m_list->exists())
        m_list->refreshRows();
}

ui::UIResult PluginsPage::onCreate(const ui::UIMessage&)
{
    // Creation fails if the list, the separator or the reset cannot be made.
    if (!m_list->create(this, QString()) || !addSeparator(Separator) || !addResetButton(Reset))
        return -1;
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPixelSize(11);
    bold.setBold(true);
    m_rows->setRowFont(bold);
    fillList();
    refresh(m_kind);
    return 0;
}

ui::UIResult PluginsPage::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect();
    const int width = area.width();
    const int height = area.height();
    // The list sits 5 px from the sides and 10 px from the top and leaves 75 px below it. The
    // separator is 55 px up, and the 70 px reset is centred 13 px above the bottom.
    m_list->moveWindow(5, 10, std::max(0, width - 10), std::max(0, height - 85));
    row(Separator)->window->moveWindow(5, height - 55, std::max(0, width - 10), 3);
    constexpr int kButtonHeight = kRowHeight + 2;
    row(Reset)->window->moveWindow((width - 70) / 2, height - 13 - kButtonHeight, 70,
                                   kButtonHeight);
    return 0;
}

ui::UIResult PluginsPage::onCommand(const ui::UIMessage& m)
{
    if (ui::loWord(m.wParam) == List) {
        // lParam carries the clicked row index.
        choose(std::int32_t(m.lParam));
        return 0;
    }
    return SettingsPage::onCommand(m);
}

void PluginsPage::choose(int index)
{
    // The list is a row of commands, not a choice that stays.
    m_rows->setSelected(-1);
    // Nothing happens for an out-of-range index, with no table, on a detached page, or for a kind
    // that takes no plug-in.
    if (!m_plugins || index < 0 || index >= m_plugins->count() || !attached() ||
        !takesPlugins(m_kind))
        return;
    editor::PanelState& panel = state();
    // If the state's name field refuses the name, nothing is sent.
    if (!panel.pluginName.setText(m_plugins->at(index).name))
        return;
    // The host records its own undo step: no begin phase.
    panel.control.changeBegins = 0;
    (void)sendProperty(editor::property::kPlugin);
}

void PluginsPage::refresh(int kind)
{
    m_kind = kind;
    if (takesPlugins(kind))
        m_list->enableWindow();
    else
        m_list->disableWindow();
    updateResets();
    invalidate();
}

void PluginsPage::updateResets()
{
    enableRow(Reset, takesPlugins(m_kind) && !groupDefault(editor::effect::kPlugins));
}

void PluginsPage::buttonClicked(int id)
{
    if (id != Reset)
        return;
    resetGroup(editor::effect::kPlugins);
    // Refreshing re-runs updateResets, so the reset button's enabled state follows the group's new
    // values.
    refresh(m_kind);
}

} // namespace shell::settings
