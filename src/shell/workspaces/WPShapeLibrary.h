#pragma once

#include "shell/panels/library/pages/ThumbnailList.h"

#include "editor/SharedBuffers.h"
#include "uikit/UIWindow.h"

#include <array>
#include <functional>
#include <memory>

namespace ui {
class UIWindowButton;
}
namespace shapeeditor {
class ShapeCanvas;
}

namespace shell {

// The shape editor's library window: the default shapes with the button that starts a new
// shape from one, and the user's shapes with new empty, edit and delete. Every button first
// offers to save a changed shape.
class WPShapeLibrary final : public ui::UIWindow {
public:
    static constexpr int kDefaultList = 1;
    static constexpr int kUserList = 2;
    // The buttons, numbered as their captions.
    static constexpr int kNewFromDefault = 5009;
    static constexpr int kNewEmpty = 5016;
    static constexpr int kEdit = 5010;
    static constexpr int kDelete = 5015;

    WPShapeLibrary();
    ~WPShapeLibrary() override;

    // `userShapesChanged` refills the logo editor's shapes page after a delete.
    void attach(shapeeditor::ShapeCanvas& canvas, editor::ShapeToolSettings& settings,
                std::function<void()> userShapesChanged);

    [[nodiscard]] library::ThumbnailList& defaultShapes() { return *m_default; }
    [[nodiscard]] library::ThumbnailList& userShapes() { return *m_user; }
    [[nodiscard]] ui::UIWindowButton& button(int id);

    // The button actions; false when nothing was done (no selection, a refused prompt, an
    // error already shown).
    bool newFromDefault();
    bool newEmpty();
    bool editUserShape();
    bool deleteUserShape();
    // Asks string 5165 when the shape has changed and saves it on Yes.
    void offerToSave();
    // Reads the user's shapes again, keeping the selection where it can.
    void reloadUserShapes();

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    [[nodiscard]] QString selectedPath(library::ThumbnailList& list) const;
    bool load(int operation, const QString& path);
    void updateButtons();

    std::unique_ptr<library::ThumbnailList> m_default;
    std::unique_ptr<library::ThumbnailList> m_user;
    std::array<std::unique_ptr<ui::UIWindowButton>, 4> m_buttons;
    shapeeditor::ShapeCanvas* m_canvas = nullptr;
    editor::ShapeToolSettings* m_settings = nullptr;
    std::function<void()> m_userShapesChanged;
    QRect m_defaultHeading;
    QRect m_userHeading;
};

} // namespace shell
