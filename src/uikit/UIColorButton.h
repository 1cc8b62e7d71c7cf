#pragma once

#include "UIPalettes.h"
#include "UIPopupLoop.h"
#include "UIWindowButton.h"
#include "UIWindowListBox.h"

namespace ui {

class UIColorButton;

// The pop-up's grid: one 25 x 25 cell per colour of the palette.
class UIPaletteGrid : public UIWindowListBoxGridClient {
public:
    static constexpr int kCell = 25;

    UIPaletteGrid();
    void setPalette(const Palette* palette);
    [[nodiscard]] const Palette* palette() const { return m_palette; }

protected:
    void paint(UIPaintDC& dc) override;
    void drawItem(UIPaintDC& dc, int index, const QRect& rect, RowLook look) override;

private:
    const Palette* m_palette = nullptr;
};

// The colour button's drop-down: the grid of the current palette, the palette chooser, the
// standard colours button and the eyedropper.
class UIPalettePopup : public UIControl {
public:
    static constexpr int kGridId = 1000;
    static constexpr int kStandardId = 18;
    static constexpr int kChooserId = 52;
    static constexpr int kEyedropperId = 53;

    explicit UIPalettePopup(UIColorButton* owner);
    ~UIPalettePopup() override;

    // Shows the palette of that number (none outside the list) with the colour's first cell
    // selected and scrolled into view.
    void showPalette(int number, ColourRef colour);
    [[nodiscard]] const Palette* palette() const { return m_grid->palette(); }
    [[nodiscard]] UIPaletteGrid& grid() { return *m_grid; }
    [[nodiscard]] UIWindowListBox& gridList() { return *m_gridList; }
    [[nodiscard]] UIWindowListBoxStringClient& chooser() { return *m_chooser; }
    [[nodiscard]] UIWindowButton& standardButton() { return *m_standard; }
    [[nodiscard]] UIWindowButton& eyedropperButton() { return *m_eyedropper; }
    // Fills the chooser with the palette names again (after the list was reloaded).
    void fillChooser();

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    UIResult onCommand(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    void choosePalette(int number);
    void runStandardColours();
    void runEyedropper();

    UIColorButton* m_owner;
    UIPaletteGrid* m_grid; // owned by the grid list
    std::unique_ptr<UIWindowListBox> m_gridList;
    UIWindowListBoxStringClient* m_chooser; // owned by the chooser list
    std::unique_ptr<UIWindowListBox> m_chooserList;
    std::unique_ptr<UIWindowButton> m_standard;
    std::unique_ptr<UIWindowButton> m_eyedropper;
};

// Notification codes of the colour button.
inline constexpr std::uint32_t kColourChosen = 0;
inline constexpr std::uint32_t kColourPopupOpening = 1;
inline constexpr std::uint32_t kColourPopupClosed = 2;

// A combo box that shows a colour swatch and the colour's numbers and drops down the palette
// pop-up. For one opening the parent sees code 1, then code 2 when it has closed, then code 0
// with the colour only when one was chosen. Setting the colour sends nothing.
class UIColorButton : public UIWindowButton {
public:
    static constexpr int kPopupWidth = 551;
    static constexpr int kPopupHeight = 320;

    explicit UIColorButton(int controlId);
    ~UIColorButton() override;

    [[nodiscard]] ColourRef colour() const { return m_colour; }
    void setColour(ColourRef colour);
    [[nodiscard]] UIPalettePopup& popup() { return *m_popup; }
    [[nodiscard]] bool popupOpen() const { return m_loop != nullptr; }
    // Opens the pop-up and runs until it closes; false when another pop-up is open.
    bool dropDown();
    // The running loop, or none.
    [[nodiscard]] UIPopupLoop* popupLoop() const { return m_loop; }

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onDestroy(const UIMessage& m) override;
    UIResult onCommand(const UIMessage& m) override;
    void clicked() override;
    void paint(UIPaintDC& dc) override;

private:
    void choose(ColourRef colour);

    ColourRef m_colour = rgb(255, 255, 255);
    bool m_chosen = false;
    std::unique_ptr<UIPalettePopup> m_popup;
    UIPopupLoop* m_loop = nullptr;
};

} // namespace ui
