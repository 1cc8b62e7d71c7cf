#pragma once

#include "editor/PanelState.h"

#include "uikit/UIWindowButton.h"
#include "uikit/UIWindowScaleBar.h"
#include "uikit/UIWindowScrollBar.h"
#include "uikit/UIWindowSideBar.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace shell::settings {

// One object of the document as the layers page shows it, bottom-most first.
struct LayerRow {
    QString name;
    bool selected = false;
    bool hidden = false;
    bool locked = false;
};

// What the settings pages use of the canvas: the panel state they write edits into and read
// the selection from, the property-change operation, the effect-group, auto-effect and layer
// entries, the edit commands with their availability, and the picture picker.
struct SettingsLink {
    editor::PanelState* state = nullptr;
    std::function<bool(int code)> propertyChanged; // canvas operation 18
    std::function<bool(int code)> groupDefault;    // the selection's group is at its defaults
    std::function<bool(int code)> resetGroup;
    std::function<bool(int type)> autoEffectAvailable;
    std::function<bool(int type)> applyAutoEffect;
    std::function<bool(int code, int index)> layerOperation;
    std::function<std::vector<LayerRow>()> layers;
    std::function<bool(int command)> editCommand;
    std::function<bool(int command)> commandAvailable;
    // The picture picker; none when cancelled.
    std::function<std::optional<QString>()> choosePicture;
    // A colour button's pop-up opened (true) or closed.
    std::function<void(bool open)> colourPopup;
};

// The panel state keeps its binary layout, packed: most of its members sit at addresses their
// type may not be read from through a reference. A control's field is therefore its member's
// address as bytes, written by a capture-less lambda (`return at(&s.object.opacity);`), and read
// and written by copying.
inline std::byte* at(void* member)
{
    return static_cast<std::byte*>(member);
}

// A panel-state field a control edits: an integer, a float for the 3D block, or a colour.
// `field(state)` reads as the value and takes an assignment.
template <typename T> class StateField {
public:
    using Locate = std::byte* (*)(editor::PanelState&);
    constexpr StateField(std::nullptr_t = nullptr) {}
    template <typename Lambda> constexpr StateField(Lambda lambda) : m_locate(+lambda) {}

    class Value {
    public:
        explicit Value(std::byte* bytes) : m_bytes(bytes) {}
        operator T() const
        {
            T value;
            std::memcpy(&value, m_bytes, sizeof value);
            return value;
        }
        Value& operator=(T value)
        {
            std::memcpy(m_bytes, &value, sizeof value);
            return *this;
        }

    private:
        std::byte* m_bytes;
    };

    Value operator()(editor::PanelState& state) const { return Value(m_locate(state)); }
    explicit constexpr operator bool() const { return m_locate != nullptr; }

private:
    Locate m_locate = nullptr;
};
using Field = StateField<std::int32_t>;
using FloatField = StateField<float>;

// A slider row: the label's string, the range, the field and the property code.
struct SliderSpec {
    int id;
    int caption;
    int minimum;
    int maximum;
    Field field;
    int code;
    FloatField real = nullptr; // instead of field
};

// A check box bound to a 0/1 field, or, with a choice of 0 or more, one of a set of exclusive
// boxes: ticked while the field holds the choice, sending only when the field changes.
struct CheckSpec {
    int id;
    int caption;
    Field field;
    int code;
    int choice = -1;
};

enum class ChoiceSend { OnChange, Always };

// A pop-up of up to four choices, each a string and the field's value; sent only when the
// chosen value differs from the current one unless it is always sent. A value none of the
// choices holds shows the fallback choice.
struct ChoiceSpec {
    int id;
    int caption;
    Field field;
    int code;
    int count;
    std::array<std::pair<int, int>, 4> items; // string, value
    FloatField real = nullptr;                // instead of field
    ChoiceSend send = ChoiceSend::OnChange;
    int fallback = -1;
};

// A colour button: the chosen colour is stored, then `chosen` (when set) adjusts the state.
using ColourField = StateField<std::uint32_t>;
struct ColourSpec {
    int id;
    int caption;
    ColourField field;
    int code;
    void (*chosen)(editor::PanelState&) = nullptr;
};

// The common part of the settings pages: the bound controls and the two edit gestures. A page
// builds its rows in onCreate, reloads them in refresh and routes control notifications here.
class SettingsPage : public ui::UIWindowSideBarClient {
public:
    static constexpr int kRowHeight = 18;

    SettingsPage();
    ~SettingsPage() override;

    void attach(const SettingsLink* link) { m_link = link; }
    // The selection changed: reload every control from the panel state in the tables' order,
    // then enable and show by the kind, then repaint.
    virtual void refresh(int kind) = 0;

    [[nodiscard]] ui::UIWindowScaleBarPlus* slider(int id) const;
    [[nodiscard]] ui::UIWindowButton* button(int id) const;
    // The scrolled part's position: pixels of the rows' height hidden above.
    [[nodiscard]] int scrollPosition() const { return m_scroll; }
    void scrollTo(int position);
    [[nodiscard]] ui::UIWindow* label(int id) const;

protected:
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    ui::UIResult onMouseWheel(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

    // Makes the controls; false when one cannot be made.
    bool addSlider(const SliderSpec& spec);
    bool addCheck(const CheckSpec& spec);
    bool addResetButton(int id);
    bool addSeparator(int id);
    bool addColour(const ColourSpec& spec);
    bool addChoice(const ChoiceSpec& spec);
    // Any other control, with a label of the caption string when it is not 0; a push button's
    // clicks go to buttonClicked.
    bool addControl(int id, int caption, std::unique_ptr<ui::UIWindow> window);
    // A text of the caption string across the page, `height` pixels high.
    bool addNote(int id, int caption, int height);
    // Rows added after this belong to the section; only one section's rows show at a time.
    void beginSection(int section) { m_building = section; }
    void showSection(int section);

    // A slider's begin (notification 3: one undo step) or value change (store and apply).
    void sliderGesture(std::uint32_t notification, const SliderSpec& spec, int value);
    // Check box, menu choice, colour, file or button: store, then begin and apply. The begin
    // phase publishes the selection, which reloads the panel state from the object, so the value
    // is stored again before the apply phase.
    void oneShot(int code, const std::function<void(editor::PanelState&)>& store);
    // Sends the code with the panel state as it stands, for a code without a begin phase.
    bool sendProperty(int code);
    // Reset buttons follow the canvas's default-state answers after every gesture.
    virtual void updateResets() {}
    // A reset or other push button was clicked.
    virtual void buttonClicked(int id) { (void)id; }

    [[nodiscard]] editor::PanelState& state() const { return *m_link->state; }
    [[nodiscard]] bool attached() const { return m_link && m_link->state; }
    // The canvas's entries; only while attached.
    [[nodiscard]] const SettingsLink& link() const { return *m_link; }
    [[nodiscard]] bool groupDefault(int code) const;
    void resetGroup(int code);
    void loadControls();
    // Enables every control of the page, or disables every one.
    void enableAll(bool enabled);
    // Stacks the shown rows from the top (or below what the page puts there) in creation order.
    void layoutRows();
    void setLayoutTop(int top) { m_top = top; }

    struct Row {
        int id = 0;
        std::unique_ptr<ui::UIWindow> window;
        std::unique_ptr<ui::UIWindow> label;
        const SliderSpec* slider = nullptr;
        const CheckSpec* check = nullptr;
        const ColourSpec* colour = nullptr;
        const ChoiceSpec* choice = nullptr;
        int noteHeight = 0;
        bool labelAbove = false;
        int section = 0;
        bool shown = true;
    };
    [[nodiscard]] Row* row(int id);
    void showRow(int id, bool shown);
    void enableRow(int id, bool enabled);

private:
    static std::unique_ptr<ui::UIWindow> makeLabel(int caption, Row& entry);

    const SettingsLink* m_link = nullptr;
    std::vector<Row> m_rows;
    // The slider whose drag is running: a reload must not move its thumb back under the hand.
    int m_dragging = 0;
    int m_building = 0;
    int m_top = 4;
    int m_scroll = 0;
    std::unique_ptr<ui::UIWindowScrollBar> m_scrollBar; // made when a page first overflows
};

} // namespace shell::settings
