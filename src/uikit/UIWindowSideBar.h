#pragma once

#include "UIControl.h"

#include <functional>
#include <vector>

namespace ui {

// The window of one side bar page; told 1 when its page becomes the active one, 0 when not.
class UIWindowSideBarClient : public UIControl {
public:
    explicit UIWindowSideBarClient(int controlId = 0,
                                   const char* className = "UIWindowSideBarClient");
    virtual void activate(int active);
    // Told after the page became active or stopped being so.
    void setActivationHook(std::function<void(int active)> hook) { m_hook = std::move(hook); }
    [[nodiscard]] int activeState() const { return m_active; }

private:
    int m_active = 0;
    std::function<void(int)> m_hook;
};

// An accordion: the headers up to the active page stack from the top, the others from the
// bottom, and the active page fills the space between.
class UIWindowSideBar : public UIControl {
public:
    static constexpr int kMaximumPages = 97;

    explicit UIWindowSideBar(int controlId);

    // The page window is the caller's and must be deleted before the side bar (which makes it
    // its child). With beforeKey naming
    // an existing page the new one goes before it. False when full or the page cannot be made.
    bool addPage(int key, const QString& title, UIWindowSideBarClient* page, int beforeKey = -1);
    bool removePage(int key);
    // False when no page has the key.
    bool setPageTitle(int key, const QString& title);
    [[nodiscard]] QString pageTitle(int index) const { return m_pages[size_t(index)].title; }
    void activatePage(int index);
    [[nodiscard]] int activeIndex() const { return m_active; }
    [[nodiscard]] int pageCount() const { return int(m_pages.size()); }
    [[nodiscard]] int keyAt(int index) const { return m_pages[size_t(index)].key; }
    [[nodiscard]] QRect headerRect(int index) const;
    [[nodiscard]] QRect pageRect() const;
    // 1 normal, 3 under the mouse, 4 pressed inside, 5 pressed outside.
    [[nodiscard]] int headerLook(int index) const;

protected:
    UIResult onSize(const UIMessage& m) override;
    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onMouseMove(const UIMessage& m) override;
    UIResult onLButtonUp(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    struct Page {
        int key;
        QString title;
        UIWindowSideBarClient* window;
    };
    void layout();
    [[nodiscard]] int headerAt(QPoint point) const;

    std::vector<Page> m_pages;
    int m_active = 0;
    int m_hot = -1;
    int m_pressed = -1;
    bool m_pressedInside = false;
};

} // namespace ui
