#pragma once

#include "UITheme.h"
#include "UIWindow.h"

#include <QPointer>

namespace ui {

inline constexpr std::uint32_t kHoverTimer = 101;
inline constexpr std::uint32_t kControlChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

// The theme slot of a skin picture by its file name; 0 (an empty picture) when unknown.
[[nodiscard]] int skinSlot(const char* fileName);
// Draws the picture of a slot; nothing when the slot is empty.
bool drawSkin(QPainter& painter, int slot, int x, int y, int width = -1, int height = -1);
[[nodiscard]] int skinWidth(int slot);
[[nodiscard]] int skinHeight(int slot);

// What every control shares: the child style, the class name, notifications to the parent and
// the hover timer that notices the cursor leaving.
class UIControl : public UIWindow {
public:
    explicit UIControl(int controlId, const char* className, std::uint32_t classStyle = 0);

    // A control whose background is the parent's picture redraws without capturing its own
    // drawing as the new background.
    void refresh();
    // Notifications go to this window instead of the parent (a pop-up has no parent to tell).
    void setNotifyWindow(UIWindow* window) { m_notifyWindow = window; }
    [[nodiscard]] UIWindow* notifyTarget() const;

protected:
    bool prepareClass(UIWindowClass& windowClass) override;
    bool prepareCreate(QString& title, std::uint32_t& style, QRect& rect) override;

    // WM_COMMAND to the parent: low word the identifier, high word the code.
    void notify(std::uint32_t code, std::int32_t value);
    void startHover(int period = 100);
    void stopHover() { killWindowTimer(kHoverTimer); }
    // Whether the cursor is over the window, by the global cursor position.
    [[nodiscard]] bool cursorInside() const;

    void changeEvent(QEvent* event) override;

private:
    QPointer<UIWindow> m_notifyWindow;
    const char* m_className;
    std::uint32_t m_classStyle;
};

// Only one drop-down or pop-up runs at a time in the process: whoever opens one holds this
// lock for as long as its private loop runs; a second one is refused while it is held.
class UIPopupLock {
public:
    explicit UIPopupLock(UIWindow* popup);
    ~UIPopupLock();
    UIPopupLock(const UIPopupLock&) = delete;
    UIPopupLock& operator=(const UIPopupLock&) = delete;
    [[nodiscard]] bool owned() const { return m_owned; }
    // The window whose pop-up is open, or none.
    [[nodiscard]] static UIWindow* holder();

private:
    bool m_owned = false;
};

// The point a mouse message carries.
inline QPoint pointOf(const UIMessage& m)
{
    return {xFromLParam(m.lParam), yFromLParam(m.lParam)};
}

} // namespace ui
