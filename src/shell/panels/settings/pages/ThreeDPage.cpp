/*
 * Builds the 3D settings page from spec tables. It has a note, a view-angle choice, angle and
 * light sliders backed by float fields, two colours, and side texture and side colour options.
 * Controls are editable only for kinds from SimpleText through Shape; the note stays enabled
 * whatever the kind. The side texture box bypasses its spec: onCommand sends its clicks to
 * textureClicked, which turns the texture off or asks for a picture first. Texture orientation and
 * side colour are enabled only while their switch is on in the state.
 */
#include "ThreeDPage.h"

#include "shell/ShellHelpers.h"

#include "editor/EffectGroups.h"
#include "editor/PropertyChanges.h"
#include "editor/Publish.h"

namespace shell::settings {

namespace {

using editor::PanelState;
using Kind = editor::SelectionKind;
namespace property = editor::property;


// Builds a SliderSpec whose value is a float field; the int accessor slot is left null and the
// float accessor goes last.
constexpr SliderSpec slider3D(int id, int caption, int minimum, int maximum, FloatField field,
                              int code)
{
    return {id, caption, minimum, maximum, nullptr, code, field};
}

// Four entries map captions 1769 to 1772 to the angles 45, 90, 135 and 0. The value is read
// through the float accessor, with the int slot null.
constexpr ChoiceSpec kViewAngle{ThreeDPage::ViewAngle,
                                1759,
                                nullptr,
                                property::kViewAngle,
                                4,
                                {{{1769, 45}, {1770, 90}, {1771, 135}, {1772, 0}}},
                                [](PanelState& s) { return at(&s.threeD.viewAngle); },
                                ChoiceSend::Always,
                                3};
constexpr SliderSpec kTurn = slider3D(
    ThreeDPage::Turn, 1760, -180, 180, [](PanelState& s) { return at(&s.threeD.turn); },
    property::kTurn);
constexpr SliderSpec kTilt = slider3D(
    ThreeDPage::Tilt, 1761, -180, 180, [](PanelState& s) { return at(&s.threeD.tilt); },
    property::kTilt);
constexpr SliderSpec kLightIntensity = slider3D(
    ThreeDPage::LightIntensity, 1774, 0, 100,
    [](PanelState& s) { return at(&s.threeD.lightIntensity); }, property::kLightIntensity);
constexpr SliderSpec kShininess = slider3D(
    ThreeDPage::Shininess, 1762, 0, 100, [](PanelState& s) { return at(&s.threeD.shininess); },
    property::kShininess);
constexpr SliderSpec kLightHorizontal = slider3D(
    ThreeDPage::LightHorizontal, 1763, -180, 180,
    [](PanelState& s) { return at(&s.threeD.lightHorizontal); }, property::kLightHorizontal);
// Half the range of the other angle sliders: -90 to 90.
constexpr SliderSpec kLightVertical = slider3D(
    ThreeDPage::LightVertical, 1764, -90, 90,
    [](PanelState& s) { return at(&s.threeD.lightVertical); }, property::kLightVertical);
constexpr ColourSpec kLightColour{ThreeDPage::LightColour, 1773,
                                  [](PanelState& s) { return at(&s.threeD.lightColour); },
                                  property::kLightColour};
constexpr SliderSpec kDepth = slider3D(
    ThreeDPage::Depth, 1766, 0, 100, [](PanelState& s) { return at(&s.threeD.depth); },
    property::kDepth);
// Its clicks are the page's own (a picker first); the entry only ticks it from the flag.
constexpr CheckSpec kSideTexture{ThreeDPage::SideTexture, 1767,
                                 [](PanelState& s) { return at(&s.threeD.sideTextureOn); },
                                 property::kSideTexture};
// Caption 1754 stores 1 in sideTextureTop, and caption 1755 stores 0.
constexpr ChoiceSpec kTextureOrientation{ThreeDPage::TextureOrientation,
                                         1757,
                                         [](PanelState& s) { return at(&s.threeD.sideTextureTop); },
                                         property::kTextureOrientation,
                                         2,
                                         {{{1754, 1}, {1755, 0}}},
                                         nullptr,
                                         ChoiceSend::Always};
constexpr CheckSpec kSideColourOn{ThreeDPage::SideColourOn, 1768,
                                  [](PanelState& s) { return at(&s.threeD.sideColourOn); },
                                  property::kSideColourOn};
constexpr ColourSpec kSideColour{ThreeDPage::SideColour, 0,
                                 [](PanelState& s) { return at(&s.threeD.sideColour); },
                                 property::kSideColour};

// Height of the note row at the top of the page.
constexpr int kNoteHeight = 40;

} // namespace

// The && chain stops at the first failed add, and creation returns -1. On success, refresh applies
// the stored kind.
ui::UIResult ThreeDPage::onCreate(const ui::UIMessage&)
{
    const bool made = addNote(Note, 1758, kNoteHeight) && addChoice(kViewAngle) &&
                      addSlider(kTurn) && addSlider(kTilt) && addSlider(kLightIntensity) &&
                      addSlider(kShininess) && addSlider(kLightHorizontal) &&
                      addSlider(kLightVertical) && addColour(kLightColour) && addSlider(kDepth) &&
                      addCheck(kSideTexture) && addChoice(kTextureOrientation) &&
                      addCheck(kSideColourOn) && addColour(kSideColour) && addResetButton(Reset);
    if (!made)
        return -1;
    refresh(m_kind);
    return 0;
}

ui::UIResult ThreeDPage::onSize(const ui::UIMessage&)
{
    layoutRows();
    return 0;
}

ui::UIResult ThreeDPage::onCommand(const ui::UIMessage& m)
{
    // Side texture clicks never reach the base page's handler; textureClicked decides what is
    // sent.
    if (ui::loWord(m.wParam) == SideTexture) {
        textureClicked();
        return 0;
    }
    return SettingsPage::onCommand(m);
}

// Uses SelectionKind order: SimpleText through Shape, inclusive.
bool ThreeDPage::editable() const
{
    return m_kind >= int(Kind::SimpleText) && m_kind <= int(Kind::Shape);
}

// Order matters. enableAll sets every row by kind, the note is then re-enabled, and updateResets
// narrows the dependent rows afterwards.
void ThreeDPage::refresh(int kind)
{
    m_kind = kind;
    loadControls();
    enableAll(editable());
    enableRow(Note, true);
    updateResets();
    invalidate();
}

// Skipped when detached, because the two switches are read from the state.
void ThreeDPage::enableDependents()
{
    if (!attached())
        return;
    const editor::Panel3DBlock& block = state().threeD;
    enableRow(TextureOrientation, editable() && block.sideTextureOn != 0);
    enableRow(SideColour, editable() && block.sideColourOn != 0);
}

void ThreeDPage::updateResets()
{
    enableDependents();
    enableRow(Reset, editable() && !groupDefault(editor::effect::k3D));
}

// On a non-editable kind the box has already toggled itself, so reloading the controls puts it
// back. When the texture is on, a click turns it off and clears the path. When it is off, the
// picture chooser is asked; a cancel, or a link without a chooser, sends the same off change.
void ThreeDPage::textureClicked()
{
    if (!attached())
        return;
    if (!editable()) {
        loadControls(); // the box ticked itself
        return;
    }
    const auto turnOff = [](PanelState& s) {
        s.threeD.sideTextureOn = 0;
        s.threeD.texturePath.setTextTruncated(QString());
    };
    if (state().threeD.sideTextureOn != 0) {
        oneShot(property::kSideTexture, turnOff);
        return;
    }
    const std::optional<QString> path =
        link().choosePicture ? link().choosePicture() : std::nullopt;
    if (!path) {
        oneShot(property::kSideTexture, turnOff);
        return;
    }
    // A path the field cannot hold exactly would name another file.
    AnsiField<260> field{};
    // A failed set, or text that reads back different from the chosen path, beeps and reloads the
    // controls so the box unticks.
    if (!field.setText(*path) || field.text() != *path) {
        prompts().beep();
        loadControls();
        return;
    }
    const WaitCursor wait;
    // The lambda assigns the checked field into the state, so the path sent is the one that was
    // compared.
    oneShot(property::kSideTexture, [&field](PanelState& s) {
        s.threeD.sideTextureOn = 1;
        s.threeD.texturePath = field;
    });
}

// Reset disables its own button at once rather than checking groupDefault again.
void ThreeDPage::buttonClicked(int id)
{
    if (id != Reset)
        return;
    resetGroup(editor::effect::k3D);
    enableRow(Reset, false);
}

} // namespace shell::settings
