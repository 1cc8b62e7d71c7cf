/*
 * Builds the effects page with the same pattern as the colour page, in four sections: shadow,
 * blur, outline and filters. Specs bind controls to shared state fields and property codes, and
 * reset buttons send their section's effect group. Unlike the colour page, picking a section here
 * is not written to the shared page selector, so refresh keeps the page's own last section. The
 * outline controls and reset are also disabled for kinds that have no outline.
 */
#include "EffectsPage.h"

#include "editor/EffectGroups.h"
#include "editor/PropertyChanges.h"
#include "editor/Publish.h"
#include "platform/StringTable.h"

#include <array>
#include <vector>

namespace shell::settings {

namespace {

using editor::PanelState;
using Kind = editor::SelectionKind;
namespace effect = editor::effect;

// The shadow colour sends code 136, and its sliders send 137-140.
constexpr ColourSpec kShadowColour{EffectsPage::ShadowColour, 1725,
                                   [](PanelState& s) { return at(&s.shadow.colour); }, 136};
constexpr SliderSpec kShadowOpacity{EffectsPage::ShadowOpacity,
                                    1726,
                                    0,
                                    255,
                                    [](PanelState& s) { return at(&s.shadow.opacity); },
                                    137};
// The shadow offsets run from -100 to 100 on each axis.
constexpr SliderSpec kShadowOffsetX{EffectsPage::ShadowOffsetX,
                                    1727,
                                    -100,
                                    100,
                                    [](PanelState& s) { return at(&s.shadow.offsetX); },
                                    138};
constexpr SliderSpec kShadowOffsetY{EffectsPage::ShadowOffsetY,
                                    1728,
                                    -100,
                                    100,
                                    [](PanelState& s) { return at(&s.shadow.offsetY); },
                                    139};
// The shadow radius runs from 0 to 150.
constexpr SliderSpec kShadowRadius{EffectsPage::ShadowRadius,
                                   1729,
                                   0,
                                   150,
                                   [](PanelState& s) { return at(&s.shadow.radius); },
                                   140};
constexpr SliderSpec kBlur{
    EffectsPage::BlurAmount, 1730, 0, 100, [](PanelState& s) { return at(&s.blur.amount); }, 141};
// The outline width runs from 0 to 16, and its colour and opacity send codes 142 and 143.
constexpr SliderSpec kOutlineWidth{EffectsPage::OutlineWidth,
                                   1731,
                                   0,
                                   16,
                                   [](PanelState& s) { return at(&s.outline.width); },
                                   144};
constexpr ColourSpec kOutlineColour{EffectsPage::OutlineColour, 1732,
                                    [](PanelState& s) { return at(&s.outline.colour); }, 142};
constexpr SliderSpec kOutlineOpacity{EffectsPage::OutlineOpacity,
                                     1733,
                                     0,
                                     255,
                                     [](PanelState& s) { return at(&s.outline.opacity); },
                                     143};
// Six independent checkboxes with consecutive ids from FirstFilter. Each sets its own filter field
// and sends its own code, 145 to 150.
constexpr std::array<CheckSpec, 6> kFilters{{
    {EffectsPage::FirstFilter, 1717, [](PanelState& s) { return at(&s.filters.average); }, 145},
    {EffectsPage::FirstFilter + 1, 1718, [](PanelState& s) { return at(&s.filters.sharpen); }, 146},
    {EffectsPage::FirstFilter + 2, 1719, [](PanelState& s) { return at(&s.filters.emboss); }, 147},
    {EffectsPage::FirstFilter + 3, 1720, [](PanelState& s) { return at(&s.filters.edge); }, 148},
    {EffectsPage::FirstFilter + 4, 1721, [](PanelState& s) { return at(&s.filters.invert); }, 149},
    {EffectsPage::FirstFilter + 5, 1722, [](PanelState& s) { return at(&s.filters.greyscale); },
     150},
}};

struct SectionRow {
    int caption;
    int section;
    int reset;
    int code;
};
// The list order matches the order of the sections as they are built, so row i selects the i-th
// section added in onCreate.
constexpr std::array<SectionRow, 4> kSectionRows{{
    {1713, EffectsPage::Shadow, EffectsPage::ResetShadow, effect::kShadow},
    {1714, EffectsPage::Blur, EffectsPage::ResetBlur, effect::kBlur},
    {1715, EffectsPage::Outline, EffectsPage::ResetOutline, effect::kOutline},
    {1716, EffectsPage::Filters, EffectsPage::ResetFilters, effect::kFilters},
}};

} // namespace

EffectsPage::EffectsPage() = default;

EffectsPage::~EffectsPage() = default;

ui::UIResult EffectsPage::onCreate(const ui::UIMessage&)
{
    std::vector<QString> captions;
    for (const SectionRow& row : kSectionRows)
        captions.push_back(StringTable::instance().text(row.caption));
    // If the section list cannot be created, onCreate returns -1 before any control is added.
    if (!m_sections.create(this, captions))
        return -1;
    beginSection(Shadow);
    bool made = addColour(kShadowColour) && addSlider(kShadowOpacity) &&
                addSlider(kShadowOffsetX) && addSlider(kShadowOffsetY) &&
                addSlider(kShadowRadius) && addResetButton(ResetShadow);
    beginSection(Blur);
    made = made && addSlider(kBlur) && addResetButton(ResetBlur);
    beginSection(Outline);
    made = made && addSlider(kOutlineWidth) && addColour(kOutlineColour) &&
           addSlider(kOutlineOpacity) && addResetButton(ResetOutline);
    beginSection(Filters);
    // Once made is false, the && stops every later filter from being added.
    for (const CheckSpec& filter : kFilters)
        made = made && addCheck(filter);
    made = made && addResetButton(ResetFilters);
    // The grouping is closed before made is checked, so it is closed on failure as well.
    beginSection(0);
    if (!made)
        return -1;
    // Repeating refresh with the stored kind loads values into the new controls.
    refresh(m_kind);
    return 0;
}

ui::UIResult EffectsPage::onSize(const ui::UIMessage&)
{
    // The control rows start at the position the section list returns after being placed at the
    // top.
    setLayoutTop(m_sections.place(clientRect().width()));
    layoutRows();
    return 0;
}

ui::UIResult EffectsPage::onCommand(const ui::UIMessage& m)
{
    if (ui::loWord(m.wParam) == SectionList::kId) {
        const int row = std::int32_t(m.lParam);
        // Rows outside 0-3 are ignored, but the message is still reported as handled.
        if (row >= 0 && row < int(kSectionRows.size()))
            chooseSection(kSectionRows[size_t(row)].section);
        return 0;
    }
    return SettingsPage::onCommand(m);
}

void EffectsPage::chooseSection(int section)
{
    m_section = section;
    // A section with no row selects nothing in the list, but it is still shown.
    for (size_t i = 0; i < kSectionRows.size(); ++i)
        if (kSectionRows[i].section == section)
            m_sections.select(int(i));
    showSection(section);
}

void EffectsPage::refresh(int kind)
{
    m_kind = kind;
    loadControls();
    const bool nothing = kind == int(Kind::Nothing);
    enableAll(!nothing);
    m_sections.setEnabled(!nothing);
    // Pictures, groups and several objects have no outline of their own.
    if (kind == int(Kind::Picture) || kind == int(Kind::Group) || kind == int(Kind::Several))
        for (const int id : {int(OutlineWidth), int(OutlineColour), int(OutlineOpacity)})
            enableRow(id, false);
    // Re-showing the stored section keeps the user's choice across reloads.
    chooseSection(m_section);
    updateResets();
    invalidate();
}

void EffectsPage::updateResets()
{
    // Resets are allowed only for kinds numbered up to Shape, and a reset button stays disabled
    // while its group is at its default.
    const bool mayReset = m_kind <= int(Kind::Shape);
    for (const SectionRow& row : kSectionRows) {
        // For a picture, the outline reset stays off whatever the state of its group.
        const bool outlineOfPicture = row.code == effect::kOutline && m_kind == int(Kind::Picture);
        enableRow(row.reset, mayReset && !outlineOfPicture && !groupDefault(row.code));
    }
}

void EffectsPage::buttonClicked(int id)
{
    // Each reset id belongs to exactly one row, so a click resets at most one group.
    for (const SectionRow& row : kSectionRows)
        if (row.reset == id)
            resetGroup(row.code);
}

} // namespace shell::settings
