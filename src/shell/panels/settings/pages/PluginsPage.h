#pragma once

#include "shell/panels/settings/SettingsPage.h"

#include "uikit/UIWindowListBox.h"

#include <memory>

class PluginHost;

namespace shell::settings {

// Page 1003: the installed plug-ins by name. A click runs the plug-in's dialog on the selected
// object (code 152); the reset takes every plug-in effect off it.
class PluginsPage final : public SettingsPage {
public:
    enum Control { List = 2001, Separator = 2002, Reset = 1907 };

    PluginsPage();
    ~PluginsPage() override;

    // The table the list shows; the list is empty without one.
    void setPlugins(const PluginHost* plugins);
    void refresh(int kind) override;
    [[nodiscard]] ui::UIWindowListBoxStringClient& rows() { return *m_rows; }
    [[nodiscard]] ui::UIWindowListBox& list() { return *m_list; }
    // What a click on row `index` does.
    void choose(int index);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void updateResets() override;
    void buttonClicked(int id) override;

private:
    void fillList();

    const PluginHost* m_plugins = nullptr;
    std::unique_ptr<ui::UIWindowListBox> m_list;
    ui::UIWindowListBoxStringClient* m_rows = nullptr;
    int m_kind = 0;
};

} // namespace shell::settings
