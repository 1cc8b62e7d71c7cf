#pragma once

#include "ShapeCanvas.h"
#include "editor/CanvasScrollFrame.h"
#include "editor/CanvasToolBar.h"
#include "shapeeditor/panels/WPShapeCommand.h"
#include "uikit/UIWindow.h"

#include <QPointer>

namespace shapeeditor {

// The shape-editor workspace: the command panel on the left, the drawing area in its scroll
// bars in the middle with its edit tool bar docked at one edge, and, on the right, the shape
// library window the shell provides.
class ShapeWorkspace final : public ui::UIWindow {
public:
    static constexpr int kGap = 6;
    static constexpr int kLibraryWidth = 180;
    static constexpr int kToolBarId = 2007;
    enum class Dock { Left = 1, Right = 2, Top = 3, Bottom = 4 };

    explicit ShapeWorkspace(int controlId = 0) : ui::UIWindow(controlId) {}

    [[nodiscard]] ShapeCanvas& canvas() { return m_canvas; }
    [[nodiscard]] WPShapeCommand& commands() { return m_commands; }
    [[nodiscard]] editor::CanvasToolBar& toolBar() { return m_toolBar; }
    [[nodiscard]] Dock dock() const { return m_dock; }
    void setDock(Dock dock);
    // The drawing area's hooks; publishing also refreshes the edit tool bar.
    void setHooks(ShapeCanvas::Hooks hooks);
    void updateButtons();
    // Both side windows and the drawing area share the process-wide record.
    void setToolSettings(editor::ShapeToolSettings& settings);
    // The library window, a child of this workspace made by the shell; laid out on the right.
    void setLibraryWindow(ui::UIWindow* window);
    void layout();

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    WPShapeCommand m_commands;
    editor::CanvasToolBar m_toolBar{kToolBarId};
    Dock m_dock = Dock::Top;
    editor::CanvasScrollFrame m_frame;
    ShapeCanvas m_canvas;
    QPointer<ui::UIWindow> m_library;
};

} // namespace shapeeditor
