#pragma once

#include "editor/CanvasScrollFrame.h"
#include "editor/CanvasView.h"
#include "uikit/UIWindowToolBar.h"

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

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    [[nodiscard]] QRect viewArea() const;
    [[nodiscard]] editor::RulerBands rulerBands() const;

    std::unique_ptr<ui::UIWindowToolBar> m_toolBar;
    editor::CanvasScrollFrame m_frame;
    editor::CanvasView m_view;
    Dock m_dock = Dock::Top;
    bool m_rulers = true;
};

} // namespace shell
