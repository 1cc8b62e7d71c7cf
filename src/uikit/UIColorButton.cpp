/*
 * A push button that shows a colour swatch with its numbers and, when clicked, drops a pop-up
 * under itself. The pop-up has a grid of the current palette, a list to switch palettes, and
 * buttons for the standard chooser and an eyedropper. dropDown() runs a nested popup loop. A grid
 * cell or a chooser or eyedropper result reaches the button as a WM_COMMAND, and choose() stores
 * it and ends the loop. Afterwards the palette setting is written, and kColourChosen is sent only
 * if a colour was chosen.
 */
#include "UIColorButton.h"

#include "UIColorSampler.h"
#include "UIColourChooser.h"
#include "UIComboBox.h"
#include "UIFocusReturn.h"
#include "UIWindowApp.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace ui {

namespace {

const QColor kGridBack(190, 190, 190);
const FontSpec kSmallFont{QStringLiteral("Small Fonts"), -9, 400};

// The application frame the button lives in, when it is one.
UIWindowApp* frameOf(QWidget* widget)
{
    // dynamic_cast gives null when the top-level window is not an application frame, and callers
    // then have no frame to disable.
    return widget ? dynamic_cast<UIWindowApp*>(widget->window()) : nullptr;
}

QRect screenRectOf(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

} // namespace

UIPaletteGrid::UIPaletteGrid()
    : UIWindowListBoxGridClient(QSize(kCell, kCell), GridCells::Stretched, "UIWindowListBoxClient")
{
}

void UIPaletteGrid::setPalette(const Palette* palette)
{
    m_palette = palette;
    setCount(palette ? int(palette->colours.size()) : 0);
}

void UIPaletteGrid::paint(UIPaintDC& dc)
{
    const QRect area = clientRect();
    dc.fillRect(area, kGridBack);
    // Cells outside the client area are skipped, and the selected look takes precedence over
    // hover.
    for (int i = 0; i < count(); ++i) {
        const QRect r = itemRect(i);
        if (!r.intersects(area))
            continue;
        const RowLook look = i == selected()  ? RowLook::Selected
                             : i == hovered() ? RowLook::MouseOver
                                              : RowLook::Normal;
        drawItem(dc, i, r, look);
    }
}

void UIPaletteGrid::drawItem(UIPaintDC& dc, int index, const QRect& rect, RowLook look)
{
    const ColourRef black = rgb(0, 0, 0);
    const auto frame = [&](const QRect& r) {
        // QRect's inclusive right and bottom are passed as one past the edge.
        dc.frameRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, black);
    };
    // The colour fills the cell less a one-pixel margin. A normal cell frames that inset, a
    // hovered one the whole cell, and the selected one three nested frames from the cell edge
    // inward.
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    dc.fillRect(rect, kGridBack);
    dc.fillRect(inner, toQColor(paletteColour(m_palette, index)));
    switch (look) {
    case RowLook::Normal:
        frame(inner);
        break;
    case RowLook::MouseOver:
        frame(rect);
        break;
    case RowLook::Selected:
        frame(rect);
        frame(rect.adjusted(1, 1, -1, -1));
        frame(rect.adjusted(2, 2, -2, -2));
        break;
    }
}

UIPalettePopup::UIPalettePopup(UIColorButton* owner)
    : UIControl(0, "UIWindowListBox"), m_owner(owner)
{
    // Raw pointers to the grid and string clients are taken before ownership moves into the list
    // boxes.
    auto grid = std::make_unique<UIPaletteGrid>();
    m_grid = grid.get();
    m_gridList = std::make_unique<UIWindowListBox>(kGridId, std::move(grid));
    auto chooser = std::make_unique<UIWindowListBoxStringClient>();
    m_chooser = chooser.get();
    m_chooser->setRowFont(makeFont(kSmallFont));
    m_chooserList = std::make_unique<UIWindowListBox>(kChooserId, std::move(chooser));
    m_standard = std::make_unique<UIWindowButton>(kStandardId, ButtonText{{}, 1021});
    m_eyedropper = std::make_unique<UIWindowButton>(kEyedropperId, ButtonText{{}, 5017},
                                                    QStringLiteral("color_picker.bmp"));
}

UIPalettePopup::~UIPalettePopup() = default;

UIResult UIPalettePopup::onCreate(const UIMessage&)
{
    for (UIWindow* child : std::initializer_list<UIWindow*>{m_gridList.get(), m_chooserList.get(),
                                                            m_standard.get(), m_eyedropper.get()}) {
        if (!child->create(this, QString()))
            return -1;
    }
    // A chosen cell goes straight to the colour button.
    m_gridList->setNotifyWindow(m_owner);
    // The chooser is filled before showPalette selects and scrolls to a row in it.
    fillChooser();
    readPaletteSetting();
    showPalette(currentPaletteNumber(), m_owner->colour());
    return 0;
}

void UIPalettePopup::fillChooser()
{
    m_chooser->clear();
    for (int i = 0; i < paletteCount(); ++i)
        m_chooser->addString(ui::palette(i)->name);
}

void UIPalettePopup::showPalette(int number, ColourRef colour)
{
    m_grid->setPalette(ui::palette(number));
    m_chooser->setSelected(number);
    // A colour not in the palette (index -1) leaves no cell selected and the grid scrolled to its
    // top.
    if (number >= 0 && number < m_chooser->count())
        m_chooserList->scrollToItem(number);
    const int cell = paletteIndexOf(m_grid->palette(), colour);
    m_grid->setSelected(cell);
    m_gridList->refreshRows();
    if (cell >= 0)
        m_gridList->scrollToItem(cell);
    else
        m_gridList->setScrollPosition({0, 0});
}

UIResult UIPalettePopup::onSize(const UIMessage&)
{
    // The palette list sits on the left and the grid from x 180, both ending 50 pixels above the
    // bottom, where paint() draws the dividing line. The two buttons sit 4 pixels apart about the
    // centre, 10 pixels above the bottom.
    const QRect c = clientRect();
    const int bottom = c.bottom() + 1;
    const int centre = c.width() / 2;
    const int w = metric::colourPickerButtonBase + 45;
    const int h = metric::pushButtonHeight;
    m_gridList->moveWindow(180, 1, c.right() - 180, bottom - 50 - 1);
    m_chooserList->moveWindow(1, 1, 179, bottom - 51);
    m_standard->moveWindow(centre - w - 2, bottom - h - 10, w, h);
    m_eyedropper->moveWindow(centre + 2, bottom - h - 10, w, h);
    return 0;
}

void UIPalettePopup::paint(UIPaintDC& dc)
{
    const QRect c = clientRect();
    drawSteppedGradient(dc, c, rgb(150, 150, 150), rgb(240, 240, 240),
                        GradientDirection::BottomToTop);
    const int line = c.bottom() + 1 - 50;
    dc.line(0, line, c.width(), line, rgb(0, 0, 0));
    dc.frameRect(0, 0, c.width(), c.height(), theme().colourRef(ThemeColour::FormFrame));
}

UIResult UIPalettePopup::onCommand(const UIMessage& m)
{
    // The low word of wParam is the child's id; for the chooser, lParam is its selected row.
    switch (loWord(m.wParam)) {
    case kChooserId:
        choosePalette(m.lParam);
        break;
    case kStandardId:
        runStandardColours();
        break;
    case kEyedropperId:
        runEyedropper();
        break;
    default:
        break;
    }
    return 0;
}

void UIPalettePopup::choosePalette(int number)
{
    const Palette* chosen = ui::palette(number);
    if (!chosen)
        return;
    // Written to the settings when the pop-up closes; the button is not told.
    setCurrentPaletteNumber(number);
    m_grid->setPalette(chosen);
    m_gridList->refreshRows();
    m_gridList->setScrollPosition({0, 0});
    m_grid->setSelected(0);
    m_grid->setSelected(-1);
    m_grid->refresh();
}

void UIPalettePopup::runStandardColours()
{
    // The chooser is application-modal, which keeps the pop-up and the frame from taking input
    // while it runs; a disabled owner would also disable the chooser it owns.
    UIPopupLoop::Suspension suspended(m_owner->popupLoop());
    // The frame and the pop-up may be destroyed while the modal chooser runs, so after it returns
    // the QPointers are checked before either is touched.
    QPointer<UIWindowApp> frame = frameOf(m_owner);
    if (frame)
        frame->disableWindow();
    QPointer<UIPalettePopup> self(this);
    const std::optional<ColourRef> chosen = chooseColour(this, m_owner->colour());
    if (frame)
        frame->enableWindow();
    if (!self || !chosen)
        return;
    // The colour goes to the button as a WM_COMMAND from kStandardId, the same path the eyedropper
    // uses, and onCommand turns it into choose(), which ends the loop.
    sendTo(m_owner, UIMessage{{}, WM_COMMAND, kStandardId, std::int32_t(*chosen)});
    m_grid->setSelected(paletteIndexOf(m_grid->palette(), *chosen));
}

void UIPalettePopup::runEyedropper()
{
    UIPopupLoop::Suspension suspended(m_owner->popupLoop());
    QPointer<UIWindowApp> frame = frameOf(m_owner);
    // The pop-up is disabled and hidden while the sampler runs in a 30-pixel strip just below the
    // button.
    disableWindow();
    hideWindow();
    if (frame)
        frame->disableWindow();
    const QRect button = screenRectOf(*m_owner);
    UIColorSampler::setPlace(QRect(button.left(), button.bottom() + 1, button.width(), 30));
    QPointer<UIPalettePopup> self(this);
    {
        UIColorSampler sampler;
        // The sampler runs modal with no owner and is destroyed at the end of this block, before
        // takeSample() fetches its result.
        sampler.runModal(static_cast<UIWindow*>(nullptr), UIColorSampler::kResource);
    }
    if (frame)
        frame->enableWindow();
    const ColourRef sample = UIColorSampler::takeSample();
    if (!self)
        return;
    enableWindow();
    // No sample brings the pop-up back for another choice, while a sample is sent on like a
    // standard-chooser result.
    if (sample == kNoColour)
        showWindow();
    else
        sendTo(m_owner, UIMessage{{}, WM_COMMAND, kStandardId, std::int32_t(sample)});
}

UIColorButton::UIColorButton(int controlId)
    : UIWindowButton(controlId, "UIComboBox", 0, {}, {}, kSmallFont, ButtonKind::Push),
      m_popup(std::make_unique<UIPalettePopup>(this))
{
    setTakesFocus(false);
}

UIColorButton::~UIColorButton()
{
    if (m_loop)
        m_loop->end();
}

UIResult UIColorButton::onCreate(const UIMessage& m)
{
    UIWindowButton::onCreate(m);
    // The pop-up is a parentless frameless tool window kept on top, created with the button;
    // dropDown moves it each time it opens.
    if (!m_popup->create(nullptr, QString(), WS_POPUP))
        return -1;
    m_popup->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_popup->moveWindow(0, 0, kPopupWidth, kPopupHeight);
    return 0;
}

UIResult UIColorButton::onDestroy(const UIMessage&)
{
    // A running drop-down is ended before its pop-up is destroyed.
    if (m_loop)
        m_loop->end();
    m_popup->destroyWindow();
    return 0;
}

void UIColorButton::setColour(ColourRef colour)
{
    // The top byte is cleared and the grid selection follows, but nothing is notified and a later
    // drop-down will not report it as chosen.
    m_colour = colour & 0xFFFFFF;
    if (m_popup->exists())
        m_popup->grid().setSelected(paletteIndexOf(m_popup->palette(), m_colour));
    refresh();
}

void UIColorButton::clicked()
{
    dropDown();
}

bool UIColorButton::dropDown()
{
    // Refused while already open, before the windows exist, or when the popup lock is held
    // elsewhere; true means a drop-down ran.
    if (m_loop || !exists() || !m_popup->exists())
        return false;
    UIPopupLock lock(this);
    if (!lock.owned())
        return false;
    const UIFocusReturn focus;

    // The setting is re-read before each drop-down and written back after it, so a palette
    // switched in the pop-up persists.
    readPaletteSetting();
    m_popup->showPalette(currentPaletteNumber(), m_colour);
    notify(kColourPopupOpening, 0);

    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect place = comboListRect(screenRectOf(*this), kPopupWidth, kPopupHeight, 0, 0, 0,
                                      screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    m_popup->moveWindow(place.x(), place.y(), place.width(), place.height());
    attachPopup(*m_popup, *this);
    m_popup->showWindow();
    m_popup->raise();

    m_chosen = false;
    QPointer<UIColorButton> self(this);
    // m_loop points at this stack loop while it runs, so choose(), onDestroy and the destructor
    // can end it, and it is cleared before the loop goes out of scope.
    UIPopupLoop loop(m_popup.get());
    m_loop = &loop;
    loop.run(this);
    // The loop and each notification may destroy the button, so self is checked after each before
    // any member is touched.
    if (!self)
        return true; // destroyed while open: nothing is left to tell
    m_loop = nullptr;
    writePaletteSetting();
    notify(kColourPopupClosed, 0);
    if (!self)
        return true;
    m_popup->hideWindow();
    // kColourChosen is sent after the pop-up is hidden, and only when choose() ran during the
    // loop.
    if (m_chosen)
        notify(kColourChosen, std::int32_t(m_colour));
    return true;
}

void UIColorButton::choose(ColourRef colour)
{
    m_colour = colour & 0xFFFFFF;
    m_chosen = true;
    if (m_loop)
        m_loop->end();
    refresh();
}

UIResult UIColorButton::onCommand(const UIMessage& m)
{
    // Grid notifications carry a cell index, turned into a colour through the current palette,
    // while standard-chooser and eyedropper results carry the colour itself.
    if (m.wParam == UIPalettePopup::kGridId)
        choose(paletteColour(m_popup->palette(), m.lParam));
    else if (m.wParam == UIPalettePopup::kStandardId)
        choose(ColourRef(m.lParam));
    return 0;
}

void UIColorButton::paint(UIPaintDC& dc)
{
    const QRect r = clientRect();
    const bool enabled = look() != ButtonLook::Disabled;
    drawComboSkin(*dc.painter(), r, look());
    // The swatch is 15 pixels wide, 6 in from the left and 4 from the top and bottom, and is
    // filled two pixels inside its frame only when enabled. The numbers start at x 25; a 100-pixel
    // button gives them 55 pixels, never less than 0.
    const QRect swatch(6, 4, 15, r.height() - 8);
    if (enabled)
        dc.fillRect(swatch.adjusted(2, 2, -2, -2), toQColor(m_colour));
    dc.frameRect(swatch.left(), swatch.top(), swatch.right() + 1, swatch.bottom() + 1,
                 rgb(0, 0, 0));
    const ColourRef ink =
        theme().colourRef(enabled ? ThemeColour::ComboText : ThemeColour::ComboTextDisable);
    dc.drawText(kSmallFont, colourNumbersText(m_colour, ui::palette(currentPaletteNumber())),
                QRect(25, 0, std::max(0, r.width() - 20 - 25), r.height()),
                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, ink);
}

} // namespace ui
