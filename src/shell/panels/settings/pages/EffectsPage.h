/*
 * Declares the effects settings page, where a section list picks one of four effect groups
 * (shadow, blur, outline, filters) and the page shows that group's controls under the ids below,
 * each group with its own reset button. The page keeps the last kind given to refresh and the
 * chosen section, which starts at Shadow.
 */
#pragma once

#include "shell/panels/settings/SectionList.h"
#include "shell/panels/settings/SettingsPage.h"

#include <memory>

namespace shell::settings {

// Page 1002: a list of four sections (shadow, blur, outline, filters) and the controls of the
// chosen one.
class EffectsPage final : public SettingsPage {
public:
    enum Section { Shadow = 1, Blur = 2, Outline = 3, Filters = 4 };
    enum Control {
        ShadowColour = 2005,
        ShadowOpacity = 2006,
        ShadowOffsetX = 2007,
        ShadowOffsetY = 2008,
        ShadowRadius = 2009,
        BlurAmount = 2010,
        OutlineWidth = 2011,
        OutlineColour = 2012,
        OutlineOpacity = 2013,
        // The filter controls run on from here, FirstFilter + n for n from 0 to 5.
        FirstFilter = 2014, // 2014-2019: average, sharpen, emboss, edge, invert, greyscale
        ResetShadow = 1907,
        ResetBlur = 1908,
        ResetOutline = 1909,
        ResetFilters = 1910,
    };

    EffectsPage();
    ~EffectsPage() override;

    void refresh(int kind) override;
    [[nodiscard]] int section() const { return m_section; }
    void chooseSection(int section);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void updateResets() override;
    void buttonClicked(int id) override;

private:
    SectionList m_sections;
    int m_kind = 0;
    // Stays on Shadow until chooseSection picks another section.
    int m_section = Shadow;
};

} // namespace shell::settings
