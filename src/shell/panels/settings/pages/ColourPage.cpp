/*
 * Builds the colour page. Constant spec tables bind each control to a field of the shared panel
 * state and to the property code sent when that control changes. onCreate puts the controls into
 * four sections chosen from a list. refresh reloads the values, restores the section from the
 * shared page selector, enables controls by selection kind and updates the reset buttons. A reset
 * button sends its section's effect group; Browse runs the picture picker and sends the chosen
 * path as one change.
 */
#include "ColourPage.h"

#include "editor/EffectGroups.h"
#include "editor/PropertyChanges.h"
#include "editor/Publish.h"
#include "platform/StringTable.h"
#include "shell/ShellHelpers.h"

#include <array>
#include <vector>

namespace shell::settings {

namespace {

using editor::PanelState;
using Kind = editor::SelectionKind;
namespace property = editor::property;
namespace effect = editor::effect;

// Adjustments.
constexpr SliderSpec kContrast{
    ColourPage::Contrast, 1520, -100, 100, [](PanelState& s) { return at(&s.adjust.contrast); },
    property::kContrast};
// Each slider spec gives the control id, caption string, range, state field and property code:
// brightness runs from -100 to 100, and hue (below) from -180 to 180.
constexpr SliderSpec kBrightness{
    ColourPage::Brightness, 1521, -100, 100, [](PanelState& s) { return at(&s.adjust.brightness); },
    property::kBrightness};
constexpr SliderSpec kSaturation{
    ColourPage::Saturation, 1522, -100, 100, [](PanelState& s) { return at(&s.adjust.saturation); },
    property::kSaturation};
constexpr SliderSpec kHue{
    ColourPage::Hue, 1523, -180, 180, [](PanelState& s) { return at(&s.adjust.hue); },
    property::kHue};
// The three tint channels each run from 0 to 255.
constexpr SliderSpec kTintRed{
    ColourPage::TintRed, 1526, 0, 255, [](PanelState& s) { return at(&s.adjust.tintRed); },
    property::kTintRed};
constexpr SliderSpec kTintGreen{
    ColourPage::TintGreen, 1527, 0, 255, [](PanelState& s) { return at(&s.adjust.tintGreen); },
    property::kTintGreen};
constexpr SliderSpec kTintBlue{
    ColourPage::TintBlue, 1528, 0, 255, [](PanelState& s) { return at(&s.adjust.tintBlue); },
    property::kTintBlue};

// A new gradient or solid colour starts from the colour itself: colourise, hue 0.
void gradientChosen(PanelState& s)
{
    // Both handlers also write the shared adjustment hue, so choosing a colour moves the
    // adjustments section's hue slider to 0 on the next reload.
    s.gradient.mode = editor::kModeColourise;
    s.adjust.hue = 0;
}
void solidChosen(PanelState& s)
{
    s.solid.mode = editor::kModeColourise;
    s.adjust.hue = 0;
}

// Gradient.
constexpr ColourSpec kStart{ColourPage::GradientStart, 1529,
                            [](PanelState& s) { return at(&s.gradient.colour1); }, 123,
                            gradientChosen};
// The gradient's alpha, angle, cycles and flags send the numeric codes 124-131 directly.
constexpr SliderSpec kStartAlpha{ColourPage::StartAlpha,
                                 1530,
                                 0,
                                 255,
                                 [](PanelState& s) { return at(&s.gradient.alpha1); },
                                 124};
constexpr ColourSpec kEnd{ColourPage::GradientEnd, 1531,
                          [](PanelState& s) { return at(&s.gradient.colour2); }, 125,
                          gradientChosen};
constexpr SliderSpec kEndAlpha{
    ColourPage::EndAlpha, 1532, 0, 255, [](PanelState& s) { return at(&s.gradient.alpha2); }, 126};
constexpr SliderSpec kAngle{
    ColourPage::Angle, 1533, 0, 359, [](PanelState& s) { return at(&s.gradient.angle); }, 127};
// Cycles start at 1, not 0.
constexpr SliderSpec kCycles{
    ColourPage::Cycles, 1534, 1, 400, [](PanelState& s) { return at(&s.gradient.cycles); }, 128};
// Radial and Linear edit the same field with the same code 130, one writing 1 and the other 0, so
// they behave as a pair of exclusive options.
constexpr CheckSpec kRadial{ColourPage::Radial, 1535,
                            [](PanelState& s) { return at(&s.gradient.radial); }, 130, 1};
constexpr CheckSpec kLinear{ColourPage::Linear, 1536,
                            [](PanelState& s) { return at(&s.gradient.radial); }, 130, 0};
constexpr CheckSpec kGamma{ColourPage::GammaCorrection, 1537,
                           [](PanelState& s) { return at(&s.gradient.gammaCorrection); }, 131};

// Solid colour.
constexpr ColourSpec kSolid{ColourPage::SolidColourButton, 1538,
                            [](PanelState& s) { return at(&s.solid.colour); },
                            property::kSolidColour, solidChosen};
constexpr SliderSpec kSolidAlpha{
    ColourPage::SolidAlpha, 1539, 0, 255, [](PanelState& s) { return at(&s.solid.alpha); }, 133};

// Picture fill: its three sliders edit the adjustment block's fields.
constexpr CheckSpec kTile{ColourPage::Tile, 1712,
                          [](PanelState& s) { return at(&s.pictureFill.tile); },
                          property::kPictureTile};
// These picture-fill sliders share their fields and codes with the adjustment sliders, so moving
// one changes the other after the next reload.
constexpr SliderSpec kFillSaturation{ColourPage::FillSaturation,
                                     1549,
                                     -100,
                                     100,
                                     [](PanelState& s) { return at(&s.adjust.saturation); },
                                     property::kSaturation};
constexpr SliderSpec kFillBrightness{ColourPage::FillBrightness,
                                     1550,
                                     -100,
                                     100,
                                     [](PanelState& s) { return at(&s.adjust.brightness); },
                                     property::kBrightness};
constexpr SliderSpec kFillContrast{
    ColourPage::FillContrast, 1551, -100, 100, [](PanelState& s) { return at(&s.adjust.contrast); },
    property::kContrast};

// The colourise / adjust pop-ups of the gradient, solid and picture sections: one-shot, so a
// choice is sent even when it is the current mode.
constexpr ChoiceSpec modeChoice(int id, Field field, int code)
{
    // Each item pairs a caption string with the mode value it sends. The count is 2.
    return {.id = id,
            .caption = 1544,
            .field = field,
            .code = code,
            .count = 2,
            .items = {{{1545, editor::kModeColourise}, {1546, editor::kModeAdjust}, {0, 0}}},
            .send = ChoiceSend::Always};
}
// The three section pop-ups differ only in id, state field and property code.
constexpr ChoiceSpec kGradientMode = modeChoice(
    ColourPage::GradientMode, [](PanelState& s) { return at(&s.gradient.mode); },
    property::kGradientMode);
constexpr ChoiceSpec kSolidMode = modeChoice(
    ColourPage::SolidMode, [](PanelState& s) { return at(&s.solid.mode); }, property::kSolidMode);
constexpr ChoiceSpec kPictureMode = modeChoice(
    ColourPage::PictureMode, [](PanelState& s) { return at(&s.pictureFill.mode); },
    property::kPictureMode);

// The list's rows and their sections, with each section's reset button and code.
struct SectionRow {
    int caption;
    int section;
    int reset;
    int code;
};
// Rows are in list order, which differs from section numbering. For example, a click on row 2
// selects Gradient (1), and row 0 is Adjustments (4).
constexpr std::array<SectionRow, 4> kSectionRows{{
    {1706, ColourPage::Adjustments, ColourPage::ResetAdjustments, effect::kColour},
    {1708, ColourPage::SolidColour, ColourPage::ResetSolid, effect::kSolidColour},
    {1707, ColourPage::Gradient, ColourPage::ResetGradient, effect::kGradient},
    {1709, ColourPage::PictureFill, ColourPage::ResetFill, effect::kFill},
}};

} // namespace

ColourPage::ColourPage() = default;

ColourPage::~ColourPage() = default;

ui::UIResult ColourPage::onCreate(const ui::UIMessage&)
{
    // Captions are collected in row order, so list row i matches kSectionRows[i].
    std::vector<QString> captions;
    for (const SectionRow& row : kSectionRows)
        captions.push_back(StringTable::instance().text(row.caption));
    if (!m_sections.create(this, captions))
        return -1;
    // Controls are added section by section. Each && chain stops at the first failed add and
    // leaves made false, which skips every later add.
    beginSection(Adjustments);
    bool made = addSlider(kContrast) && addSlider(kBrightness) && addSlider(kSaturation) &&
                addSlider(kHue) && addSlider(kTintRed) && addSlider(kTintGreen) &&
                addSlider(kTintBlue) && addResetButton(ResetAdjustments);
    beginSection(Gradient);
    made = made && addColour(kStart) && addSlider(kStartAlpha) && addColour(kEnd) &&
           addSlider(kEndAlpha) && addSlider(kAngle) && addSlider(kCycles) && addCheck(kRadial) &&
           addCheck(kLinear) && addCheck(kGamma) && addChoice(kGradientMode) &&
           addResetButton(ResetGradient);
    beginSection(SolidColour);
    made = made && addColour(kSolid) && addSlider(kSolidAlpha) && addChoice(kSolidMode) &&
           addResetButton(ResetSolid);
    beginSection(PictureFill);
    // Browse is a plain push button: caption string 1710 labels its row and 1711 is the button's
    // own text.
    made = made &&
           addControl(Browse, 1710,
                      std::make_unique<ui::UIWindowButton>(
                          Browse, ui::ButtonText{{}, 1711}, QString(),
                          ui::FontSpec{QStringLiteral("Small Fonts"), -9, 400})) &&
           addCheck(kTile) && addSlider(kFillSaturation) && addSlider(kFillBrightness) &&
           addSlider(kFillContrast) && addChoice(kPictureMode) && addResetButton(ResetFill);
    // The section grouping is closed before made is checked, so it is closed on failure as well.
    beginSection(0);
    if (!made)
        return -1;
    // refresh may already have run before creation; repeating it with the stored kind loads the
    // new controls.
    refresh(m_kind);
    return 0;
}

ui::UIResult ColourPage::onSize(const ui::UIMessage&)
{
    // The section list is placed at the top, and the control rows are laid out from the position
    // it returns.
    setLayoutTop(m_sections.place(clientRect().width()));
    layoutRows();
    return 0;
}

ui::UIResult ColourPage::onCommand(const ui::UIMessage& m)
{
    if (ui::loWord(m.wParam) == SectionList::kId) {
        // lParam carries the list row that was picked; rows outside 0-3 are swallowed without
        // effect.
        const int row = std::int32_t(m.lParam);
        if (row >= 0 && row < int(kSectionRows.size())) {
            const int section = kSectionRows[size_t(row)].section;
            // The section the user picks stays through the reloads that follow an edit, until
            // the canvas asks for another (a new object, a reset).
            if (attached())
                state().control.pageSelector = section;
            chooseSection(section);
        }
        return 0;
    }
    return SettingsPage::onCommand(m);
}

void ColourPage::chooseSection(int section)
{
    m_section = section;
    // The list row that matches the section is selected. A section with no row selects nothing,
    // but it is still shown.
    for (size_t i = 0; i < kSectionRows.size(); ++i)
        if (kSectionRows[i].section == section)
            m_sections.select(int(i));
    showSection(section);
}

void ColourPage::refresh(int kind)
{
    m_kind = kind;
    loadControls();
    if (attached()) {
        const std::int32_t selector = state().control.pageSelector;
        // Only selector values 1-4 are taken. Any other value, such as 0, keeps the section last
        // chosen on this page.
        if (selector >= Gradient && selector <= Adjustments)
            m_section = selector;
    }
    // With nothing selected, every control and the section list are disabled, though the chosen
    // section is still shown.
    enableAll(kind != int(Kind::Nothing));
    m_sections.setEnabled(kind != int(Kind::Nothing));
    chooseSection(m_section);
    updateResets();
    invalidate();
}

void ColourPage::updateResets()
{
    // Resets are allowed only for kinds numbered up to Shape. Within that range, a reset button
    // stays disabled while its group is at its default.
    const bool mayReset = m_kind <= int(Kind::Shape);
    for (const SectionRow& row : kSectionRows)
        enableRow(row.reset, mayReset && !groupDefault(row.code));
}

void ColourPage::browsePicture()
{
    if (!attached() || !link().choosePicture)
        return;
    // An empty result means the picker was cancelled, and nothing is sent.
    const std::optional<QString> path = link().choosePicture();
    if (!path)
        return;
    // A path the field cannot hold exactly would name another file.
    AnsiField<260> field{};
    // A path the field rejects, or one that reads back differently, only beeps; no change is sent.
    if (!field.setText(*path) || field.text() != *path) {
        prompts().beep();
        return;
    }
    // The wait cursor lasts until the function returns, so it covers the whole change being sent.
    const WaitCursor wait;
    // The path is written into the shared state and sent once, under the picture-fill code.
    oneShot(property::kPictureFill, [&field](PanelState& s) { s.pictureFill.path = field; });
}

void ColourPage::buttonClicked(int id)
{
    if (id == Browse) {
        browsePicture();
        return;
    }
    // Each reset id appears in exactly one row, so a click resets at most one group; ids that
    // match no row do nothing.
    for (const SectionRow& row : kSectionRows)
        if (row.reset == id)
            resetGroup(row.code);
}

} // namespace shell::settings
