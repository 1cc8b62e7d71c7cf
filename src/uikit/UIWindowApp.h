#pragma once

#include "UIAccelerators.h"
#include "UIWindow.h"

#include <optional>

namespace ui {

// The skinned top-level frame: frameless to the window system, it draws its own frame, caption
// and caption buttons from the skin, moves from the caption and sizes only through the grip in
// its bottom-right corner. The main window derives from it.
class UIWindowApp : public UIWindow {
public:
    enum class CaptionButton { Close = 0, Maximize = 1, Minimize = 2 };
    enum class ButtonState { Normal = 0, Hover = 1, Pressed = 2 };
    static constexpr std::uint32_t kHoverTimer = 100;

    // Frame geometry (the window-system metrics the frame was designed with).
    static constexpr int kFrameWidth = 4;
    static constexpr int kCaptionHeight = 22;
    static constexpr int kBorder = 1;
    static constexpr int kGripSize = 20;

    UIWindowApp();
    ~UIWindowApp() override;

    // Creates the frame at its saved or default rectangle and shows it (maximized when it was
    // closed maximized).
    [[nodiscard]] bool createFrame(const QString& title);
    // The default rectangle for a desktop: 100 narrower and 50 lower than it, centred; on a
    // desktop whose right edge is below 1024, 780 x 580 centred; shrunk to the desktop where it
    // is larger. A saved rectangle replaces it, moved and shrunk onto the desktop.
    [[nodiscard]] static QRect initialRect(const QRect& desktop);
    // The rectangle moved and, where it is larger, shrunk to lie within the area.
    [[nodiscard]] static QRect fittedRect(const QRect& wanted, const QRect& area);

    // Loads accelerator table `number` from the resources; 0 unloads. False when it is missing.
    bool loadAccelerators(int number);
    void setAccelerators(std::optional<UIAcceleratorTable> table);
    [[nodiscard]] bool hasAccelerators() const { return m_accelerators.has_value(); }

    // The frame keeps its active look while forced (a pop-up of its own has the focus).
    void setForceActive(bool force);
    // Destroying the frame ends the program's event loop; off for frames that are not the
    // main window (the gallery's second frames, tests).
    void setQuitOnDestroy(bool quit) { m_quitOnDestroy = quit; }

    [[nodiscard]] QRect captionRect() const;                    // window coordinates
    [[nodiscard]] QRect buttonRect(CaptionButton button) const; // drawn area
    [[nodiscard]] QRect buttonHitRect(CaptionButton button) const;
    [[nodiscard]] QRect gripRect() const; // window coordinates
    [[nodiscard]] ButtonState buttonState(CaptionButton button) const;
    [[nodiscard]] std::optional<CaptionButton> trackedButton() const { return m_tracked; }
    [[nodiscard]] bool looksActive() const;

protected:
    bool prepareClass(UIWindowClass& windowClass) override;
    [[nodiscard]] QMargins nonClientMargins() const override;
    [[nodiscard]] std::int32_t frameHitTest(QPoint point) const override;

    UIResult onCreate(const UIMessage& m) override;
    UIResult onDestroy(const UIMessage& m) override;
    UIResult onClose(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    UIResult onSysCommand(const UIMessage& m) override;
    UIResult onNcHitTest(const UIMessage& m) override;
    UIResult onNcPaint(const UIMessage& m) override;
    UIResult onNcActivate(const UIMessage& m) override;
    UIResult onSetText(const UIMessage& m) override;
    UIResult onFontChange(const UIMessage& m) override;
    UIResult onNcLButtonDown(const UIMessage& m) override;
    UIResult onNcLButtonUp(const UIMessage& m) override;
    UIResult onNcLButtonDoubleClick(const UIMessage& m) override;
    UIResult onNcMouseMove(const UIMessage& m) override;
    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onLButtonUp(const UIMessage& m) override;
    UIResult onMouseMove(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Caption-button actions (sent as system commands or WM_CLOSE).
    void performButton(CaptionButton button);

private:
    void paintFrame(UIPaintDC& dc);
    void paintButton(QPainter& painter, CaptionButton button) const;
    void setButtonState(CaptionButton button, ButtonState state);
    std::optional<CaptionButton> buttonAt(QPoint windowPoint) const;
    void finishTracking(QPoint windowPoint);
    void updateHover(QPoint windowPoint);
    void savePlacement();
    [[nodiscard]] QPoint fromScreen(std::int32_t lParam) const;
    [[nodiscard]] QPoint fromClient(std::int32_t lParam) const;

    ButtonState m_states[3] = {ButtonState::Normal, ButtonState::Normal, ButtonState::Normal};
    std::optional<CaptionButton> m_tracked;
    bool m_active = false;
    bool m_forceActive = false;
    bool m_savedMaximized = false;
    bool m_quitOnDestroy = true;
    int m_repaintCountdown = 5;
    std::optional<UIAcceleratorTable> m_accelerators;
};

} // namespace ui
