#pragma once

#include "CountField.h"
#include "ToolButton.h"

#include "editor/SharedBuffers.h"
#include "uikit/UIWindow.h"

#include <array>
#include <memory>

namespace shapeeditor {

class ShapeCanvas;

// The shape editor's command panel: the tool buttons in their groups, exactly one of them
// pressed, and the polygon sides and star points fields sharing one place. A click writes both
// counts into the tool settings record and sends the tool's operation to the drawing area.
class WPShapeCommand final : public ui::UIWindow {
public:
    static constexpr int kSidesId = 2001;
    static constexpr int kPointsId = 2002;
    static constexpr int kPreferredWidth = 150;

    WPShapeCommand();
    ~WPShapeCommand() override;

    void attach(ShapeCanvas& canvas, editor::ShapeToolSettings& settings);

    // As a click on the button of a tool operation (20-31).
    void chooseTool(int operation);
    // Shows the tool the drawing area chose by itself (Esc, select all) without sending.
    void showTool(int operation);
    // The operation of the pressed button.
    [[nodiscard]] int chosenTool() const { return m_chosen; }
    [[nodiscard]] ToolButton* button(int operation);
    [[nodiscard]] CountField& sides() { return m_sides; }
    [[nodiscard]] CountField& points() { return m_points; }
    // The height the groups need.
    [[nodiscard]] static int preferredHeight();

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    struct Entry {
        int operation;
        int text;
        const char* icon;
    };
    static const std::array<Entry, 12> kEntries;

    void writeCounts();
    void sendOperation(int operation, std::int32_t argument = 0);

    std::array<std::unique_ptr<ToolButton>, 12> m_buttons;
    CountField m_sides{kSidesId, 3, 20, 3};
    CountField m_points{kPointsId, 5, 30, 5};
    ShapeCanvas* m_canvas = nullptr;
    editor::ShapeToolSettings* m_settings = nullptr;
    int m_chosen = 20;
    std::array<QRect, 4> m_headings{}; // where the group headings are written
};

} // namespace shapeeditor
