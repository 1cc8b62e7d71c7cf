#pragma once

#include "shell/panels/settings/SettingsPage.h"

#include "uikit/UIEdit.h"

namespace shell::settings {

// Page 1000: rotation, transparency and flips of any object, and the text and warp values of
// the text kinds, with one reset button per kind.
class ObjectPage final : public SettingsPage {
public:
    enum Control {
        Rotation = 1856,
        Transparency = 1857,
        FlipHorizontal = 1859,
        FlipVertical = 1860,
        TextField = 1865,
        ApplyText = 1866,
        Spacing = 1869,
        CharRotation = 1870,
        Radius = 1875,
        Concavity = 1876,
        EdgeMode = 1890,
        Frequency = 1882,
        Phase = 1883,
        Amplitude = 1884,
        VerticalWave = 1885,
        ResetOther = 1907, // pictures, shapes, groups, canvas, several
        ResetText = 1908,  // simple and projective text
        ResetCircular = 1909,
        ResetConcave = 1910,
        ResetWavy = 1911,
    };

    void refresh(int kind) override;
    [[nodiscard]] ui::UIEdit& textField() { return *m_text; }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    void updateResets() override;
    void buttonClicked(int id) override;

private:
    [[nodiscard]] int resetButtonFor(int kind) const;
    // The apply button's gesture: the field's text becomes the state's; an empty one beeps.
    void applyText();

    ui::UIEdit* m_text = nullptr;
    int m_kind = 0;
};

} // namespace shell::settings
