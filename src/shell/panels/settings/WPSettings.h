#pragma once

#include "SettingsPage.h"

#include "shell/panels/PanelWindow.h"
#include "shell/panels/settings/pages/AutoEffectsPage.h"
#include "shell/panels/settings/pages/ColourPage.h"
#include "shell/panels/settings/pages/EffectsPage.h"
#include "shell/panels/settings/pages/LayersPage.h"
#include "shell/panels/settings/pages/ObjectPage.h"
#include "shell/panels/settings/pages/PluginsPage.h"
#include "shell/panels/settings/pages/ThreeDPage.h"

#include <array>
#include <functional>
#include <memory>

namespace editor {
class CanvasOperations;
class CanvasView;
struct SharedBuffers;
} // namespace editor

namespace shell {

class CanvasClient;

// The logo editor's settings panel: a side bar of seven pages through which the user edits the
// selection. The panel writes edits into the shared panel state and sends their property codes;
// the canvas answers by publishing the selection, which reloads every page.
class WPSettings final : public PanelWindow {
public:
    static constexpr int kSideBar = 1;
    enum Page {
        Object = 1000,
        Colour = 1001,
        Effects = 1002,
        ThreeD = 1006,
        AutoEffects = 1007,
        Plugins = 1003,
        Layers = 1004,
    };
    // The selection messages' operations.
    static constexpr int kRefresh = 15;
    static constexpr int kRefreshAndOpen = 16;

    WPSettings();
    ~WPSettings() override;

    // Edits reach the canvas once it is attached; the entries may be null in tests that only
    // look at the panel.
    void attach(editor::SharedBuffers& shared, editor::CanvasView& canvas,
                editor::CanvasOperations* operations);
    // The plug-ins page lists this table.
    void setPlugins(const PluginHost& plugins) { m_plugins.setPlugins(&plugins); }
    // Told when a colour button's pop-up opens (true) and closes.
    void setColourPopupHook(std::function<void(bool open)> hook)
    {
        m_link.colourPopup = std::move(hook);
    }
    // The canvas's selection message: 15 refreshes every page, 16 also opens the object page.
    // Kinds outside 0-9 are ignored.
    void selectionChanged(int operation, int kind);

    [[nodiscard]] int kind() const { return m_kind; }
    [[nodiscard]] ui::UIWindowSideBar& sideBar() { return *m_sideBar; }
    [[nodiscard]] settings::ObjectPage& objectPage() { return m_object; }
    [[nodiscard]] settings::ColourPage& colourPage() { return m_colour; }
    [[nodiscard]] settings::EffectsPage& effectsPage() { return m_effects; }
    [[nodiscard]] settings::PluginsPage& pluginsPage() { return m_plugins; }
    [[nodiscard]] settings::ThreeDPage& threeDPage() { return m_threeD; }
    [[nodiscard]] settings::AutoEffectsPage& autoEffectsPage() { return m_autoEffects; }
    [[nodiscard]] settings::LayersPage& layersPage() { return m_layers; }
    // The object page's caption while it is the one shown: by the selection kind.
    [[nodiscard]] static int objectCaption(int kind);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;

private:
    // The object page names the selection kind while it is the page shown.
    void updateCaptions(bool shown);
    // The pages the panel refreshes, in side-bar order.
    [[nodiscard]] std::array<settings::SettingsPage*, 7> pages();

    settings::SettingsLink m_link;
    std::unique_ptr<CanvasClient> m_client;
    int m_kind = 0;
    // The side bar is declared first: its pages go before it, as it requires.
    std::unique_ptr<ui::UIWindowSideBar> m_sideBar;
    settings::ObjectPage m_object;
    settings::ColourPage m_colour;
    settings::EffectsPage m_effects;
    settings::ThreeDPage m_threeD;
    settings::AutoEffectsPage m_autoEffects;
    settings::PluginsPage m_plugins;
    settings::LayersPage m_layers;
};

} // namespace shell
