/*
 * Lays out ten buttons in a column, one per auto-effect type. Button ids run 2070+type and caption
 * strings 1776+type, so type 3 is button 2073 with caption 1779. refresh enables each button from
 * the canvas's per-type answer. A click applies that type through the link.
 */
#include "AutoEffectsPage.h"

#include "editor/Publish.h"
#include "uikit/UITheme.h"

namespace shell::settings {

namespace {

constexpr int kFirstCaption = 1776;
constexpr int kTop = 10;
constexpr int kGap = 10;
constexpr int kInset = 30; // each side: the buttons are 60 pixels narrower than the page

} // namespace

ui::UIResult AutoEffectsPage::onCreate(const ui::UIMessage&)
{
    for (int type = 0; type < kCount; ++type) {
        const int id = kFirstButton + type;
        auto button = std::make_unique<ui::UIWindowButton>(
            id, ui::ButtonText{{}, kFirstCaption + type}, QString(),
            ui::FontSpec{QStringLiteral("Small Fonts"), -9, 400});
        if (!addControl(id, 0, std::move(button)))
            return -1;
    }
    // refresh can run before creation; repeating it with the stored kind makes the new buttons
    // reflect the latest selection.
    refresh(m_kind);
    return 0;
}

ui::UIResult AutoEffectsPage::onSize(const ui::UIMessage&)
{
    // On a page 200 pixels wide the buttons are 140 wide at x = 30. The width is clamped to 0 on
    // pages narrower than 60.
    const int width = std::max(0, clientRect().width() - 2 * kInset);
    const int height = ui::metric::pushButtonHeight;
    for (int type = 0; type < kCount; ++type)
        if (ui::UIWindowButton* control = button(kFirstButton + type))
            control->moveWindow(kInset, kTop + type * (height + kGap), width, height);
    return 0;
}

void AutoEffectsPage::refresh(int kind)
{
    m_kind = kind;
    // Groups may take the shadow and mirror effects; nothing selected and several objects none.
    const bool any = kind != int(editor::SelectionKind::Nothing) &&
                     kind != int(editor::SelectionKind::Several) && attached() &&
                     link().autoEffectAvailable;
    for (int type = 0; type < kCount; ++type)
        enableRow(kFirstButton + type, any && link().autoEffectAvailable(type));
    invalidate();
}

void AutoEffectsPage::buttonClicked(int id)
{
    // Ids outside 2070-2079 give a type outside 0-9 and are ignored.
    const int type = id - kFirstButton;
    if (type < 0 || type >= kCount || !attached() || !link().applyAutoEffect)
        return;
    // The shared change marker is cleared before the effect is applied. The apply call's result is
    // discarded.
    state().control.changeBegins = 0;
    (void)link().applyAutoEffect(type);
}

} // namespace shell::settings
