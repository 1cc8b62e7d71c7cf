/*
 * Builds the object settings page from constexpr spec tables. Each spec ties a control id to a
 * caption id, an optional range, an accessor into the shared PanelState and the property code sent
 * on change. onCreate adds every row once. refresh then shows only the rows that fit the selection
 * kind, plus exactly one of five reset buttons. The text field and the font button bypass the
 * tables: applyText and chooseFont write the state through oneShot, then reset the field or button
 * text that the begin phase reloaded.
 */
#include "ObjectPage.h"

#include "editor/EffectGroups.h"
#include "editor/PropertyChanges.h"
#include "editor/Publish.h"
#include "shell/ShellHelpers.h"
#include "shell/panels/settings/FontRecord.h"

#include "uikit/UIComboBox.h"
#include "uikit/UIFontWindow.h"

#include <QLineEdit>

#include <utility>

namespace shell::settings {

namespace {

using editor::PanelState;
using Kind = editor::SelectionKind;
namespace property = editor::property;

// The fields are control id, caption id, minimum, maximum, state accessor and property code. The
// accessors are captureless lambdas, so the specs can stay constexpr.
constexpr SliderSpec kRotation{
    ObjectPage::Rotation, 1503, 0, 359, [](PanelState& s) { return at(&s.object.rotation); },
    property::kRotation};
// The range starts at 1, so the slider cannot reach an opacity of 0.
constexpr SliderSpec kTransparency{
    ObjectPage::Transparency, 1504, 1, 255, [](PanelState& s) { return at(&s.object.opacity); },
    property::kOpacity};
constexpr CheckSpec kFlipHorizontal{ObjectPage::FlipHorizontal, 1506,
                                    [](PanelState& s) { return at(&s.object.flipHorizontal); },
                                    property::kFlipHorizontal};
constexpr CheckSpec kFlipVertical{ObjectPage::FlipVertical, 1507,
                                  [](PanelState& s) { return at(&s.object.flipVertical); },
                                  property::kFlipVertical};
constexpr SliderSpec kSpacing{
    ObjectPage::Spacing,   1511, 0, 800, [](PanelState& s) { return at(&s.text.charSpacing); },
    property::kCharSpacing};
constexpr SliderSpec kCharRotation{
    ObjectPage::CharRotation, 1512, 0, 359, [](PanelState& s) { return at(&s.text.charRotation); },
    property::kCharRotation};
constexpr SliderSpec kRadius{
    ObjectPage::Radius, 1513, 1, 1200, [](PanelState& s) { return at(&s.text.radius); },
    property::kRadius};
constexpr SliderSpec kConcavity{
    ObjectPage::Concavity, 1514, -90, 200, [](PanelState& s) { return at(&s.text.concavity); },
    property::kConcavity};
// Three entries map captions 1541 to 1543 to the editor's top, bottom and both edge modes; the 3
// is the entry count.
constexpr ChoiceSpec kEdge{
    ObjectPage::EdgeMode,
    1540,
    [](PanelState& s) { return at(&s.text.edgeMode); },
    property::kEdgeMode,
    3,
    {{{1541, editor::kEdgeTop}, {1542, editor::kEdgeBottom}, {1543, editor::kEdgeBoth}}}};
constexpr SliderSpec kFrequency{
    ObjectPage::Frequency, 1516, 0, 200, [](PanelState& s) { return at(&s.text.frequency); },
    property::kFrequency};
constexpr SliderSpec kPhase{
    ObjectPage::Phase, 1517, 0, 359, [](PanelState& s) { return at(&s.text.phase); },
    property::kPhase};
constexpr SliderSpec kAmplitude{
    ObjectPage::Amplitude, 1518, -100, 100, [](PanelState& s) { return at(&s.text.amplitude); },
    property::kAmplitude};
constexpr CheckSpec kVerticalWave{ObjectPage::VerticalWave, 1519,
                                  [](PanelState& s) { return at(&s.text.verticalWave); },
                                  property::kVerticalWave};

// refresh shows only the one reset that resetButtonFor picks for the current kind.
constexpr int kResets[] = {ObjectPage::ResetOther, ObjectPage::ResetText, ObjectPage::ResetCircular,
                           ObjectPage::ResetConcave, ObjectPage::ResetWavy};

// The labels' own identifiers, by the control they name.
constexpr std::pair<int, int> kLabels[] = {
    {ObjectPage::Rotation, 1852}, {ObjectPage::Transparency, 1853},
    {ObjectPage::Font, 1862},     {ObjectPage::TextField, 1863},
    {ObjectPage::Spacing, 1867},  {ObjectPage::CharRotation, 1868},
    {ObjectPage::Radius, 1872},   {ObjectPage::Concavity, 1873},
    {ObjectPage::EdgeMode, 1894}, {ObjectPage::Frequency, 1879},
    {ObjectPage::Phase, 1880},    {ObjectPage::Amplitude, 1881},
};

// The field accepts 255 characters, and applyText sends at most 254 of them.
constexpr int kTextLength = 255;
// Minimum size of the font window; it widens to the button's width when the button is wider.
constexpr int kFontWindowWidth = 500;
constexpr int kFontWindowHeight = 400;

// A pop-up button showing the face name; what its click opens is the page's.
class FontButton final : public ui::UIComboBox {
public:
    explicit FontButton(int controlId) : UIComboBox(controlId, 0) {}

protected:
    // A click sends a notification with both arguments 0 instead of opening a list, so the page
    // decides what follows.
    void clicked() override { notify(0, 0); }
};

// The text kinds form a contiguous run of SelectionKind values from SimpleText to WavyText, and
// every value in that run counts as text.
bool isText(int kind)
{
    return kind >= int(Kind::SimpleText) && kind <= int(Kind::WavyText);
}

} // namespace

// m_text and m_font are raw pointers taken before the controls move into the page. The && chain
// stops at the first failed add, and creation returns -1. Separator ids 1861, 1871 and 1878 are
// reused by refresh to show or hide whole groups.
ui::UIResult ObjectPage::onCreate(const ui::UIMessage&)
{
    auto field = std::make_unique<ui::UIEdit>(TextField, 0, kTextLength);
    m_text = field.get();
    auto font = std::make_unique<FontButton>(Font);
    m_font = font.get();
    bool made = addSlider(kRotation) && addSlider(kTransparency) && addCheck(kFlipHorizontal) &&
                addCheck(kFlipVertical) && addSeparator(1861) &&
                addControl(Font, 1508, std::move(font)) &&
                addControl(TextField, 1509, std::move(field)) &&
                addControl(ApplyText, 0,
                           std::make_unique<ui::UIWindowButton>(
                               ApplyText, ui::ButtonText{{}, 1510}, QString(),
                               ui::FontSpec{QStringLiteral("Small Fonts"), -9, 400})) &&
                addSlider(kSpacing) && addSlider(kCharRotation) && addSeparator(1871) &&
                addSlider(kRadius) && addSlider(kConcavity) && addChoice(kEdge) &&
                addSeparator(1878) && addSlider(kFrequency) && addSlider(kPhase) &&
                addSlider(kAmplitude) && addCheck(kVerticalWave) && addSeparator(1886);
    for (const int id : kResets)
        made = made && addResetButton(id);
    if (!made)
        return -1;
    // Enter in the field applies the text, the same as the apply button.
    QObject::connect(&m_text->field().lineEdit(), &QLineEdit::returnPressed, this,
                     [this] { applyText(); });
    // Each control with a label gets its caption renumbered to the id in kLabels; controls without
    // a label are skipped.
    for (const auto& [control, labelId] : kLabels)
        if (ui::UIWindow* caption = label(control))
            caption->setControlId(labelId);
    refresh(m_kind);
    return 0;
}

ui::UIResult ObjectPage::onSize(const ui::UIMessage&)
{
    layoutRows();
    return 0;
}

// Simple and projective text share ResetText, and every kind not listed, such as Group, Nothing or
// Several, maps to ResetOther.
int ObjectPage::resetButtonFor(int kind) const
{
    switch (Kind(kind)) {
    case Kind::SimpleText:
    case Kind::ProjectiveText:
        return ResetText;
    case Kind::CircularText:
        return ResetCircular;
    case Kind::ConcaveText:
        return ResetConcave;
    case Kind::WavyText:
        return ResetWavy;
    default:
        return ResetOther;
    }
}

// m_kind is stored before loadControls and updateResets read it. Rows are shown or hidden before
// layoutRows, so the layout uses the final set of visible rows.
void ObjectPage::refresh(int kind)
{
    m_kind = kind;
    loadControls();
    // Nothing disables every control; every other kind starts with all controls enabled.
    const bool nothing = kind == int(Kind::Nothing);
    enableAll(!nothing);
    const bool text = isText(kind);
    if (attached()) {
        m_text->setText(state().object.text.text());
        m_font->setText(state().object.font.faceName.text());
    }
    for (const int id :
         {int(Font), int(TextField), int(ApplyText), int(Spacing), int(CharRotation), 1861})
        showRow(id, text);
    // The shared separator shows for circular or concave text. Radius is for circular text only,
    // and concavity and edge mode for concave text only.
    showRow(1871, kind == int(Kind::CircularText) || kind == int(Kind::ConcaveText));
    showRow(Radius, kind == int(Kind::CircularText));
    showRow(Concavity, kind == int(Kind::ConcaveText));
    showRow(EdgeMode, kind == int(Kind::ConcaveText));
    for (const int id : {int(Frequency), int(Phase), int(Amplitude), int(VerticalWave), 1878})
        showRow(id, kind == int(Kind::WavyText));
    const int reset = resetButtonFor(kind);
    for (const int id : kResets)
        showRow(id, id == reset);
    updateResets();
    layoutRows();
    invalidate();
}

// The visible reset is enabled only for a single object (not Group, Nothing or Several) whose
// geometry group is not at its defaults.
void ObjectPage::updateResets()
{
    const int reset = resetButtonFor(m_kind);
    const bool enabled = m_kind != int(Kind::Group) && m_kind != int(Kind::Nothing) &&
                         m_kind != int(Kind::Several) && !groupDefault(editor::effect::kGeometry);
    enableRow(reset, enabled);
}

// An empty field only beeps and sends nothing. Otherwise the text, cut to 254 characters, is
// written into the state under the text property. The field is then refilled from the state when
// attached.
void ObjectPage::applyText()
{
    const QString text = m_text->text().left(kTextLength - 1);
    if (text.isEmpty()) {
        prompts().beep();
        return;
    }
    oneShot(editor::property::kText,
            [&text](PanelState& s) { s.object.text.setTextTruncated(text); });
    // The begin phase's reload put the old text in the field.
    if (attached())
        m_text->setText(state().object.text.text());
}

// The window opens in a screen rectangle just below the button, at least 500 by 400, with the
// current font and the object's text as sample. A chooser set with setFontChooser replaces the
// toolkit window. Cancel changes nothing, and a description that cannot become a LogFont beeps.
void ObjectPage::chooseFont()
{
    if (!attached())
        return;
    const QRect below(m_font->mapToGlobal(QPoint(0, m_font->height())),
                      QSize(std::max(kFontWindowWidth, m_font->width()), kFontWindowHeight));
    const ui::UIFontDescription current = fontDescription(state().object.font);
    const QString sample = state().object.text.text();
    const std::optional<ui::UIFontDescription> chosen =
        m_chooseFont ? m_chooseFont(below, current, sample)
                     : ui::chooseFont(this, below, &current, &sample);
    if (!chosen)
        return;
    const std::optional<LogFont> record = logFont(*chosen);
    if (!record) {
        prompts().beep();
        return;
    }
    {
        // The busy cursor is scoped to the send, so it ends before the button text is updated.
        const WaitCursor wait;
        oneShot(editor::property::kFont, [&record](PanelState& s) { s.object.font = *record; });
    }
    // The begin phase's reload showed the old face.
    m_font->setText(chosen->faceName);
    invalidate();
}

// A reset id counts only when it is the reset for the current kind; any other id is ignored.
void ObjectPage::buttonClicked(int id)
{
    if (id == Font)
        chooseFont();
    else if (id == ApplyText)
        applyText();
    else if (id == resetButtonFor(m_kind))
        resetGroup(editor::effect::kGeometry);
}

} // namespace shell::settings
