/*
 * Lists of rows or grid cells drawn inside a scroll shell. UIWindowListBox owns a client, creates
 * it as its scrolled content and sizes the scroll extent from the client's extent. When the shell
 * scrolls, scrolled() passes the position into the client's offset, which itemRect subtracts and
 * itemAt adds back. Derived clients supply count() and drawing: the string client keeps a
 * QStringList, and the grid client keeps only a count and cell geometry. Each change to rows goes
 * through changed(), which trims stale selection and hover indices, asks the parent list to lay
 * out again and repaints.
 */
#include "UIWindowListBox.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace ui {

namespace {

// The frame around the row under the mouse; fixed, not a theme colour.
const QColor kHoverFrame(200, 200, 200);

} // namespace

UIWindowListBoxClient::UIWindowListBoxClient(const char* className)
    : UIControl(0, className), m_font(theme().font(FontSize::Normal, FontStyle::Regular))
{
}

bool UIWindowListBoxClient::prepareClass(UIWindowClass& windowClass)
{
    UIControl::prepareClass(windowClass);
    // Double clicks arrive as their own message, which onLButtonDoubleClick turns back into a
    // press unless the drag hook takes them.
    windowClass.style |= CS_DBLCLKS;
    return true;
}

int UIWindowListBoxClient::rowHeight() const
{
    // Without a fixed height a row is the font's height plus 4, so a 16-pixel font gives 20-pixel
    // rows.
    return m_rowHeight > 0 ? m_rowHeight : QFontMetrics(m_font).height() + 4;
}

void UIWindowListBoxClient::setRowHeight(int height)
{
    // Negative heights become 0, which means the font-derived height again.
    m_rowHeight = std::max(0, height);
    changed();
}

void UIWindowListBoxClient::setRowFont(const QFont& font)
{
    m_font = font;
    changed();
}

QSize UIWindowListBoxClient::extent(int width) const
{
    // The height is every row stacked; the width is passed through unchanged.
    return {width, count() * rowHeight()};
}

QRect UIWindowListBoxClient::itemRect(int index) const
{
    // Rows are laid out in content coordinates and shifted by the scroll offset; each row spans
    // the full client width.
    return QRect(0, index * rowHeight(), clientRect().width(), rowHeight()).translated(-m_offset);
}

int UIWindowListBoxClient::itemAt(QPoint point) const
{
    // This converts back to content coordinates: with 20-pixel rows and a scroll offset of 50, a
    // point at y 15 gives 65, which is row 3.
    const int y = point.y() + m_offset.y();
    if (y < 0 || point.x() < 0 || point.x() >= clientRect().width())
        return -1;
    const int index = y / rowHeight();
    // Points below the last row give -1, as do points left or right of the client.
    return index < count() ? index : -1;
}

void UIWindowListBoxClient::setSelected(int index)
{
    // Out-of-range indices clear the selection instead of keeping a stale one.
    m_selected = index >= 0 && index < count() ? index : -1;
    refresh();
}

void UIWindowListBoxClient::setScrollOffset(QPoint offset)
{
    m_offset = offset;
    refresh();
}

void UIWindowListBoxClient::changed()
{
    // After rows are removed, the selected or hovered index can point past the end; both fall back
    // to -1.
    if (m_selected >= count())
        m_selected = -1;
    if (m_hovered >= count())
        m_hovered = -1;
    // The cast lets a client sit in any parent; only a UIWindowListBox parent recomputes its
    // scroll extent.
    if (auto* list = dynamic_cast<UIWindowListBox*>(parentWidget()))
        list->refreshRows();
    refresh();
}

UIResult UIWindowListBoxClient::onLButtonDown(const UIMessage& m)
{
    // Focus is taken even when the press lands below the rows.
    setFocus();
    const int index = itemAt(pointOf(m));
    if (index < 0)
        return 0;
    // A hook that claims the press leaves the selection alone and sends no notification.
    if (dragHook(DragHookEvent::Press, index))
        return 0;
    m_selected = index;
    refresh();
    // This is sent on every press, even on the row already selected, as code 0 with the row.
    notify(0, index);
    return 0;
}

UIResult UIWindowListBoxClient::onLButtonDoubleClick(const UIMessage& m)
{
    const int index = itemAt(pointOf(m));
    // Without this the second click of a quick pair would not select; it acts as another press
    // unless the hook handles it.
    if (index >= 0 && !dragHook(DragHookEvent::DoubleClick, index))
        return onLButtonDown(m);
    return 0;
}

UIResult UIWindowListBoxClient::onMouseMove(const UIMessage& m)
{
    // The hover started here is ended by onTimer once the cursor has left.
    startHover();
    const int index = itemAt(pointOf(m));
    // This repaints only when the row under the cursor changes, not on every move.
    if (index != m_hovered) {
        m_hovered = index;
        refresh();
    }
    return 0;
}

UIResult UIWindowListBoxClient::onTimer(const UIMessage& m)
{
    // Mouse moves stop arriving outside the window, so this timer is what clears the hover
    // highlight.
    if (m.wParam == kHoverTimer && !cursorInside()) {
        stopHover();
        if (m_hovered != -1) {
            m_hovered = -1;
            refresh();
        }
    }
    return 0;
}

void UIWindowListBoxClient::paint(UIPaintDC& dc)
{
    const QRect area = clientRect();
    // This fills the background behind and below the rows; rows then paint over it.
    dc.fillRect(area, theme().colour(ThemeColour::LbRegularBack1));
    for (int i = 0; i < count(); ++i) {
        const QRect r = itemRect(i);
        // Rows scrolled out of view are skipped.
        if (!r.intersects(area))
            continue;
        // Selection wins over hover when both are the same row.
        const RowLook look = i == m_selected  ? RowLook::Selected
                             : i == m_hovered ? RowLook::MouseOver
                                              : RowLook::Normal;
        drawItem(dc, i, r, look);
    }
}

void UIWindowListBoxClient::drawItem(UIPaintDC& dc, int index, const QRect& rect, RowLook look)
{
    // The base client draws rows without text; derived clients pass their own text or draw on
    // their own.
    drawRow(dc, index, rect, look, QString());
}

void UIWindowListBoxClient::drawRow(UIPaintDC& dc, int index, const QRect& rect, RowLook look,
                                    const QString& text)
{
    const UITheme& t = theme();
    const bool enabled = isEnabled();
    QPainter& p = *dc.painter();
    ThemeColour ink = enabled ? ThemeColour::LbRegularText : ThemeColour::LbDisabledText;
    if (look == RowLook::Selected) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, t.colour(enabled ? ThemeColour::LbSelectedBackGradient1
                                                : ThemeColour::LbSelectedBackGradient1Disable));
        gradient.setColorAt(1, t.colour(enabled ? ThemeColour::LbSelectedBackGradient2
                                                : ThemeColour::LbSelectedBackGradient2Disable));
        p.fillRect(rect, gradient);
        ink = enabled ? ThemeColour::LbSelectedText : ThemeColour::LbSelectedDisabledText;
    } else if (look == RowLook::MouseOver && enabled) {
        p.fillRect(rect, t.colour(ThemeColour::LbMouseOnBack));
        p.setPen(kHoverFrame);
        // The frame is shrunk by one pixel so its right and bottom edges stay inside the row.
        p.drawRect(rect.adjusted(0, 0, -1, -1));
        ink = ThemeColour::LbMouseOnText;
    } else {
        // Even rows take LbRegularBack2 and odd rows LbRegularBack1, which gives alternating
        // stripes.
        p.fillRect(rect, t.colour(index % 2 == 0 ? ThemeColour::LbRegularBack2
                                                 : ThemeColour::LbRegularBack1));
    }
    // Empty text leaves just the background.
    if (text.isEmpty())
        return;
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(t.colourRef(ink));
    // Text is inset 5 pixels on the left and 2 on the right; long text ends in an ellipsis, and
    // "&" is drawn as it stands.
    dc.drawText(text, rect.adjusted(5, 0, -2, 0),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

UIWindowListBoxStringClient::UIWindowListBoxStringClient(std::uint32_t flags)
    : UIWindowListBoxClient("UIWindowListBoxStringClient"), m_flags(flags)
{
}

int UIWindowListBoxStringClient::addString(const QString& text, int index, bool select)
{
    // -1 or any index past the end appends.
    if (index < 0 || index > count())
        index = count();
    m_items.insert(index, text);
    // Inserting at or before the selection shifts it down: with row 2 selected, an insert at 1
    // makes the selection 3.
    if (selected() >= index)
        setSelected(selected() + 1);
    // Sorted lists reorder after inserting, case-insensitively and keeping equal strings in their
    // order; the selection follows its string rather than its old index.
    if (m_flags & kListSorted) {
        const QString keep = selected() >= 0 ? m_items[selected()] : QString();
        std::stable_sort(m_items.begin(), m_items.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        // The answered index is where the string landed after sorting; with duplicates it is the
        // first exact match.
        index = int(m_items.indexOf(text));
        if (!keep.isNull())
            setSelected(int(m_items.indexOf(keep)));
    }
    // An explicit select overrides the kept selection.
    if (select)
        setSelected(index);
    changed();
    return index;
}

bool UIWindowListBoxStringClient::removeString(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_items.removeAt(index);
    // Removing the selected row clears the selection; removing a row above it moves it up by one.
    if (selected() == index)
        setSelected(-1);
    else if (selected() > index)
        setSelected(selected() - 1);
    changed();
    return true;
}

bool UIWindowListBoxStringClient::replaceString(int index, const QString& text)
{
    if (index < 0 || index >= count())
        return false;
    // The row keeps its place; no re-sort happens here.
    m_items[index] = text;
    changed();
    return true;
}

QString UIWindowListBoxStringClient::string(int index, int maxLength) const
{
    // An out-of-range index or a non-positive length gives an empty string.
    if (index < 0 || index >= count() || maxLength <= 0)
        return {};
    return m_items[index].left(maxLength);
}

void UIWindowListBoxStringClient::clear()
{
    m_items.clear();
    setSelected(-1);
    changed();
}

void UIWindowListBoxStringClient::drawItem(UIPaintDC& dc, int index, const QRect& rect,
                                           RowLook look)
{
    drawRow(dc, index, rect, look, m_items[index]);
}

UIWindowListBoxGridClient::UIWindowListBoxGridClient(QSize cell, GridCells cells,
                                                     const char* className)
    : UIWindowListBoxClient(className), m_cell(cell.expandedTo(QSize(1, 1))), m_cells(cells)
{
}

int UIWindowListBoxGridClient::cellWidth() const
{
    // Stretched cells split the client width among the columns but are never narrower than the
    // cell: a width of 250 with 60-pixel cells gives 4 columns of 62 pixels.
    return m_cells == GridCells::Stretched
               ? std::max(m_cell.width(), clientRect().width() / columns())
               : m_cell.width();
}

void UIWindowListBoxGridClient::setCount(int count)
{
    m_count = std::max(0, count);
    changed();
}

int UIWindowListBoxGridClient::columns() const
{
    // There is at least one column, even when the client is narrower than a cell.
    return std::max(1, clientRect().width() / m_cell.width());
}

QSize UIWindowListBoxGridClient::extent(int width) const
{
    const int perRow = std::max(1, width / m_cell.width());
    // Rows are rounded up: 10 items at 4 per row need 3 rows of cell height.
    return {width, (m_count + perRow - 1) / perRow * m_cell.height()};
}

QRect UIWindowListBoxGridClient::itemRect(int index) const
{
    const int perRow = columns();
    const int width = cellWidth();
    return QRect(index % perRow * width, index / perRow * m_cell.height(), width, m_cell.height())
        .translated(-scrollOffset());
}

int UIWindowListBoxGridClient::itemAt(QPoint point) const
{
    const QPoint at = point + scrollOffset();
    const int width = cellWidth();
    // Fixed cells can leave a strip on the right past the last column; points there, and past the
    // last item, give -1.
    if (at.x() < 0 || at.y() < 0 || at.x() >= columns() * width)
        return -1;
    // The index is the row times the column count plus the column, in content coordinates.
    const int index = at.y() / m_cell.height() * columns() + at.x() / width;
    return index < m_count ? index : -1;
}

UIWindowListBox::UIWindowListBox(int controlId, std::unique_ptr<UIWindowListBoxClient> client)
    : UIWindowScrollShell(controlId, "UIWindowListBox"), m_client(std::move(client))
{
}

UIWindowListBox::~UIWindowListBox() = default;

UIResult UIWindowListBox::onCreate(const UIMessage& m)
{
    // -1 from the shell aborts creation.
    if (UIWindowScrollShell::onCreate(m) == -1)
        return -1;
    // The client takes the list's identifier, so its notifications carry the list's id.
    m_client->setControlId(controlId());
    if (!m_client->create(this, QString()))
        return -1;
    // This makes the client the scrolled content; from here the shell reports its position through
    // scrolled().
    setContent(m_client.get());
    return 0;
}

UIResult UIWindowListBox::onSize(const UIMessage& m)
{
    // The extent is recomputed for the new width before the shell sizes itself and its bars.
    refreshRows();
    return UIWindowScrollShell::onSize(m);
}

void UIWindowListBox::refreshRows()
{
    // Before the window exists there is nothing to size.
    if (!exists())
        return;
    // The extent depends on the width left beside a vertical bar; two passes settle it.
    setExtent(m_client->extent(clientRect().width()));
    setExtent(m_client->extent(contentRect().width()));
}

void UIWindowListBox::scrollToItem(int index)
{
    if (!exists() || index < 0 || index >= m_client->count())
        return;
    const QPoint position = scrollPosition();
    // Adding the scroll offset back gives the item's content position, which can be compared with
    // the scroll position.
    const QRect item = m_client->itemRect(index).translated(m_client->scrollOffset());
    const int view = contentRect().height();
    int top = position.y();
    // An item above the view aligns its top, and one below aligns its bottom. With a view of 100,
    // top 0 and an item from 120 to 139, top becomes 40. A fully visible item leaves the position
    // as is.
    if (item.top() < top)
        top = item.top();
    else if (item.bottom() + 1 > top + view)
        top = item.bottom() + 1 - view;
    // The horizontal position is kept.
    setScrollPosition({position.x(), top});
}

void UIWindowListBox::scrolled(QPoint position)
{
    // The client uses this offset in itemRect and itemAt, and repaints.
    m_client->setScrollOffset(position);
}

} // namespace ui
