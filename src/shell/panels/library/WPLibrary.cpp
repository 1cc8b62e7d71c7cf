/*
 * Hosts the four library pages in a side bar window and, once the canvas exists, points all of
 * them at one shared dropper. Creation adds the pages in a fixed order and shows the first, and
 * sizing fits the side bar inside a one-pixel border.
 */
#include "WPLibrary.h"

#include "platform/StringTable.h"

namespace shell {

WPLibrary::WPLibrary() : m_sideBar(std::make_unique<ui::UIWindowSideBar>(kSideBar)) {}

WPLibrary::~WPLibrary() = default;

void WPLibrary::attach(editor::SharedBuffers& shared, editor::CanvasView& canvas)
{
    // The pages keep a pointer to this dropper, so each one is attached again right after it is
    // built.
    m_dropper.emplace(shared, canvas);
    for (library::LibraryPage* page :
         std::initializer_list<library::LibraryPage*>{&m_objects, &m_text, &m_shapes, &m_myImages})
        page->attach(&*m_dropper);
}

ui::UIResult WPLibrary::onCreate(const ui::UIMessage&)
{
    if (!m_sideBar->create(this, QString()))
        return -1;
    const StringTable& strings = StringTable::instance();
    // && stops at the first page that fails to be added, and creation then fails with -1.
    const bool added = m_sideBar->addPage(Objects, strings.text(1740), &m_objects) &&
                       m_sideBar->addPage(Text, strings.text(1741), &m_text) &&
                       m_sideBar->addPage(Shapes, strings.text(1742), &m_shapes) &&
                       m_sideBar->addPage(MyImages, strings.text(1743), &m_myImages);
    if (!added)
        return -1;
    m_sideBar->activatePage(0);
    return 0;
}

ui::UIResult WPLibrary::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect().adjusted(1, 1, -1, -1);
    m_sideBar->moveWindow(area.x(), area.y(), area.width(), area.height());
    return 0;
}

} // namespace shell
