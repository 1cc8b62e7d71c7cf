#pragma once

#include "UIControl.h"

#include <functional>
#include <vector>

class QMenu;

namespace ui {

// A menu as data: an entry with a command, a separator (empty text) or a sub-menu.
struct UIMenuItem {
    QString text; // "&" marks the access key
    int command = 0;
    std::vector<UIMenuItem> items;
};

// The titles of a menu in a row. A command chosen from a title's menu is posted to the parent
// as WM_COMMAND with the low word = the bar's identifier, the high word = the command.
class UIWindowMenuBar : public UIControl {
public:
    static constexpr int kMaximumTitles = 100;
    static constexpr std::uint32_t kTrackTimer = 100;

    UIWindowMenuBar(int controlId, std::vector<UIMenuItem> menu);
    ~UIWindowMenuBar() override;

    // Replaces the titles and their menus.
    void setMenu(std::vector<UIMenuItem> menu);
    // Called with a title's menu and its index just before the menu shows, to enable and check
    // its entries; each entry's action carries its command as data.
    using MenuUpdate = std::function<void(QMenu& menu, int index)>;
    void setMenuUpdate(MenuUpdate update) { m_update = std::move(update); }

    [[nodiscard]] int titleCount() const { return int(m_titles.size()); }
    [[nodiscard]] QRect titleRect(int index) const;
    [[nodiscard]] int titleAt(QPoint point) const;
    [[nodiscard]] int hotTitle() const { return m_hot; }
    [[nodiscard]] bool keyboardHighlight() const { return m_keyboard; }
    [[nodiscard]] int openTitle() const { return m_open; }
    // The access key of a title: the character after "&", upper case; 0 when none.
    [[nodiscard]] QChar accessKey(int index) const;

    // Keys offered by the main loop before translation; true when the bar used the key.
    bool handleKey(const UIMessage& m);
    // Opens a title's menu (and runs it); returns when it closes.
    void openMenu(int index);

protected:
    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onMouseMove(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    void buildMenu(QMenu& menu, const std::vector<UIMenuItem>& items);

    std::vector<UIMenuItem> m_titles;
    QFont m_font;
    int m_hot = -1;
    int m_open = -1;
    int m_switchTo = -1;
    bool m_keyboard = false;
    QMenu* m_menu = nullptr; // the menu being shown, owned by openMenu
    MenuUpdate m_update;
};

} // namespace ui
