#pragma once

#include "uikit/UIControl.h"

#include <memory>

namespace ui {
class UIEdit;
class UIWindowSpin;
} // namespace ui

namespace shapeeditor {

// A whole number in a range: a number box with up and down arrows. The parent hears
// kValueChanged with the new value whenever an arrow or the typing changes it.
class CountField final : public ui::UIControl {
public:
    static constexpr std::uint32_t kValueChanged = 1;
    static constexpr int kBoxId = 1000;
    static constexpr int kUpId = 1001;
    static constexpr int kDownId = 1002;

    CountField(int controlId, int minimum, int maximum, int value);
    ~CountField() override;

    [[nodiscard]] int value() const { return m_value; }
    [[nodiscard]] int minimum() const { return m_minimum; }
    [[nodiscard]] int maximum() const { return m_maximum; }
    // Clamped to the range; notifies only when the value changes and `notify` says so.
    enum class Notify { No, Yes };
    void setValue(int value, Notify notifyParent = Notify::No);
    [[nodiscard]] ui::UIEdit& box() { return *m_box; }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;

private:
    void showValue();

    int m_minimum;
    int m_maximum;
    int m_value;
    bool m_showing = false; // the box's text is being set from the value
    std::unique_ptr<ui::UIEdit> m_box;
    std::unique_ptr<ui::UIWindowSpin> m_up;
    std::unique_ptr<ui::UIWindowSpin> m_down;
};

} // namespace shapeeditor
