#pragma once

#include "LibraryPage.h"
#include "ThumbnailList.h"

#include <memory>

namespace shell::library {

// Ready-made graphics: the categories (sub-folders of the objects folder) above an 8-pixel
// splitter and the chosen category's thumbnails; a drop hands on the picture of the same name.
class ObjectsPage final : public LibraryPage {
public:
    static constexpr int kCategoryList = 1;
    static constexpr int kThumbnails = 2;
    static constexpr int kSplitter = 8;

    ObjectsPage();
    ~ObjectsPage() override;

    void attach(LibraryDropper* dropper) override;
    [[nodiscard]] const QStringList& categories() const { return m_categories; }
    void selectCategory(int index);
    [[nodiscard]] int category() const { return m_category; }
    [[nodiscard]] ThumbnailList& thumbnails() { return *m_thumbnails; }
    // Hands the thumbnail's picture to the canvas at the point.
    void drop(int index, QPoint canvasPoint);
    // The splitter's distance from the top kept between H/6 and H - H/3.
    [[nodiscard]] static int clampSplitter(int position, int height);
    [[nodiscard]] int splitter() const { return m_splitter; }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    ui::UIResult onLButtonDown(const ui::UIMessage& m) override;
    ui::UIResult onMouseMove(const ui::UIMessage& m) override;
    ui::UIResult onLButtonUp(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    void layout();
    [[nodiscard]] QString folder() const;

    std::unique_ptr<ui::UIWindowListBox> m_categoryList;
    std::unique_ptr<ThumbnailList> m_thumbnails;
    QStringList m_categories;
    int m_category = -1;
    int m_splitter = -1; // -1 until laid out without a stored position
    bool m_draggingSplitter = false;
    std::unique_ptr<QWidget> m_ghost; // the two lines that follow a splitter drag
};

} // namespace shell::library
