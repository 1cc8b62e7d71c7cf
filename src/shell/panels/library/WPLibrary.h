#pragma once

#include "LibraryDrop.h"
#include "shell/panels/library/pages/MyImagesPage.h"
#include "shell/panels/library/pages/ObjectsPage.h"
#include "shell/panels/library/pages/ShapesPage.h"
#include "shell/panels/library/pages/TextPage.h"

#include "shell/panels/PanelWindow.h"

#include <memory>
#include <optional>

namespace shell {

// The logo editor's library panel: a side bar with the objects, text, shapes and my-images
// pages, whose drops become new objects on the canvas.
class WPLibrary final : public PanelWindow {
public:
    static constexpr int kSideBar = 1;
    enum Page { Objects = 1000, Text = 1001, Shapes = 1002, MyImages = 1003 };

    WPLibrary();
    ~WPLibrary() override;

    // Drops reach the canvas once it is attached.
    void attach(editor::SharedBuffers& shared, editor::CanvasView& canvas);

    [[nodiscard]] ui::UIWindowSideBar& sideBar() { return *m_sideBar; }
    [[nodiscard]] library::ObjectsPage& objects() { return m_objects; }
    [[nodiscard]] library::TextPage& text() { return m_text; }
    [[nodiscard]] library::ShapesPage& shapes() { return m_shapes; }
    [[nodiscard]] library::MyImagesPage& myImages() { return m_myImages; }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;

private:
    // The side bar is declared first: its pages go before it, as it requires.
    std::unique_ptr<ui::UIWindowSideBar> m_sideBar;
    library::ObjectsPage m_objects;
    library::TextPage m_text;
    library::ShapesPage m_shapes;
    library::MyImagesPage m_myImages;
    std::optional<library::LibraryDropper> m_dropper;
};

} // namespace shell
