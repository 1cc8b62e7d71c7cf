#pragma once

#include "UIControl.h"
#include "UISkinBitmap.h"

namespace ui {

enum class ButtonKind { Push = 1, Toggle = 4, Repeat = 2 };
// 0 disabled, 1 normal, 2 mouse over, 3 pressed inside, 4 pressed outside.
enum class ButtonLook { Disabled = 0, Normal = 1, MouseOver = 2, Pressed = 3, PressedOutside = 4 };

inline constexpr std::uint32_t kRepeatTimer = 100;

// Text of a button: given, or a string number loaded when the window is created.
struct ButtonText {
    QString text;
    int stringNumber = 0;
};

// The push-button family: push, toggle and repeat behaviour over the same press and capture
// handling; the derived classes only draw.
class UIWindowButton : public UIControl {
public:
    UIWindowButton(int controlId, ButtonText text, QString iconFile = {},
                   FontSpec font = FontSpec{QStringLiteral("MS Sans Serif"), -11, 700},
                   ButtonKind kind = ButtonKind::Push);

    [[nodiscard]] ButtonKind kind() const { return m_kind; }
    void setKind(ButtonKind kind) { m_kind = kind; }
    [[nodiscard]] bool checked() const { return m_checked; }
    void setChecked(bool checked);
    [[nodiscard]] ButtonLook look() const;
    [[nodiscard]] bool pressed() const { return m_pressed; }
    [[nodiscard]] const QString& text() const { return m_label; }
    void setText(const QString& text);

protected:
    UIWindowButton(int controlId, const char* className, std::uint32_t classStyle, ButtonText text,
                   QString iconFile, FontSpec font, ButtonKind kind);

    UIResult onCreate(const UIMessage& m) override;
    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onLButtonDoubleClick(const UIMessage& m) override { return onLButtonDown(m); }
    UIResult onMouseMove(const UIMessage& m) override;
    UIResult onLButtonUp(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;
    // What a completed click does; the combo box opens its list here.
    virtual void clicked();

    [[nodiscard]] const QFont& buttonFont() const { return m_font; }
    [[nodiscard]] const UIIcon& icon() const { return m_icon; }
    [[nodiscard]] bool hasIcon() const { return m_hasIcon; }
    void setLook(ButtonLook look);
    // A button that only opens a pop-up leaves the keyboard where it was.
    void setTakesFocus(bool takes) { m_takesFocus = takes; }

private:
    ButtonKind m_kind;
    bool m_takesFocus = true;
    bool m_checked = false;
    bool m_pressed = false;
    ButtonLook m_look = ButtonLook::Normal;
    int m_repeatStage = 0; // ticks so far of the press
    ButtonText m_source;
    QString m_label;
    QFont m_font;
    QString m_iconFile;
    UIIcon m_icon;
    bool m_hasIcon = false;
};

// A round option button, one of a group its owner keeps exclusive, in the theme's colours. A
// click on an unchecked button checks it and reports 1; a click on a checked one does nothing.
class UIWindowRadio : public UIWindowButton {
public:
    UIWindowRadio(int controlId, QString text);

protected:
    void paint(UIPaintDC& dc) override;
    void clicked() override;
};

// Always a toggle: a box with a tick, the label after it.
class UIWindowCheckBox : public UIWindowButton {
public:
    UIWindowCheckBox(int controlId, ButtonText text, ColourRef textColour, ColourRef disabledColour,
                     FontSpec font = FontSpec{QStringLiteral("MS Sans Serif"), -11, 700});

    // The box, the gap and the label's width.
    [[nodiscard]] int naturalWidth() const;

protected:
    UIResult onCreate(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    UIIcon m_tick;
    ColourRef m_textColour;
    ColourRef m_disabledColour;
};

// An underlined text that acts as a push button, with the hand cursor.
class UIWindowLink : public UIWindowButton {
public:
    UIWindowLink(int controlId, ButtonText text, ColourRef normal, ColourRef pressed,
                 ColourRef background, QString face = QStringLiteral("MS Sans Serif"),
                 int height = -11);

protected:
    UIResult onAfterCreate(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    ColourRef m_normal;
    ColourRef m_pressedColour;
    ColourRef m_background;
};

enum class SpinOrientation { Vertical, Horizontal };

// An arrow button that repeats while held. The table gives the skin slot for looks 0 to 4.
class UIWindowSpin : public UIWindowButton {
public:
    using LookSlots = std::array<int, 5>;
    UIWindowSpin(int controlId, SpinOrientation orientation, int style, LookSlots lookSlots);

    // The skin's arrow pictures of one direction ("up", "down", "left", "right").
    [[nodiscard]] static LookSlots arrowSlots(const char* direction, bool whiteTrack = false);
    [[nodiscard]] SpinOrientation orientation() const { return m_orientation; }
    [[nodiscard]] int style() const { return m_style; }

protected:
    void paint(UIPaintDC& dc) override;

private:
    SpinOrientation m_orientation;
    int m_style;
    LookSlots m_slots;
};

} // namespace ui
