#pragma once

#include "LibraryPage.h"
#include "ThumbnailList.h"

#include <memory>

namespace shell::library {

// Shapes: the library's shapes above a caption strip and the user's own shapes below it.
class ShapesPage final : public LibraryPage {
public:
    static constexpr int kLibraryList = 1;
    static constexpr int kUserList = 2;

    ShapesPage();
    ~ShapesPage() override;

    void attach(LibraryDropper* dropper) override;
    [[nodiscard]] ThumbnailList& libraryShapes() { return *m_library; }
    [[nodiscard]] ThumbnailList& userShapes() { return *m_user; }
    void dropLibraryShape(int index, QPoint canvasPoint);
    void dropUserShape(int index, QPoint canvasPoint);
    // Reads the user's shapes again, after the shape editor saved one.
    enum class Selection { Keep, First };
    void reloadUserShapes(Selection selection = Selection::Keep);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    [[nodiscard]] QRect captionRect() const;

    std::unique_ptr<ThumbnailList> m_library;
    std::unique_ptr<ThumbnailList> m_user;
};

} // namespace shell::library
