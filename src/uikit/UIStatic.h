#pragma once

#include "UIControl.h"

#include <optional>

namespace ui {

// A text label, or without a font a separator: two one-pixel lines across the middle.
class UIStatic : public UIControl {
public:
    // A label; stringNumber, when not 0, replaces the text when the window is created.
    UIStatic(int controlId, QString text, ColourRef colour, ColourRef disabledColour,
             FontSpec font = FontSpec{QStringLiteral("MS Sans Serif"), -11, 700},
             unsigned format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
             int stringNumber = 0);
    // A separator in two colours.
    UIStatic(int controlId, ColourRef firstLine, ColourRef secondLine);

    [[nodiscard]] bool isSeparator() const { return !m_font.has_value(); }
    [[nodiscard]] const QString& text() const { return m_label; }
    void setText(const QString& text);

protected:
    UIResult onCreate(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    QString m_label;
    int m_stringNumber = 0;
    ColourRef m_colour;
    ColourRef m_disabledColour;
    std::optional<QFont> m_font;
    unsigned m_format = 0;
};

// A plain container. Every panel holds a number in a process-wide list while it exists.
class UIWindowPanel : public UIControl {
public:
    static constexpr int kMaximumPanels = 1024;

    // controlId 0 takes the next free number.
    explicit UIWindowPanel(int controlId = 0);
    ~UIWindowPanel() override;

    [[nodiscard]] bool registered() const { return m_registered; }
    [[nodiscard]] static int panelCount();
    [[nodiscard]] static int nextPanelNumber();

private:
    bool m_registered = false;
};

} // namespace ui
