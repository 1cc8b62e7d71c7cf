#pragma once

#include "shell/panels/settings/SettingsPage.h"

namespace shell::settings {

// Page 1006: the extrusion of a text or shape: view angle, turn and tilt, light, depth, and
// the sides' texture and colour.
class ThreeDPage final : public SettingsPage {
public:
    enum Control {
        Note = 2036,
        ViewAngle = 2037,
        Turn = 2038,
        Tilt = 2039,
        LightHorizontal = 2040,
        LightVertical = 2041,
        TextureOrientation = 2043,
        SideTexture = 2044,
        Shininess = 2045,
        SideColourOn = 2046,
        SideColour = 2047,
        Depth = 2048,
        LightColour = 2052,
        LightIntensity = 2053,
        Reset = 1907,
    };

    void refresh(int kind) override;

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void updateResets() override;
    void buttonClicked(int id) override;

private:
    // Ticking asks for a picture; a cancelled picker turns the texture off like clearing does.
    void textureClicked();
    // The orientation follows the texture box, the side colour button its box.
    void enableDependents();
    [[nodiscard]] bool editable() const;

    int m_kind = 0;
};

} // namespace shell::settings
