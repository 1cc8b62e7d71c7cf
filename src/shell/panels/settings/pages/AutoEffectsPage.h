#pragma once

#include "shell/panels/settings/SettingsPage.h"

namespace shell::settings {

// Page 1007: ten buttons, each applying a ready-made combination of effects to the one
// selected object; a button is enabled while the canvas says its effect suits the selection.
class AutoEffectsPage final : public SettingsPage {
public:
    static constexpr int kFirstButton = 2070; // 2070-2079: auto effects 0-9
    static constexpr int kCount = 10;

    void refresh(int kind) override;

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    void buttonClicked(int id) override;

private:
    int m_kind = 0;
};

} // namespace shell::settings
