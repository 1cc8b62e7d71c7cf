/*
 * Builds a settings page as a list of rows, each a control with an optional label and, for bound
 * controls, a pointer to the spec naming its panel-state field and property code. The add
 * functions create the windows and tag each row with the section being built, then showSection,
 * showRow and layoutRows decide which rows show and where, adding a scroll bar when they overflow.
 * loadControls copies the panel state into the controls, and onCommand routes notifications back
 * through sliderGesture or oneShot to the link's propertyChanged. Rows keep the specs by pointer,
 * so the specs must outlive the page.
 */
#include "SettingsPage.h"

#include "platform/StringTable.h"
#include "uikit/UIColorButton.h"
#include "uikit/UIComboBox.h"
#include "uikit/UIPaintDC.h"
#include "uikit/UIStatic.h"
#include "uikit/UITheme.h"
#include "uikit/UIWindowScrollBar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace shell::settings {

namespace {

// A negative height here stands for a pixel size; makeLabel negates it to measure captions at 9
// pixels.
const ui::FontSpec kSmallFont{QStringLiteral("Small Fonts"), -9, 400};
constexpr int kResetCaption = 1034;
constexpr int kMargin = 4;
constexpr int kLabelWidth = 70;
constexpr int kScrollBarWidth = 16;
// onCommand checks this identifier before it looks for a row, so no row may use it.
constexpr int kScrollBarId = 1999;

ui::ColourRef themeColour(ui::ThemeColour which)
{
    return ui::fromQColor(ui::theme().colour(which));
}

// The 3D block holds floats; the controls show and store whole numbers.
int readField(Field field, FloatField real, editor::PanelState& state)
{
    // A float is rounded to the nearest whole number, halves away from zero: 2.5 gives 3 and −2.5
    // gives −3. Without a float field, the integer field is read.
    return real ? int(std::lround(real(state))) : field(state);
}

void storeField(Field field, FloatField real, editor::PanelState& state, int value)
{
    if (real)
        real(state) = float(value);
    else
        field(state) = value;
}

} // namespace

SettingsPage::SettingsPage() = default;

// Sets entry.labelAbove as a side effect, so the entry passed must be the row that will hold this
// label.
std::unique_ptr<ui::UIWindow> SettingsPage::makeLabel(int caption, Row& entry)
{
    // A caption longer than the label column goes on its own line above its control.
    QFont font(kSmallFont.face);
    font.setPixelSize(-kSmallFont.height);
    entry.labelAbove =
        QFontMetrics(font).horizontalAdvance(StringTable::instance().text(caption)) > kLabelWidth;
    return std::make_unique<ui::UIStatic>(
        0, QString(), themeColour(ui::ThemeColour::ButtonText),
        themeColour(ui::ThemeColour::ButtonTextDisable), kSmallFont,
        ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_END_ELLIPSIS, caption);
}
SettingsPage::~SettingsPage() = default;

// Linear search that returns the first row with the id, or null when none has it.
SettingsPage::Row* SettingsPage::row(int id)
{
    for (Row& entry : m_rows)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

ui::UIWindowScaleBarPlus* SettingsPage::slider(int id) const
{
    for (const Row& entry : m_rows)
        if (entry.id == id && entry.slider)
            return static_cast<ui::UIWindowScaleBarPlus*>(entry.window.get());
    return nullptr;
}

ui::UIWindowButton* SettingsPage::button(int id) const
{
    for (const Row& entry : m_rows)
        if (entry.id == id && !entry.slider)
            return dynamic_cast<ui::UIWindowButton*>(entry.window.get());
    return nullptr;
}

ui::UIWindow* SettingsPage::label(int id) const
{
    for (const Row& entry : m_rows)
        if (entry.id == id)
            return entry.label.get();
    return nullptr;
}

bool SettingsPage::addSlider(const SliderSpec& spec)
{
    Row entry;
    entry.id = spec.id;
    entry.slider = &spec;
    entry.label = makeLabel(spec.caption, entry);
    entry.window = std::make_unique<ui::UIWindowScaleBarPlus>(spec.id, spec.minimum, spec.maximum);
    // On failure the entry goes out of scope and takes any window already created with it, so the
    // page keeps no half-made row.
    if (!entry.label->create(this, QString()) || !entry.window->create(this, QString()))
        return false;
    // Section 0, the value before any beginSection, marks a row that showSection never hides or
    // shows.
    entry.section = m_building;
    m_rows.push_back(std::move(entry));
    return true;
}

bool SettingsPage::addCheck(const CheckSpec& spec)
{
    Row entry;
    entry.id = spec.id;
    // A check box carries its caption itself, so it gets no separate label.
    entry.check = &spec;
    entry.window = std::make_unique<ui::UIWindowCheckBox>(
        spec.id, ui::ButtonText{{}, spec.caption}, themeColour(ui::ThemeColour::ButtonText),
        themeColour(ui::ThemeColour::ButtonTextDisable), kSmallFont);
    if (!entry.window->create(this, QString()))
        return false;
    entry.section = m_building;
    m_rows.push_back(std::move(entry));
    return true;
}

bool SettingsPage::addResetButton(int id)
{
    Row entry;
    entry.id = id;
    entry.window = std::make_unique<ui::UIWindowButton>(id, ui::ButtonText{{}, kResetCaption},
                                                        QString(), kSmallFont);
    if (!entry.window->create(this, QString()))
        return false;
    entry.section = m_building;
    m_rows.push_back(std::move(entry));
    return true;
}

bool SettingsPage::addSeparator(int id)
{
    Row entry;
    entry.id = id;
    entry.window = std::make_unique<ui::UIStatic>(id, themeColour(ui::ThemeColour::DrawParentLine),
                                                  themeColour(ui::ThemeColour::DrawParentBack));
    if (!entry.window->create(this, QString()))
        return false;
    entry.section = m_building;
    m_rows.push_back(std::move(entry));
    return true;
}

bool SettingsPage::addColour(const ColourSpec& spec)
{
    Row entry;
    entry.id = spec.id;
    entry.colour = &spec;
    entry.label = makeLabel(spec.caption, entry);
    entry.window = std::make_unique<ui::UIColorButton>(spec.id);
    if (!entry.label->create(this, QString()) || !entry.window->create(this, QString()))
        return false;
    entry.section = m_building;
    m_rows.push_back(std::move(entry));
    return true;
}

bool SettingsPage::addControl(int id, int caption, std::unique_ptr<ui::UIWindow> window)
{
    Row entry;
    entry.id = id;
    if (caption != 0)
        entry.label = makeLabel(caption, entry);
    entry.window = std::move(window);
    // Only a non-zero caption made a label, so a missing label is not a failure.
    if ((entry.label && !entry.label->create(this, QString())) ||
        !entry.window->create(this, QString()))
        return false;
    entry.section = m_building;
    m_rows.push_back(std::move(entry));
    return true;
}

bool SettingsPage::addNote(int id, int caption, int height)
{
    auto note =
        std::make_unique<ui::UIStatic>(id, QString(), themeColour(ui::ThemeColour::ButtonText),
                                       themeColour(ui::ThemeColour::ButtonTextDisable), kSmallFont,
                                       ui::DT_LEFT | ui::DT_TOP | ui::DT_WORDBREAK, caption);
    // Caption 0 keeps addControl from making a label, since the note shows the caption itself.
    if (!addControl(id, 0, std::move(note)))
        return false;
    // A non-zero noteHeight is what makes layoutRows place this row as a note.
    m_rows.back().noteHeight = height;
    return true;
}

bool SettingsPage::addChoice(const ChoiceSpec& spec)
{
    // The drop-down height allows 18 pixels per item plus 4, so four items give 76.
    auto combo = std::make_unique<ui::UIComboBox>(spec.id, spec.count * 18 + 4);
    // Moving the unique_ptr keeps the object's address, so this reference still reaches the box
    // after the row owns it.
    ui::UIComboBox& box = *combo;
    if (!addControl(spec.id, spec.caption, std::move(combo)))
        return false;
    // Strings go in the spec's order, so list index i stands for items[i].
    for (int i = 0; i < spec.count; ++i)
        box.items().addString(StringTable::instance().text(spec.items[size_t(i)].first));
    // Set afterwards because addControl knows nothing of specs; the row is the last one pushed.
    m_rows.back().choice = &spec;
    return true;
}

void SettingsPage::showSection(int section)
{
    // Rows of section 0 keep whatever shown state they had.
    for (const Row& entry : m_rows)
        if (entry.section != 0)
            showRow(entry.id, entry.section == section);
    layoutRows();
}

void SettingsPage::loadControls()
{
    // Without a link or a state there is nothing to read, and the controls stay as they are.
    if (!attached())
        return;
    for (Row& entry : m_rows) {
        // For the slider being dragged, this test fails, and the later tests look at the check,
        // choice and colour pointers, which are null on a slider row, so that slider is left
        // untouched.
        if (entry.slider && entry.id != m_dragging)
            static_cast<ui::UIWindowScaleBarPlus&>(*entry.window)
                .setValue(readField(entry.slider->field, entry.slider->real, state()));
        else if (entry.check)
            static_cast<ui::UIWindowButton&>(*entry.window)
                .setChecked(entry.check->choice < 0
                                ? entry.check->field(state()) != 0
                                : entry.check->field(state()) == entry.check->choice);
        else if (entry.choice) {
            const ChoiceSpec& choice = *entry.choice;
            const int value = readField(choice.field, choice.real, state());
            // The last matching item wins. With values {0, 10, 20}, a field of 10 selects index 1,
            // and 15 selects the fallback. A fallback of −1 leaves the box showing what it showed.
            int current = choice.fallback;
            for (int i = 0; i < choice.count; ++i)
                if (choice.items[size_t(i)].second == value)
                    current = i;
            if (current >= 0)
                static_cast<ui::UIComboBox&>(*entry.window).setCurrent(current);
        } else if (entry.colour)
            static_cast<ui::UIColorButton&>(*entry.window)
                .setColour(entry.colour->field(state()) & 0x00FFFFFFu);
    }
}

void SettingsPage::enableAll(bool enabled)
{
    for (const Row& entry : m_rows)
        enableRow(entry.id, enabled);
}

void SettingsPage::enableRow(int id, bool enabled)
{
    Row* entry = row(id);
    if (!entry)
        return;
    // Acts on both the control and its label, skipping a label the row does not have.
    for (ui::UIWindow* window : {entry->window.get(), entry->label.get()}) {
        if (!window)
            continue;
        if (enabled)
            window->enableWindow();
        else
            window->disableWindow();
    }
}

void SettingsPage::showRow(int id, bool shown)
{
    Row* entry = row(id);
    if (!entry)
        return;
    // Remembered for layoutRows, which leaves out rows that are not shown.
    entry->shown = shown;
    for (ui::UIWindow* window : {entry->window.get(), entry->label.get()}) {
        if (!window)
            continue;
        if (shown)
            window->showWindow();
        else
            window->hideWindow();
    }
}

void SettingsPage::layoutRows()
{
    // Where each shown row goes in the page's whole height, before scrolling.
    struct Placed {
        ui::UIWindow* window;
        QRect rect;
    };
    std::vector<Placed> placed;
    auto place = [&](ui::UIWindow* window, int x, int y, int w, int h) {
        placed.push_back({window, QRect(x, y, w, h)});
    };
    auto stack = [&](int width) {
        placed.clear();
        // Starts at m_top, 4 by default, or below a fixed top part set through setLayoutTop.
        int y = m_top;
        for (Row& entry : m_rows) {
            if (!entry.shown)
                continue;
            // A note takes the full width and its own height, then a 4-pixel gap.
            if (entry.noteHeight > 0) {
                place(entry.window.get(), kMargin, y, width, entry.noteHeight);
                y += entry.noteHeight + 4;
                continue;
            }
            // A long caption takes 14 pixels above its control, and the control takes 18 (22 for a
            // colour). The row uses 14 + 22 = 36 pixels, or 14 + 26 = 40 for a colour.
            if (entry.label && entry.labelAbove) {
                place(entry.label.get(), kMargin, y, width, kRowHeight - 4);
                y += kRowHeight - 4;
                place(entry.window.get(), kMargin, y, width,
                      entry.colour ? kRowHeight + 4 : kRowHeight);
                y += kRowHeight + (entry.colour ? 8 : 4);
                continue;
            }
            // A colour button is 4 pixels taller than a row, and the extra 4 added here makes its
            // row 26 pixels instead of 22.
            if (entry.label && entry.colour) {
                place(entry.label.get(), kMargin, y, kLabelWidth, kRowHeight);
                // The control fills what the 70-pixel label column leaves: in a 192-wide stack it
                // starts at x = 74 and is 122 wide.
                place(entry.window.get(), kMargin + kLabelWidth, y,
                      std::max(0, width - kLabelWidth), kRowHeight + 4);
                y += 4;
            } else if (entry.label) {
                place(entry.label.get(), kMargin, y, kLabelWidth, kRowHeight);
                place(entry.window.get(), kMargin + kLabelWidth, y,
                      std::max(0, width - kLabelWidth), kRowHeight);
            } else if (entry.check || entry.slider) {
                place(entry.window.get(), kMargin, y, width, kRowHeight);
            } else if (dynamic_cast<ui::UIStatic*>(entry.window.get())) {
                place(entry.window.get(), kMargin, y, width, 8);
                y += 10;
                continue;
            } else {
                place(entry.window.get(), kMargin + width - 70, y + 2, 70, kRowHeight + 2);
                y += 4;
            }
            // An ordinary row advances 18 + 4 = 22 pixels.
            y += kRowHeight + 4;
        }
        return y;
    };
    const QRect client = clientRect();
    int bottom = stack(client.width() - 2 * kMargin);
    // A page taller than its window scrolls below its fixed top part (a section list).
    const bool scrolls = client.height() > m_top && bottom > client.height();
    if (scrolls) {
        // Restacked narrower so no row reaches under the bar; row heights do not depend on the
        // width.
        bottom = stack(client.width() - 2 * kMargin - kScrollBarWidth);
        if (!m_scrollBar) {
            // Made once, on the first overflow; a failed create is not checked.
            m_scrollBar = std::make_unique<ui::UIWindowScrollBar>(kScrollBarId,
                                                                  ui::Orientation::Vertical, 16);
            (void)m_scrollBar->create(this, QString());
        }
        const int page = client.height() - m_top;
        // With a window 300 high, m_top 86 and a bottom of 500, the page is 214, the range is 414
        // and the position is held within 0 to 200. Because bottom exceeds the height here, the
        // clamp's upper bound is never below 0.
        m_scroll = std::clamp(m_scroll, 0, bottom - client.height());
        m_scrollBar->setRange(bottom - m_top, page);
        m_scrollBar->setPosition(m_scroll);
        // The bar spans only the scrolled part, below m_top.
        m_scrollBar->moveWindow(client.width() - kScrollBarWidth, m_top, kScrollBarWidth, page);
        m_scrollBar->showWindow();
    } else {
        // Cleared so that when overflow returns, the rows start again at the top.
        m_scroll = 0;
        if (m_scrollBar)
            m_scrollBar->hideWindow();
    }
    for (const Placed& p : placed) {
        const QRect at = p.rect.translated(0, -m_scroll);
        p.window->moveWindow(at.x(), at.y(), at.width(), at.height());
        // A row scrolled up under the fixed top part is not drawn over it.
        if (at.top() >= m_top)
            p.window->showWindow();
        else
            p.window->hideWindow();
    }
}

void SettingsPage::scrollTo(int position)
{
    // Only the lower bound is applied here; layoutRows clamps the upper end against the rows'
    // height.
    m_scroll = std::max(0, position);
    layoutRows();
}

ui::UIResult SettingsPage::onMouseWheel(const ui::UIMessage& m)
{
    // The wheel does nothing unless the scroll bar is visible.
    if (!m_scrollBar || m_scrollBar->isHidden())
        return 0;
    const auto delta = std::int16_t(ui::hiWord(m.wParam));
    // Each step moves three rows of 22 pixels, 66 pixels; a positive high word scrolls up.
    scrollTo(m_scroll + (delta > 0 ? -3 : 3) * (kRowHeight + 4));
    return 0;
}

bool SettingsPage::groupDefault(int code) const
{
    // With no link or no groupDefault entry, the group counts as at its defaults.
    return !m_link || !m_link->groupDefault || m_link->groupDefault(code);
}

void SettingsPage::resetGroup(int code)
{
    if (m_link && m_link->resetGroup)
        (void)m_link->resetGroup(code);
}

void SettingsPage::sliderGesture(std::uint32_t notification, const SliderSpec& spec, int value)
{
    if (!attached() || !m_link->propertyChanged)
        return;
    editor::PanelState& panel = state();
    // The bar has already moved when it reports the start; keep it there through the reload.
    m_dragging = spec.id;
    if (notification == ui::kScaleChangeStarts) {
        // The begin phase sends with changeBegins set to 1 and stores nothing; the flag is cleared
        // right after.
        panel.control.changeBegins = 1;
        (void)m_link->propertyChanged(spec.code);
        panel.control.changeBegins = 0;
    } else {
        // The value is stored and the flag cleared before the apply call, so the canvas reads the
        // new value.
        storeField(spec.field, spec.real, panel, value);
        panel.control.changeBegins = 0;
        (void)m_link->propertyChanged(spec.code);
        updateResets();
    }
    // Cleared whichever branch ran, so later reloads move this slider again.
    m_dragging = 0;
}

bool SettingsPage::sendProperty(int code)
{
    // False when detached or when there is no handler; otherwise the handler's answer.
    return attached() && m_link->propertyChanged && m_link->propertyChanged(code);
}

void SettingsPage::oneShot(int code, const std::function<void(editor::PanelState&)>& store)
{
    if (!attached() || !m_link->propertyChanged)
        return;
    editor::PanelState& panel = state();
    // The value is stored before both calls. The begin call's result is ignored, so the apply
    // phase runs even if the begin is refused.
    store(panel);
    panel.control.changeBegins = 1;
    (void)m_link->propertyChanged(code);
    store(panel);
    panel.control.changeBegins = 0;
    (void)m_link->propertyChanged(code);
    // The controls then reload from the state as the canvas left it, and the reset buttons are
    // updated.
    loadControls();
    updateResets();
}

ui::UIResult SettingsPage::onCommand(const ui::UIMessage& m)
{
    const int id = ui::loWord(m.wParam);
    const std::uint32_t notification = ui::hiWord(m.wParam);
    if (id == kScrollBarId) {
        // The scroll bar's notification carries the new position in lParam.
        scrollTo(std::int32_t(m.lParam));
        return 0;
    }
    Row* entry = row(id);
    // Identifiers that belong to no row are ignored.
    if (!entry)
        return 0;
    if (entry->slider) {
        // Other slider notifications are ignored.
        if (notification == ui::kScaleChangeStarts || notification == ui::kScaleValueChanged)
            sliderGesture(notification, *entry->slider, std::int32_t(m.lParam));
    } else if (entry->check) {
        const CheckSpec& check = *entry->check;
        std::int32_t value = m.lParam != 0 ? 1 : 0;
        // An exclusive box always sends its own choice. When the field already holds that choice,
        // the box is reloaded ticked and nothing is sent.
        if (check.choice >= 0) {
            value = check.choice;
            if (attached() && check.field(state()) == value) {
                loadControls(); // an exclusive box cannot be unticked
                return 0;
            }
        }
        // The spec is captured by reference, which relies on it outliving the page, and the value
        // by copy.
        oneShot(check.code, [&check, value](editor::PanelState& s) { check.field(s) = value; });
    } else if (entry->choice) {
        const ChoiceSpec& choice = *entry->choice;
        const int index = std::int32_t(m.lParam);
        // An index outside the spec's choices, or a click while detached, sends nothing.
        if (index < 0 || index >= choice.count || !attached())
            return 0;
        const int value = choice.items[size_t(index)].second;
        // With OnChange, choosing the value the field already holds, say 20 over 20, sends
        // nothing.
        if (choice.send == ChoiceSend::Always ||
            readField(choice.field, choice.real, state()) != value)
            oneShot(choice.code, [&choice, value](editor::PanelState& s) {
                storeField(choice.field, choice.real, s, value);
            });
    } else if (entry->colour) {
        // Codes 1 and 2 tell the pop-up opened and closed; 0 brings the chosen colour.
        if (notification == ui::kColourPopupOpening || notification == ui::kColourPopupClosed) {
            if (m_link && m_link->colourPopup)
                m_link->colourPopup(notification == ui::kColourPopupOpening);
            return 0;
        }
        // Any other non-zero notification is ignored.
        if (notification != 0)
            return 0;
        const ColourSpec& colour = *entry->colour;
        const std::uint32_t chosen = std::uint32_t(m.lParam) & 0x00FFFFFFu;
        // A wait cursor shows for the whole two-phase gesture, including the `chosen` adjustment.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        oneShot(colour.code, [&colour, chosen](editor::PanelState& s) {
            colour.field(s) = chosen;
            if (colour.chosen)
                colour.chosen(s);
        });
        QGuiApplication::restoreOverrideCursor();
    } else {
        // Rows without a spec, such as reset and push buttons, notes and separators, all end here.
        buttonClicked(id);
    }
    return 0;
}

void SettingsPage::paint(ui::UIPaintDC& dc)
{
    // Fills the whole client area with the theme background; the controls paint over it
    // themselves.
    dc.painter()->fillRect(clientRect(), ui::theme().colour(ui::ThemeColour::DrawParentBack));
}

} // namespace shell::settings
