#pragma once

#include "shell/panels/settings/SettingsPage.h"

#include "uikit/UIEdit.h"
#include "uikit/UIFontList.h"

#include <QRect>

#include <functional>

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
        Font = 1864,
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

    // The font window: none when cancelled. Replaceable where no one can answer it.
    using FontChooser = std::function<std::optional<ui::UIFontDescription>(
        const QRect& screenRect, const ui::UIFontDescription& current, const QString& sample)>;
    void setFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    void updateResets() override;
    void buttonClicked(int id) override;

private:
    [[nodiscard]] int resetButtonFor(int kind) const;
    // The apply button's gesture: the field's text becomes the state's; an empty one beeps.
    void applyText();
    // The font button's gesture: the font window below the button, the chosen font sent.
    void chooseFont();

    ui::UIEdit* m_text = nullptr;
    ui::UIWindowButton* m_font = nullptr;
    FontChooser m_chooseFont;
    int m_kind = 0;
};

} // namespace shell::settings
