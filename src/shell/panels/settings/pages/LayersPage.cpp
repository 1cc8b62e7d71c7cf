/*
 * Builds the layers settings page. It has a custom-drawn list whose rows show a selection box, a
 * visibility picture, a lock picture and a name for each layer, three header check boxes that act
 * on every layer, and delete, send-back and bring-forward buttons. Data comes in through refresh,
 * which pulls rows from the link's layers callback and derives the header ticks and enabled states
 * from them. Clicks go out through the link's layerOperation and editCommand callbacks. LayerRows
 * reports each press to the page through the handler set in the constructor, and a refused
 * operation makes the page refresh.
 */
#include "LayersPage.h"

#include "editor/EditCommands.h"
#include "editor/LayerOperations.h"
#include "uikit/UIPaintDC.h"
#include "uikit/UITheme.h"

#include <QPainter>

#include <algorithm>

namespace shell::settings {

namespace {

// Fill and frame of a selected row's box and name backdrop, and the colour of the column dividers.
const QColor kSelectedFill(118, 169, 238);
const QColor kSelectedFrame(22, 81, 160);
const QColor kCellLine(103, 103, 103);
// Equal to LayerRows::kCellWidth, so the first three cells of a row are square.
constexpr int kRowHeight = 22;
constexpr int kSelectBoxSize = 10;
constexpr int kSelectBoxLeft = 6;
// Picture centres measured from the row's left edge: 33 is the middle of the second 22-pixel cell
// (22 to 44), and 55 is the middle of the third (44 to 66).
constexpr int kVisibilityCentre = 33;
constexpr int kLockCentre = 55;
constexpr int kMargin = 4;
constexpr int kHeaderHeight = 20;
constexpr int kButtonWidth = 28;
constexpr int kButtonHeight = 24;

// Draws a theme picture centred on x and on the row's middle.
void drawCentred(QPainter& painter, const char* file, int x, const QRect& row)
{
    // The slot is used both to read the picture's size for centring and to draw it. The +1 in the
    // call puts the picture one pixel below the true centre, the same nudge the select box gets.
    const int slot = ui::skinSlot(file);
    const ui::UISkinBitmap& picture = ui::theme().picture(slot);
    (void)ui::theme().drawPicture(slot, painter, x - picture.width() / 2,
                                  row.center().y() - picture.height() / 2 + 1);
}

} // namespace

// Rows use an 11-pixel Arial font and the fixed 22-pixel height that the cell geometry assumes.
LayerRows::LayerRows() : UIWindowListBoxClient("LayerRows")
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setRowFont(font);
    setRowHeight(kRowHeight);
}

// Replaces the whole row set by moving it in, then calls changed() and refresh() on the list base
// so it picks up the new rows.
void LayerRows::setRows(std::vector<LayerRow> rows)
{
    m_rows = std::move(rows);
    changed();
    refresh();
}

// Takes x in content coordinates. With kCellWidth 22, x from 0 to 21 is the select box, 22 to 43
// visibility, 44 to 65 lock, and 66 or more the name.
LayerRows::Cell LayerRows::cellAt(int x)
{
    return x < kCellWidth       ? SelectBox
           : x < 2 * kCellWidth ? Visibility
           : x < 3 * kCellWidth ? Lock
                                : Name;
}

// Focus is taken before the hit test. A press below the last row (itemAt < 0) or with no handler
// set does nothing. The row is found from the raw point, but the cell gets the horizontal scroll
// added: x 10 with scroll 30 gives 40, the visibility cell.
ui::UIResult LayerRows::onLButtonDown(const ui::UIMessage& m)
{
    setFocus();
    const QPoint point = ui::pointOf(m);
    const int index = itemAt(point);
    if (index >= 0 && m_clicked)
        m_clicked(index, cellAt(point.x() + scrollOffset().x()));
    return 0;
}

void LayerRows::drawItem(ui::UIPaintDC& dc, int index, const QRect& rect, ui::RowLook look)
{
    // The list's own highlight would hide the selection the rows show; only hover is kept.
    drawRow(dc, index, rect, look == ui::RowLook::Selected ? ui::RowLook::Normal : look, {});
    const LayerRow& row = m_rows[size_t(index)];
    QPainter& painter = *dc.painter();

    // A 10-pixel square whose left edge is 6 pixels into the row, vertically centred with the same
    // one-pixel nudge as the pictures.
    const QRect box(rect.left() + kSelectBoxLeft, rect.center().y() - kSelectBoxSize / 2 + 1,
                    kSelectBoxSize, kSelectBoxSize);
    painter.fillRect(box, row.selected ? kSelectedFill : QColor(Qt::white));
    painter.setPen(Qt::black);
    // QPainter::drawRect with a one-pixel pen covers one pixel past the right and bottom edges, so
    // the frame is shrunk by one to sit on the filled square.
    painter.drawRect(box.adjusted(0, 0, -1, -1));

    // The lock picture is drawn only for visible rows, so a hidden row's lock cell stays empty.
    drawCentred(painter, row.hidden ? "tb_hide.bmp" : "tb_unhide_all.bmp",
                rect.left() + kVisibilityCentre, rect);
    if (!row.hidden)
        drawCentred(painter, row.locked ? "tb_look.bmp" : "tb_unlook_all.bmp",
                    rect.left() + kLockCentre, rect);

    painter.setPen(kCellLine);
    // Dividers at 22, 44 and 66 pixels separate the four cells.
    for (const int x : {kCellWidth, 2 * kCellWidth, 3 * kCellWidth})
        painter.drawLine(rect.left() + x, rect.top(), rect.left() + x, rect.bottom());

    // Name text starts at kNameLeft (69), three pixels past the last divider.
    const QRect name = rect.adjusted(kNameLeft, 0, 0, 0);
    if (row.selected) {
        // The selected-name backdrop is inset 3 pixels from the last divider and from the row's
        // other edges.
        const QRect back = rect.adjusted(3 * kCellWidth + 3, 3, -3, -3);
        painter.fillRect(back, kSelectedFill);
        painter.setPen(kSelectedFrame);
        painter.drawRect(back.adjusted(0, 0, -1, -1));
    }
    dc.selectFont(rowFont());
    dc.setBackgroundMode(ui::BackgroundMode::Transparent);
    // The text colour follows the list window's enabled state, not anything in the row.
    dc.setTextColour(ui::theme().colourRef(isEnabled() ? ui::ThemeColour::LbRegularText
                                                       : ui::ThemeColour::LbDisabledText));
    // Single line, vertically centred, cut with an ellipsis. DT_NOPREFIX keeps an ampersand in a
    // layer name from being drawn as a mnemonic.
    dc.drawText(row.name, name.adjusted(2, 0, -4, 0),
                ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_END_ELLIPSIS |
                    ui::DT_NOPREFIX);
}

// m_list takes ownership of the rows client, and m_rows is a raw pointer taken before the move
// that stays valid while m_list lives. The click handler captures this page.
LayersPage::LayersPage()
{
    auto rows = std::make_unique<LayerRows>();
    m_rows = rows.get();
    m_rows->setClickHandler([this](int row, LayerRows::Cell cell) { cellClicked(row, cell); });
    m_list = std::make_unique<ui::UIWindowListBox>(kList, std::move(rows));
}

LayersPage::~LayersPage() = default;

// Creates the list, then three picture buttons and three header check boxes. The && chain skips
// the remaining adds after the first failure, and creation then returns -1. refresh(0) fills the
// rows and control states.
ui::UIResult LayersPage::onCreate(const ui::UIMessage&)
{
    if (!m_list->create(this, QString()))
        return -1;
    bool made = true;
    for (const auto& [id, icon] : {std::pair{Delete, "minus.bmp"}, std::pair{SendBack, "up.bmp"},
                                   std::pair{BringForward, "down.bmp"}})
        made = made && addControl(id, 0,
                                  std::make_unique<ui::UIWindowButton>(id, ui::ButtonText{},
                                                                       QString::fromLatin1(icon)));
    for (const int id : {SelectAll, HideAll, LockAll})
        made = made && addControl(id, 0,
                                  std::make_unique<ui::UIWindowCheckBox>(
                                      id, ui::ButtonText{},
                                      ui::theme().colourRef(ui::ThemeColour::ButtonText),
                                      ui::theme().colourRef(ui::ThemeColour::ButtonTextDisable)));
    if (!made)
        return -1;
    refresh(0);
    return 0;
}

// Each header box is 4 px from the top, at x = 4 + 1 + column*22 + 3, which gives 8, 30 and 52.
// The list starts at 26 and ends 4 px above the button row at height - 28; for a height of 300 the
// list is 242 tall. Buttons step 32 px (28 wide plus a 4 px gap), and all sizes are clamped at
// zero on a tiny page.
ui::UIResult LayersPage::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect();
    // Each box heads the column of cells it acts on: select, visibility, lock.
    int column = 0;
    for (const int id : {SelectAll, HideAll, LockAll}) {
        if (ui::UIWindow* box = button(id))
            box->moveWindow(kMargin + 1 + column * LayerRows::kCellWidth + 3, kMargin, 17,
                            kHeaderHeight);
        ++column;
    }
    const int listTop = kMargin + kHeaderHeight + 2;
    const int buttonsTop = area.height() - kMargin - kButtonHeight;
    m_list->moveWindow(kMargin, listTop, std::max(0, area.width() - 2 * kMargin),
                       std::max(0, buttonsTop - 4 - listTop));
    int x = kMargin;
    for (const int id : {Delete, SendBack, BringForward}) {
        if (ui::UIWindow* control = button(id))
            control->moveWindow(x, buttonsTop, kButtonWidth, kButtonHeight);
        x += kButtonWidth + 4;
    }
    return 0;
}

// True only when the page is attached and the link has a commandAvailable callback that accepts
// the command.
bool LayersPage::available(int command) const
{
    return attached() && link().commandAvailable && link().commandAvailable(command);
}

// Rows are empty when the page is detached or the link has no layers callback. When the row count
// changes, the list's own selection is cleared so an old index is not carried over to a different
// row set.
void LayersPage::refresh(int)
{
    std::vector<LayerRow> rows;
    if (attached() && link().layers)
        rows = link().layers();
    if (int(rows.size()) != m_rows->count())
        m_rows->setSelected(-1);
    const std::vector<LayerRow>& shown = rows;
    const bool any = !shown.empty();
    // A header box is ticked only when there is at least one row and every row has that flag. For
    // example, rows hidden, shown, hidden give allHidden false; with no rows all three stay
    // unticked.
    const bool allSelected = any && std::all_of(shown.begin(), shown.end(),
                                                [](const LayerRow& r) { return r.selected; });
    const bool allHidden =
        any && std::all_of(shown.begin(), shown.end(), [](const LayerRow& r) { return r.hidden; });
    const bool allLocked =
        any && std::all_of(shown.begin(), shown.end(), [](const LayerRow& r) { return r.locked; });
    // The summaries above must be computed before this move, because shown refers to rows, which
    // is left moved-from.
    m_rows->setRows(std::move(rows));
    // The list window is only told to redraw its rows once it has been created.
    if (m_list->exists())
        m_list->refreshRows();

    enableRow(Delete, available(editor::command::kDelete));
    enableRow(BringForward, available(editor::command::kBringForward));
    enableRow(SendBack, available(editor::command::kSendBackward));

    const std::pair<int, bool> boxes[] = {
        {SelectAll, allSelected}, {HideAll, allHidden}, {LockAll, allLocked}};
    for (const auto& [id, ticked] : boxes) {
        if (ui::UIWindowButton* box = button(id))
            box->setChecked(ticked);
        // All three boxes are disabled together when there are no rows.
        enableRow(id, any);
    }
    // With every layer hidden the lock box is disabled, matching the rows, which draw no lock
    // picture for hidden layers.
    if (allHidden)
        enableRow(LockAll, false);
    invalidate();
}

// The cell value indexes kCodes directly, so the order of the Cell enum and of this table must
// match. SelectBox toggles selection, Visibility and Lock toggle those flags, and Name selects
// only that layer.
void LayersPage::cellClicked(int row, LayerRows::Cell cell)
{
    if (!attached() || !link().layerOperation)
        return;
    static constexpr int kCodes[] = {editor::layer::kToggleSelect, editor::layer::kToggleVisible,
                                     editor::layer::kToggleLock, editor::layer::kSelectOnly};
    // A refused operation publishes nothing; the page shows the document as it is.
    if (!link().layerOperation(kCodes[cell], row))
        refresh(0);
}

// Maps a header box's new tick to a whole-document operation. SelectAll and LockAll pass 1 when
// ticked. HideAll passes the inverse, so ticking it sends 0. An unknown id runs nothing and
// therefore leads to a refresh.
void LayersPage::boxClicked(int id, bool ticked)
{
    if (!attached() || !link().layerOperation)
        return;
    bool ran = false;
    switch (id) {
    case SelectAll:
        ran = link().layerOperation(editor::layer::kFreeAll, ticked ? 1 : 0);
        break;
    case HideAll: // the operation's argument is "show"
        ran = link().layerOperation(editor::layer::kShowAll, ticked ? 0 : 1);
        break;
    case LockAll:
        ran = link().layerOperation(editor::layer::kLockAll, ticked ? 1 : 0);
        break;
    default:
        break;
    }
    if (!ran)
        refresh(0);
}

// The check boxes carry their new state in lParam, where nonzero means ticked. Notifications from
// the list are dropped here because row presses are handled in LayerRows::onLButtonDown. Every
// other id goes to the base page.
ui::UIResult LayersPage::onCommand(const ui::UIMessage& m)
{
    const int id = ui::loWord(m.wParam);
    if (id == SelectAll || id == HideAll || id == LockAll) {
        boxClicked(id, m.lParam != 0);
        return 0;
    }
    if (id == kList)
        return 0;
    return SettingsPage::onCommand(m);
}

// Each button maps to one edit command. The result is discarded and the page does not refresh
// itself here.
void LayersPage::buttonClicked(int id)
{
    if (!attached() || !link().editCommand)
        return;
    switch (id) {
    case Delete:
        (void)link().editCommand(editor::command::kDelete);
        break;
    case SendBack:
        (void)link().editCommand(editor::command::kSendBackward);
        break;
    case BringForward:
        (void)link().editCommand(editor::command::kBringForward);
        break;
    default:
        break;
    }
}

} // namespace shell::settings
