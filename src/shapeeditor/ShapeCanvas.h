#pragma once

#include "ShapeAvailability.h"
#include "ShapeDocument.h"
#include "ShapeEdits.h"
#include "ShapeSession.h"
#include "editor/SharedBuffers.h"
#include "editor/view/ViewTransform.h"
#include "shapeeditor/tools/Tool.h"
#include "uikit/UIWindow.h"

#include <functional>
#include <memory>

namespace editor {
class CanvasScrollFrame;
}

namespace shapeeditor {

// The shape editor's drawing area: a 750 x 750 document pixel area with the logo canvas's zoom
// ladder and scroll handling, the active tool, and the shape's files.
class ShapeCanvas final : public ui::UIWindow {
public:
    ShapeCanvas();
    ~ShapeCanvas() override;

    struct Hooks {
        std::function<void()> published; // availability may have changed
        // A shape file was written (as a new file for operation 1708): notes, list refreshes.
        std::function<void(bool asNew)> saved;
        std::function<void(const QString&)> message;
        // Right button released (client point); without it the canvas opens its own menu.
        std::function<void(QPoint)> contextMenu;
    };
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Told whenever the tool changes, also when the canvas changes it itself (Esc, select all).
    // Milliseconds on a steady clock, for the drag delay; tests set their own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void setToolObserver(std::function<void(ToolMode)> observer)
    {
        m_toolObserver = std::move(observer);
    }
    void setScrollFrame(editor::CanvasScrollFrame* frame) { m_frame = frame; }
    // The process-wide tool settings record; until set, the canvas keeps one of its own.
    void setToolSettings(editor::ShapeToolSettings& settings) { m_settings = &settings; }
    [[nodiscard]] editor::ShapeToolSettings& toolSettings() { return *m_settings; }

    [[nodiscard]] ShapeDocument& document() { return m_document; }
    [[nodiscard]] ShapeSession& session() { return m_session; }
    [[nodiscard]] const editor::ViewTransform& view() const { return m_view; }
    [[nodiscard]] ToolMode mode() const { return m_mode; }
    [[nodiscard]] const std::vector<int>& hovered() const { return m_hovered; }
    // The cursor shown now, as the tool asked for it.
    [[nodiscard]] const ToolCursor& toolCursor() const { return m_cursor; }
    [[nodiscard]] editor::AvailabilityTable availability() const
    {
        return shapeeditor::availability(m_document, m_clipboard, m_view.zoom());
    }

    // The shape-editor operations (the canvas-operation numbers). For 8 and 18 `path` names the
    // file, the tool settings record's when empty; for 34 and 36 `argument` is the count.
    // Operations 21, 28 and 29 take their counts from the record.
    std::int32_t operation(int operation, std::int32_t argument, const QString& path = {});
    // Menu, tool bar and accelerator commands; false for ids the editor does not know.
    bool command(int id);
    void setTool(ToolMode mode);
    void setPolygonSides(int sides) { m_polygonSides = sides; }
    void setStarPoints(int points) { m_starPoints = points; }

    void zoomIn();
    void zoomOut();
    void zoomOneToOne();
    void fitToWindow();

    // The context menu's entries: string, command (0 for a separator) and whether enabled.
    struct MenuItem {
        int text = 0;
        int command = 0;
        bool enabled = false;
    };
    [[nodiscard]] std::vector<MenuItem> contextMenuItems() const;

    // The paint steps on any painter, so tests and the grab see the same picture.
    void paintView(QPainter& painter) const;

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    void onUser2(const ui::UIMessage& m) override;
    void onUser3(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;
    ui::UIResult onLButtonDown(const ui::UIMessage& m) override;
    ui::UIResult onMouseMove(const ui::UIMessage& m) override;
    ui::UIResult onLButtonUp(const ui::UIMessage& m) override;
    ui::UIResult onMouseWheel(const ui::UIMessage& m) override;
    ui::UIResult onRButtonDown(const ui::UIMessage& m) override;
    ui::UIResult onRButtonUp(const ui::UIMessage& m) override;

private:
    [[nodiscard]] ToolInput input(const ui::UIMessage& m) const;
    void setZoom(float zoom);
    void applyScrollRanges();
    void changed();
    void save(bool asNew);
    void takeCounts();
    void cancelPress();
    void showCursor(const ToolInput& at);
    void openContextMenu(QPoint at);

    ShapeDocument m_document;
    Clipboard m_clipboard;
    ShapeSession m_session;
    editor::ViewTransform m_view;
    editor::CanvasScrollFrame* m_frame = nullptr;
    Hooks m_hooks;
    std::function<void(ToolMode)> m_toolObserver;
    std::function<qint64()> m_clock;
    ToolMode m_mode = ToolMode::Select;
    std::unique_ptr<Tool> m_tool;
    editor::ShapeToolSettings m_ownSettings{};
    editor::ShapeToolSettings* m_settings = &m_ownSettings;
    int m_polygonSides = 3;
    int m_starPoints = 5;
    bool m_pressed = false;
    std::vector<int> m_hovered; // figure indices drawn with the highlight pen
    ToolInput m_pointer;        // the last pointer position, for cursors after a tool change
    ToolCursor m_cursor;
    bool m_cursorShown = false;
    std::unique_ptr<ShapeCursors> m_shapeCursors;
    std::unique_ptr<editor::CanvasCursors> m_canvasCursors;
};

} // namespace shapeeditor
