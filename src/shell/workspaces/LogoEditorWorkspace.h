#pragma once

#include "CanvasArea.h"

#include "shell/panels/library/WPLibrary.h"
#include "shell/panels/settings/WPSettings.h"

#include <QWidget>

#include <memory>

class RenderPipeline;

namespace shell {

// The logo editor: the settings panel on the left, the canvas area in the middle and the
// library panel on the right, with a 6-pixel splitter on each side of the canvas area.
class LogoEditorWorkspace final : public ui::UIWindow {
public:
    static constexpr int kSplitter = 6;
    static constexpr int kSettingsMinimum = 200;
    static constexpr int kLibraryMinimum = 130;

    explicit LogoEditorWorkspace(RenderPipeline& pipeline);
    ~LogoEditorWorkspace() override;

    [[nodiscard]] CanvasArea& canvasArea() { return m_canvas; }
    [[nodiscard]] WPSettings& settingsPanel() { return m_settings; }
    [[nodiscard]] WPLibrary& libraryPanel() { return m_library; }
    [[nodiscard]] int settingsWidth() const { return m_settingsWidth; }
    [[nodiscard]] int libraryWidth() const { return m_libraryWidth; }

    // The width a splitter drag to workspace x gives each side: the minimum when the pointer is
    // left of it (or off the screen), at most a third (settings) or a quarter (library).
    [[nodiscard]] static int settingsWidthFor(int x, int workspaceWidth);
    [[nodiscard]] static int libraryWidthFor(int x, int workspaceWidth);
    void layout();

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onMouseMove(const ui::UIMessage& m) override;
    ui::UIResult onLButtonDown(const ui::UIMessage& m) override;
    ui::UIResult onLButtonUp(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    enum class Splitter { None, Settings, Library };
    [[nodiscard]] Splitter splitterAt(QPoint point) const;
    void showGhost(int x);

    WPSettings m_settings;
    CanvasArea m_canvas;
    WPLibrary m_library;
    int m_settingsWidth = kSettingsMinimum;
    int m_libraryWidth = kLibraryMinimum;
    Splitter m_dragging = Splitter::None;
    std::unique_ptr<QWidget> m_ghost; // the lines that follow a splitter drag
};

} // namespace shell
