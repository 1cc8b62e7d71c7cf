/*
 * Runs an accordion of pages kept in a vector, with one active index. The headers up to the active
 * page sit at the top, the rest sit at the bottom, and layout() shows only the active page's
 * window in the gap. Adding, removing and activating pages tell the affected clients 1 or 0
 * through activate(), which also runs their hook. The mouse works like a button: a press on a
 * header captures the mouse, and a release over the same header activates it; a hover timer clears
 * the highlight once the pointer leaves.
 */
#include "UIWindowSideBar.h"

#include <QPainter>

namespace ui {

UIWindowSideBarClient::UIWindowSideBarClient(int controlId, const char* className)
    : UIControl(controlId, className)
{
}

void UIWindowSideBarClient::activate(int active)
{
    // The state is stored before the hook runs, so a hook that reads activeState() sees the new
    // value.
    m_active = active;
    if (m_hook)
        m_hook(active);
}

UIWindowSideBar::UIWindowSideBar(int controlId)
    : UIControl(controlId, "UIWindowSideBar", CS_SAVEBITS)
{
}

bool UIWindowSideBar::addPage(int key, const QString& title, UIWindowSideBarClient* page,
                              int beforeKey)
{
    // Rejects a null page and a bar that already holds kMaximumPages.
    if (!page || int(m_pages.size()) >= kMaximumPages)
        return false;
    // A page that is not yet a window is created as this bar's child; if that fails, the list is
    // left unchanged.
    if (!page->exists() && !page->create(this, QString()))
        return false;
    // A beforeKey that matches no page, such as the default -1 when no page uses that key, puts
    // the new page at the end.
    auto at = std::find_if(m_pages.begin(), m_pages.end(),
                           [&](const Page& p) { return p.key == beforeKey; });
    const int index = int(at - m_pages.begin());
    m_pages.insert(at, Page{key, title.left(254), page});
    // Inserting at or before the active index moves the index along, so the same window stays
    // active: with active 2, an insert at 1 gives 3. The first page needs no shift, since m_active
    // is already 0.
    if (m_pages.size() > 1 && index <= m_active)
        ++m_active; // the active page stays the same page
    // A new page is told 1 only when it is the only page; otherwise the existing active page keeps
    // its place.
    page->activate(int(m_pages.size()) == 1 ? 1 : 0);
    layout();
    return true;
}

bool UIWindowSideBar::setPageTitle(int key, const QString& title)
{
    // Keys are not checked for uniqueness; only the first page with the key is renamed.
    auto at =
        std::find_if(m_pages.begin(), m_pages.end(), [&](const Page& p) { return p.key == key; });
    if (at == m_pages.end())
        return false;
    at->title = title.left(254);
    invalidate();
    return true;
}

bool UIWindowSideBar::removePage(int key)
{
    auto at =
        std::find_if(m_pages.begin(), m_pages.end(), [&](const Page& p) { return p.key == key; });
    if (at == m_pages.end())
        return false;
    const int index = int(at - m_pages.begin());
    const bool wasActive = index == m_active;
    // The removed window is told 0 and hidden, because the bar stops laying it out.
    at->window->activate(0);
    at->window->hideWindow();
    m_pages.erase(at);
    if (index < m_active)
        --m_active;
    // Clamping covers removing the last page while it was active: with 3 pages and active 2,
    // removing it leaves active 1. An empty bar keeps 0.
    m_active = std::clamp(m_active, 0, std::max(0, int(m_pages.size()) - 1));
    // A new active page is told 1 only when the removed page was the active one.
    if (wasActive && !m_pages.empty())
        m_pages[size_t(m_active)].window->activate(1);
    layout();
    return true;
}

void UIWindowSideBar::activatePage(int index)
{
    // Out-of-range indices and the current page are ignored, so no client is told the same state
    // twice.
    if (index < 0 || index >= int(m_pages.size()) || index == m_active)
        return;
    m_pages[size_t(m_active)].window->activate(0);
    m_active = index;
    m_pages[size_t(m_active)].window->activate(1);
    layout();
}

QRect UIWindowSideBar::headerRect(int index) const
{
    const int h = metric::sideBarHeaderHeight;
    const int width = clientRect().width();
    // Headers up to and including the active one stack down from the top. Later ones are placed by
    // their distance from the end: with 4 pages, index 3 sits one header height above the bottom.
    if (index <= m_active)
        return QRect(0, index * h, width, h);
    const int fromBottom = int(m_pages.size()) - index;
    return QRect(0, clientRect().height() - fromBottom * h, width, h);
}

QRect UIWindowSideBar::pageRect() const
{
    if (m_pages.empty())
        return {};
    // The page fills the space from below the active header to the top of the next one, or to the
    // bottom when the active page is last.
    const int top = headerRect(m_active).bottom() + 1;
    const int bottom =
        m_active + 1 < int(m_pages.size()) ? headerRect(m_active + 1).top() : clientRect().height();
    // When the headers fill the height, the page gets 0 height rather than a negative one.
    return QRect(0, top, clientRect().width(), std::max(0, bottom - top));
}

void UIWindowSideBar::layout()
{
    for (int i = 0; i < int(m_pages.size()); ++i) {
        UIWindowSideBarClient* page = m_pages[size_t(i)].window;
        if (i == m_active) {
            const QRect r = pageRect();
            page->moveWindow(r.x(), r.y(), r.width(), r.height());
            page->showWindow();
        } else {
            page->hideWindow();
        }
    }
    refresh();
}

int UIWindowSideBar::headerAt(QPoint point) const
{
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (headerRect(i).contains(point))
            return i;
    }
    return -1;
}

int UIWindowSideBar::headerLook(int index) const
{
    // While a header is pressed, it shows 4 with the pointer over it and 5 with the pointer off
    // it.
    if (index == m_pressed)
        return m_pressedInside ? 4 : 5;
    // The hover look only shows while nothing is pressed.
    return index == m_hot && m_pressed < 0 ? 3 : 1;
}

UIResult UIWindowSideBar::onSize(const UIMessage&)
{
    layout();
    return 0;
}

UIResult UIWindowSideBar::onLButtonDown(const UIMessage& m)
{
    const int index = headerAt(pointOf(m));
    if (index < 0)
        return 0;
    m_pressed = index;
    m_pressedInside = true;
    setCapture();
    refresh();
    return 0;
}

UIResult UIWindowSideBar::onMouseMove(const UIMessage& m)
{
    const int index = headerAt(pointOf(m));
    // While pressed, only the inside or outside state of the pressed header is tracked; hover
    // stays as it was.
    if (m_pressed >= 0) {
        const bool inside = index == m_pressed;
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            refresh();
        }
        return 0;
    }
    startHover(200);
    if (index != m_hot) {
        m_hot = index;
        refresh();
    }
    return 0;
}

UIResult UIWindowSideBar::onLButtonUp(const UIMessage& m)
{
    if (m_pressed < 0)
        return 0;
    const int pressed = m_pressed;
    m_pressed = -1;
    releaseCapture();
    // Activating a page may cover the bar; the hover check puts the hot header back.
    startHover(200);
    // A release off the pressed header cancels the activation.
    if (headerAt(pointOf(m)) == pressed)
        activatePage(pressed);
    refresh();
    return 0;
}

UIResult UIWindowSideBar::onTimer(const UIMessage& m)
{
    // No hover reset during a press, since the capture still owns the pointer.
    if (m.wParam == kHoverTimer && m_pressed < 0 && !cursorInside()) {
        stopHover();
        if (m_hot != -1) {
            m_hot = -1;
            refresh();
        }
    }
    return 0;
}

void UIWindowSideBar::paint(UIPaintDC& dc)
{
    const UITheme& t = theme();
    dc.fillRect(clientRect(), t.colour(ThemeColour::DrawParentBack));
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const QRect r = headerRect(i);
        const int look = headerLook(i);
        ThemeColour ink = ThemeColour::PanelText;
        // Looks 3 and 5 share the hover gradient. The active page gets its selected fill only when
        // it is neither hovered nor pressed.
        if (look == 4) {
            drawSteppedGradient(dc, r, t.colourRef(ThemeColour::PanelBackMouseDown1),
                                t.colourRef(ThemeColour::PanelBackMouseDown2),
                                GradientDirection::TopToBottom);
            ink = ThemeColour::PanelTextMouseDown;
        } else if (look == 3 || look == 5) {
            drawSteppedGradient(dc, r, t.colourRef(ThemeColour::PanelMouseOnBack1),
                                t.colourRef(ThemeColour::PanelMouseOnBack2),
                                GradientDirection::TopToBottom);
            ink = ThemeColour::PanelTextMouseOn;
        } else if (i == m_active) {
            dc.fillRect(r, t.colour(ThemeColour::PanelSelectedBack));
            ink = ThemeColour::PanelTextSelected;
        }
        dc.line(0, r.bottom(), r.width(), r.bottom(), t.colourRef(ThemeColour::DrawParentLine));
        dc.selectFont(t.font(FontSize::Normal, FontStyle::Bold));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.setTextColour(t.colourRef(ink));
        // The title is inset 8 pixels on the left and 4 on the right, and cut with an ellipsis.
        dc.drawText(m_pages[size_t(i)].title, r.adjusted(8, 0, -4, 0),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

} // namespace ui
