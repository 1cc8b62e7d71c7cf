#pragma once

#include "UIWindowButton.h"
#include "UIWindowListBox.h"

class QKeyEvent;

namespace ui {

class UIPopupLoop;

inline constexpr std::uint32_t kComboShrinkToRows = 0x20;
inline constexpr std::uint32_t kComboWholeRows = 0x200;

// Where the drop-down list goes: under the combo box (global rectangle), kept on the desktop.
[[nodiscard]] QRect comboListRect(const QRect& combo, int width, int height, std::uint32_t flags,
                                  int rows, int rowHeight, const QRect& desktop);

// The combo box's skin for a look: left piece, tiled middle and the drop-down button.
void drawComboSkin(QPainter& painter, const QRect& rect, ButtonLook look);

// A button that drops down a list of strings. While the list is open a private loop runs; a
// choice sends the identifier with lParam = the item, closing without one sends nothing.
class UIComboBox : public UIWindowButton {
public:
    static constexpr int kListId = 1000;

    UIComboBox(int controlId, int listHeight = 200, std::uint32_t flags = 0, int listWidth = 0,
               const char* className = "UIComboBox");
    ~UIComboBox() override;

    [[nodiscard]] UIWindowListBoxStringClient& items() { return *m_items; }
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int index);
    [[nodiscard]] bool listOpen() const { return m_loop != nullptr; }
    [[nodiscard]] UIWindowListBox& list() { return *m_list; }
    // Opens the list and runs until it closes; false when another pop-up is open.
    bool dropDown();
    // Ends the loop as if the user closed the list, with or without a choice (-1).
    void closeList(int choice);

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onDestroy(const UIMessage& m) override;
    UIResult onCommand(const UIMessage& m) override;
    void clicked() override;
    void paint(UIPaintDC& dc) override;

private:
    // Up, Down and Enter while the list is open; true when taken.
    bool listKey(QKeyEvent& key);

    int m_listHeight;
    std::uint32_t m_flags;
    int m_listWidth;
    int m_current = -1;
    int m_choice = -1;
    UIWindowListBoxStringClient* m_items; // owned by the list
    std::unique_ptr<UIWindowListBox> m_list;
    UIPopupLoop* m_loop = nullptr;
};

} // namespace ui
