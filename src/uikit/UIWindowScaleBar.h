#pragma once

#include "UIControl.h"

namespace ui {

class UIEdit;

inline constexpr std::uint32_t kScaleChangeStarts = 3;
inline constexpr std::uint32_t kScaleValueChanged = 1;

// A horizontal value slider. For one gesture the parent sees code 3 with the value before the
// change, then code 1 with each new value; nothing on a press that does not move or on release.
class UIWindowScaleBar : public UIControl {
public:
    UIWindowScaleBar(int controlId, int minimum, int maximum);

    [[nodiscard]] int value() const { return m_minimum + m_position; }
    // Clamped to the range; no notification.
    void setValue(int value);
    [[nodiscard]] int minimum() const { return m_minimum; }
    [[nodiscard]] int maximum() const { return m_maximum; }
    [[nodiscard]] int look() const { return m_look; }
    [[nodiscard]] bool dragging() const { return m_dragging; }
    void setWhiteTrack(bool white) { m_whiteTrack = white; }
    void setPressAnywhere(bool anywhere) { m_pressAnywhere = anywhere; }

    [[nodiscard]] int thumbLeft() const;
    [[nodiscard]] int positionForThumb(int thumbX) const;

protected:
    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onMouseMove(const UIMessage& m) override;
    UIResult onLButtonUp(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    [[nodiscard]] int range() const { return m_maximum - m_minimum; }
    [[nodiscard]] int travel() const;
    void moveThumbTo(int thumbX);

    int m_position = 0;
    int m_minimum;
    int m_maximum;
    int m_lastReported = 0;
    int m_look = 0; // 0 normal, 1 mouse over the thumb, 2 pressed
    bool m_dragging = false;
    int m_grabOffset = 0;
    bool m_whiteTrack = false;
    bool m_changeStartPending = false;
    bool m_pressAnywhere = true;
};

// A scale bar with a number box; typing a value applies it a second after the last keystroke.
class UIWindowScaleBarPlus : public UIControl {
public:
    static constexpr int kBarId = 1001;
    static constexpr int kBoxId = 1000;
    static constexpr std::uint32_t kApplyTimer = 1000;

    UIWindowScaleBarPlus(int controlId, int minimum, int maximum, ColourRef boxBack = kNoColour,
                         ColourRef boxText = kNoColour);
    ~UIWindowScaleBarPlus() override;

    [[nodiscard]] int value() const { return m_bar->value(); }
    void setValue(int value);
    // Enabling or disabling this control applies to both children through Qt's propagation.
    [[nodiscard]] UIWindowScaleBar& bar() { return *m_bar; }
    [[nodiscard]] UIEdit& box() { return *m_box; }

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    UIResult onCommand(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;

private:
    void showValue();

    std::unique_ptr<UIWindowScaleBar> m_bar;
    std::unique_ptr<UIEdit> m_box;
    bool m_updatingBox = false;
};

} // namespace ui
