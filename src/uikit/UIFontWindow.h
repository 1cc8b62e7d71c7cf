#pragma once

#include "UIControl.h"
#include "UIFontList.h"
#include "UIWindowListBox.h"

#include <optional>
#include <vector>

namespace ui {

class UIEdit;
class UIStatic;
class UIWindowButton;
class UIWindowCheckBox;
class UIWindowScaleBar;

// What one choice works on; process-wide, one chooser at a time.
struct FontChooserState {
    UIFontDescription result;
    int rememberedHeight = 30;
    QString sampleText; // at most 1000 characters
    bool chosen = false;
    int previewSize = 36; // 36 to 100
    int showSample = 0;
};
inline constexpr int kPreviewMinimum = 36;
inline constexpr int kPreviewMaximum = 100;

// Runs the font window as a pop-up in the given screen rectangle. The chosen font keeps the
// height of the current one (30 without one); none when cancelled or when another pop-up is
// open. PreviewSize and ShowSelectedText of the settings are read before and written after.
std::optional<UIFontDescription> chooseFont(UIWindow* owner, const QRect& screenRect,
                                            const UIFontDescription* current,
                                            const QString* sampleText);
// A rectangle kept on the desktop: a negative left moves right, a right beyond the desktop
// moves left, then the bottom likewise up, then a negative top down; the size is kept.
[[nodiscard]] QRect keepOnDesktop(QRect rect, const QRect& desktop);

// The font list's rows, each in its own face.
class UIFontRows : public UIWindowListBoxClient {
public:
    explicit UIFontRows(const FontChooserState& state);
    [[nodiscard]] int count() const override;
    // The font a row is drawn with: the preview size and the chooser's italic and weight.
    [[nodiscard]] QFont rowFont(int index) const;
    [[nodiscard]] QString rowText(int index) const;

protected:
    void drawItem(UIPaintDC& dc, int index, const QRect& rect, RowLook look) override;

private:
    const FontChooserState& m_state;
};

// The font chooser's window.
class UIFontWindow : public UIControl {
public:
    static constexpr int kOk = 2001;
    static constexpr int kCancel = 2002;
    static constexpr int kItalic = 2010;
    static constexpr int kBold = 2011;
    static constexpr int kShowSample = 2012;
    static constexpr int kNameBox = 2013;
    static constexpr int kPreviewSize = 2014;
    static constexpr int kFontList = 2016;
    static constexpr int kLabel = -100;

    explicit UIFontWindow(FontChooserState& state);
    ~UIFontWindow() override;

    // The window of the chooser that is running, or none.
    [[nodiscard]] static UIFontWindow* running();

    [[nodiscard]] UIWindowListBox& fontListBox() { return *m_list; }
    [[nodiscard]] UIFontRows& rows() { return *m_rows; }
    [[nodiscard]] UIEdit& nameBox() { return *m_name; }
    [[nodiscard]] UIWindowCheckBox& italicBox() { return *m_italic; }
    [[nodiscard]] UIWindowCheckBox& boldBox() { return *m_bold; }
    [[nodiscard]] UIWindowCheckBox& showSampleBox() { return *m_showSample; }
    [[nodiscard]] UIWindowScaleBar& previewBar() { return *m_preview; }
    [[nodiscard]] UIWindowButton& okButton() { return *m_ok; }
    [[nodiscard]] UIWindowButton& cancelButton() { return *m_cancel; }
    [[nodiscard]] const FontChooserState& state() const { return m_state; }

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    UIResult onCommand(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    void endPopup();
    void findTyped();
    void redrawList();

    FontChooserState& m_state;
    bool m_fillingName = false;
    UIFontRows* m_rows; // owned by the list
    std::unique_ptr<UIWindowListBox> m_list;
    std::unique_ptr<UIWindowButton> m_ok;
    std::unique_ptr<UIWindowButton> m_cancel;
    std::unique_ptr<UIWindowCheckBox> m_italic;
    std::unique_ptr<UIWindowCheckBox> m_bold;
    std::unique_ptr<UIWindowCheckBox> m_showSample;
    std::unique_ptr<UIEdit> m_name;
    std::unique_ptr<UIStatic> m_nameLabel;
    std::unique_ptr<UIWindowScaleBar> m_preview;
    std::unique_ptr<UIStatic> m_previewLabel;
};

} // namespace ui
