#pragma once

#include "UIControl.h"

class QLineEdit;

namespace ui {

// Notification codes of the inner edit, passed on unchanged.
inline constexpr std::uint32_t kEditChange = 0x300;
inline constexpr std::uint32_t kEditUpdate = 0x400;

// The single-line text field inside the edit frame (class "edit").
class UIEditField : public UIWindow {
public:
    UIEditField();
    [[nodiscard]] QLineEdit& lineEdit() { return *m_line; }

protected:
    bool prepareClass(UIWindowClass& windowClass) override;
    UIResult onSize(const UIMessage& m) override;

private:
    QLineEdit* m_line; // owned as a Qt child
};

// A text field in a skinned frame: 2 pixels of focus frame around the inner edit.
class UIEdit : public UIControl {
public:
    static constexpr int kFieldId = 1000;

    // Colours kNoColour take the theme's edit colours; the face empty takes the theme's.
    UIEdit(int controlId, std::uint32_t editStyle = 0, int maximumLength = 1024,
           ColourRef background = kNoColour, ColourRef text = kNoColour,
           FontSpec font = FontSpec{});
    ~UIEdit() override;

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    void appendText(const QString& text);
    [[nodiscard]] UIEditField& field() { return *m_field; }
    [[nodiscard]] const QFont& editFont() const { return m_font; }
    [[nodiscard]] bool fieldHasFocus() const;

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    std::unique_ptr<UIEditField> m_field;
    std::uint32_t m_editStyle;
    int m_maximumLength;
    ColourRef m_background;
    ColourRef m_textColour;
    QFont m_font;
};

} // namespace ui
