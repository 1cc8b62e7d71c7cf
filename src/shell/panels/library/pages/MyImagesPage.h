/*
 * Declares the my-images page, which owns its thumbnail list, folder field and two buttons through
 * unique pointers. Reload, browse and drop are public, and the control ids and strip height are
 * fixed constants shared with the layout and command code.
 */
#pragma once

#include "LibraryPage.h"
#include "ThumbnailList.h"

#include "uikit/UIEdit.h"
#include "uikit/UIWindowButton.h"

#include <memory>

namespace shell::library {

// The user's own pictures: the thumbnails of a chosen folder, the folder field and the browse
// and refresh buttons.
class MyImagesPage final : public LibraryPage {
public:
    static constexpr int kThumbnails = 1;
    static constexpr int kField = 2;
    // onCommand compares these ids with the low word of a command's wParam.
    static constexpr int kBrowse = 1888;
    static constexpr int kRefresh = 1889;
    // The height in pixels of the strip under the thumbnails that holds the help text, the field
    // and the buttons.
    static constexpr int kBottom = 140;

    MyImagesPage();
    ~MyImagesPage() override;

    void attach(LibraryDropper* dropper) override;
    [[nodiscard]] ThumbnailList& thumbnails() { return *m_thumbnails; }
    [[nodiscard]] ui::UIEdit& field() { return *m_field; }
    void browse();
    void reload();
    void drop(int index, QPoint canvasPoint);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    std::unique_ptr<ThumbnailList> m_thumbnails;
    std::unique_ptr<ui::UIEdit> m_field;
    std::unique_ptr<ui::UIWindowButton> m_browse;
    std::unique_ptr<ui::UIWindowButton> m_refresh;
};

} // namespace shell::library
