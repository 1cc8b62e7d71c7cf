#pragma once

#include "editor/CanvasToolBar.h"

#include "editor/CanvasScrollFrame.h"
#include "editor/CanvasView.h"
#include "uikit/UIWindowToolBar.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class RenderPipeline;

namespace shell {

// Where the canvas tool bar sits: the edge of the canvas area it is centred on.
enum class Dock { Left = 1, Right = 2, Top = 3, Bottom = 4 };

// The middle of the logo editor: the canvas tool bar on one edge, the rulers and the scrolling
// canvas view. The tool bar's commands go to the canvas; dragging the bar to another edge docks
// it there.
class CanvasArea final : public ui::UIWindow {
public:
    explicit CanvasArea(RenderPipeline& pipeline);
    ~CanvasArea() override;

    [[nodiscard]] editor::CanvasView& view() { return m_view; }
    [[nodiscard]] ui::UIWindowToolBar& toolBar() { return *m_toolBar; }
    [[nodiscard]] Dock dock() const { return m_dock; }
    void setDock(Dock dock);
    void setRulersVisible(bool visible);
    [[nodiscard]] bool rulersVisible() const { return m_rulers; }
    // Lays out again, e.g. after the rulers setting changed.
    void layout();
    // The availability table of the canvas decides which of the bar's buttons are enabled.
    void updateButtons(const editor::AvailabilityTable& table);
    // Repaints the ruler bands only, as the view scrolls, zooms or the pointer moves.
    void repaintRulers();

    static constexpr int kRulerBand = 16;

    // Full-screen editing: the area covers the desktop on its own, with a frame and a close box;
    // the tool bar and the two panels wait in holders that show while the pointer rests in
    // their hot zones. `panels` are the settings and library panels.
    struct FullScreenParts {
        ui::UIWindow* settings = nullptr;
        ui::UIWindow* library = nullptr;
        std::function<void()> leave; // the close box or a close of the area
    };
    void enterFullScreen(FullScreenParts parts, const QRect& desktop);
    // Puts the parts back into `workspace` and the area under it again.
    void leaveFullScreen(ui::UIWindow& workspace);
    [[nodiscard]] bool isFullScreen() const { return m_fullScreen.has_value(); }
    // The hot zone under a point (1 top, 2 right, 3 left; 0 none) as the area is now.
    [[nodiscard]] int hotZoneAt(QPoint point) const;
    [[nodiscard]] QRect hotZone(int zone) const;
    [[nodiscard]] int shownZone() const { return m_fullScreen ? m_fullScreen->shown : 0; }
    static constexpr std::uint32_t kHoverTimer = 1000;
    static constexpr std::uint32_t kLeaveTimer = 1001;
    static constexpr std::uint32_t kHideTimer = 1002;
    static constexpr int kFullScreenFrame = 23;

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    ui::UIResult onMouseMove(const ui::UIMessage& m) override;
    ui::UIResult onLButtonDown(const ui::UIMessage& m) override;
    ui::UIResult onLButtonUp(const ui::UIMessage& m) override;
    ui::UIResult onTimer(const ui::UIMessage& m) override;
    ui::UIResult onClose(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    [[nodiscard]] QRect viewArea() const;
    [[nodiscard]] editor::RulerBands rulerBands() const;

    std::unique_ptr<editor::CanvasToolBar> m_toolBar;
    editor::CanvasScrollFrame m_frame;
    editor::CanvasView m_view;
    [[nodiscard]] QRect closeBox() const;
    void showZone(int zone);
    void hideZones();

    struct FullScreenState {
        FullScreenParts parts;
        Dock dock = Dock::Top;
        QRect settingsRect;
        QRect libraryRect;
        std::array<std::unique_ptr<ui::UIWindow>, 3> holders; // tool bar, settings, library
        int hovered = 0;                                      // the zone the hover timer waits on
        int shown = 0;
        int ticksOutside = 0;
        bool closePressed = false;
    };

    Dock m_dock = Dock::Top;
    bool m_rulers = true;
    std::optional<FullScreenState> m_fullScreen;
};

} // namespace shell
