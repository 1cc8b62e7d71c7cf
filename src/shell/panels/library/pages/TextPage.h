#pragma once

#include "LibraryPage.h"
#include "ThumbnailList.h"

#include "uikit/UIEdit.h"

#include <memory>

namespace shell::library {

// Text styles: five thumbnails above the help text and the field holding the text a drop
// creates.
class TextPage final : public LibraryPage {
public:
    static constexpr int kThumbnails = 1;
    static constexpr int kField = 2;
    static constexpr int kBottom = 100;

    TextPage();
    ~TextPage() override;

    void attach(LibraryDropper* dropper) override;
    [[nodiscard]] ThumbnailList& thumbnails() { return *m_thumbnails; }
    [[nodiscard]] ui::UIEdit& field() { return *m_field; }
    void drop(int index, QPoint canvasPoint);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    std::unique_ptr<ThumbnailList> m_thumbnails;
    std::unique_ptr<ui::UIEdit> m_field;
};

} // namespace shell::library
