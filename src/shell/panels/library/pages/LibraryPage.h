#pragma once

#include "shell/panels/library/LibraryDrop.h"

#include "uikit/UIWindowSideBar.h"

#include <QString>

namespace shell::library {

class ThumbnailList;

// A page of the library panel. Drops go to the dropper the panel attaches once the canvas
// exists; before that a drop does nothing.
class LibraryPage : public ui::UIWindowSideBarClient {
public:
    LibraryPage() : ui::UIWindowSideBarClient(0, "UIWindowSideBarClient2") {}
    virtual void attach(LibraryDropper* dropper) { m_dropper = dropper; }

protected:
    // Points a list's drag feedback at the canvas and its drops at the page.
    void connectDrops(ThumbnailList& list, std::function<void(int, QPoint)> drop);
    // Draws a help text wrapped in the rectangle, in the panel's small font.
    static void drawHelp(ui::UIPaintDC& dc, const QRect& rect, int stringId);

    LibraryDropper* m_dropper = nullptr;
};

} // namespace shell::library
