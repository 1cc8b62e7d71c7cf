/*
 * Runs a modal font chooser pop-up over process-wide FontChooserState. chooseFont resets that
 * state from the current font and the stored settings, places the window on the desktop, and runs
 * a UIPopupLoop under UIPopupLock. While it runs, UIFontWindow's controls write italic, weight,
 * preview size and sample choice into the state, and UIFontRows reads them to draw each font list
 * row in its own face. OK copies the selected list entry into the state and ends the loop.
 * chooseFont then saves the settings and restores the remembered height. A font list rebuild
 * during the run ends the loop through the refresh hook.
 */
#include "UIFontWindow.h"

#include "UIEdit.h"
#include "UIFocusReturn.h"
#include "UIFonts.h"
#include "UIPopupLoop.h"
#include "UIStatic.h"
#include "UIWindowButton.h"
#include "UIWindowScaleBar.h"

#include <platform/Settings.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {

const QString kPreviewKey = QStringLiteral("PreviewSize");
const QString kShowSampleKey = QStringLiteral("ShowSelectedText");

// One state serves every call; chooseFont resets its choice fields each time, while previewSize
// and showSample carry over when no setting is stored.
FontChooserState& chooserState()
{
    static FontChooserState state;
    return state;
}

// The loop and window of the running chooser.
QPointer<UIPopupLoop>& runningLoop()
{
    // QPointer becomes null once its object is destroyed, so the hook and endPopup can test it.
    static QPointer<UIPopupLoop> loop;
    return loop;
}
QPointer<UIFontWindow>& runningWindow()
{
    static QPointer<UIFontWindow> window;
    return window;
}

// The listed face a name stands for: itself when listed, else the face the font configuration
// draws for it, so that a Windows name such as "Arial" finds its installed twin.
QString listedFace(const QString& name)
{
    // Example: if "Arial" is not listed, the row findFont returns has another name, so
    // matchedFontFamily's answer is used, or the name itself when that answer is empty.
    const auto& fonts = fontList();
    const int at = findFont(fonts, name);
    if (at >= 0 && fonts[size_t(at)].faceName.compare(name, Qt::CaseInsensitive) == 0)
        return name;
    const QString drawn = matchedFontFamily(name);
    return drawn.isEmpty() ? name : drawn;
}

} // namespace

QRect keepOnDesktop(QRect rect, const QRect& desktop)
{
    // The order matters: left then right, so a rectangle wider than the desktop ends
    // right-aligned. Example, desktop 0–1023: x 900, width 300 has right 1199, so it moves to left
    // 724.
    if (rect.left() < desktop.left())
        rect.moveLeft(desktop.left());
    if (rect.right() > desktop.right())
        rect.moveRight(desktop.right());
    if (rect.bottom() > desktop.bottom())
        rect.moveBottom(desktop.bottom());
    if (rect.top() < desktop.top())
        rect.moveTop(desktop.top());
    return rect;
}

std::optional<UIFontDescription> chooseFont(UIWindow* owner, const QRect& screenRect,
                                            const UIFontDescription* current,
                                            const QString* sampleText)
{
    // While another pop-up holds the lock, no chooser opens and the state is untouched.
    if (UIPopupLock::holder())
        return std::nullopt;
    FontChooserState& state = chooserState();
    state.result = UIFontDescription{};
    state.sampleText.clear();
    state.chosen = false;
    // Building the list here puts the wait cursor before the window shows rather than during its
    // first paint.
    static_cast<void>(fontList()); // built under the wait cursor before the window shows
    if (sampleText)
        state.sampleText = sampleText->left(1000);
    if (current) {
        state.result = *current;
        // The face is cut to 31 characters, and underline, strike-out and orientation are cleared.
        // The height is kept aside because OK replaces result with a list entry whose height is
        // the enumerated one.
        state.result.faceName = current->faceName.left(kFaceNameChars - 1);
        state.result.underline = 0;
        state.result.strikeOut = 0;
        state.result.orientation = 0;
        state.rememberedHeight = current->height;
    } else {
        state.result.height = 30;
        state.result.weight = 400;
        state.result.outPrecision = 1;
        state.result.clipPrecision = 2;
        state.result.quality = 1;
        state.result.pitchAndFamily = 22;
        state.result.faceName = QStringLiteral("Arial");
        state.rememberedHeight = 30;
    }
    int stored = 0;
    // A stored preview size is clamped to 36–100; for example, 20 becomes 36.
    if (platform::readSettingInt(platform::kFontPopupSection, kPreviewKey, stored))
        state.previewSize = std::clamp(stored, kPreviewMinimum, kPreviewMaximum);
    if (platform::readSettingInt(platform::kFontPopupSection, kShowSampleKey, stored))
        state.showSample = stored;

    const QScreen* screen =
        owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect place =
        keepOnDesktop(screenRect, screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    {
        // Leaving this block drops the lock and the window before the focus guard, so the keys go
        // back only after the window has gone.
        const UIFocusReturn focus; // the window takes the keys while it is open
        // Not a Qt child of the owner: the owner going away must not delete it under us.
        auto window = std::make_unique<UIFontWindow>(state);
        UIPopupLock lock(window.get());
        // Without the lock or a created window nothing runs, and chosen stays false.
        if (lock.owned() && window->create(nullptr, QString(), WS_POPUP)) {
            window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            window->moveWindow(place.x(), place.y(), place.width(), place.height());
            window->showWindow();
            window->raise();
            window->activateWindow();
            UIPopupLoop loop(window.get());
            // The loop lives on this stack frame, so the pointer and the hook are cleared right
            // after run returns.
            runningLoop() = &loop;
            // A rebuilt list ends the window: its rows stand for entries of the old one.
            setFontListRefreshHook([] {
                if (runningLoop())
                    runningLoop()->end();
            });
            runningWindow() = window.get();
            // run returns only once end is called by OK, Cancel or the refresh hook.
            loop.run(owner);
            setFontListRefreshHook({});
            runningLoop() = nullptr;
            window->destroyWindow();
        }
    }
    // Settings are written on every path, including cancel and a window that never opened.
    platform::writeSettingInt(platform::kFontPopupSection, kPreviewKey, state.previewSize);
    platform::writeSettingInt(platform::kFontPopupSection, kShowSampleKey, state.showSample);
    if (!state.chosen)
        return std::nullopt;
    // The chosen font gets the original height back, or 30 without a current font.
    state.result.height = state.rememberedHeight;
    return state.result;
}

UIFontRows::UIFontRows(const FontChooserState& state)
    : UIWindowListBoxClient("UIWindowListBoxClient"), m_state(state)
{
}

int UIFontRows::count() const
{
    // Rows come straight from the live list, so a rebuild changes the count at once.
    return int(fontList().size());
}

QFont UIFontRows::rowFont(int index) const
{
    const UIFontDescription& font = fontList()[size_t(index)];
    // Each face is shown at the preview size with the chooser's weight and italic, so toggling
    // Bold or Italic restyles every row.
    FontSpec spec{font.faceName, m_state.previewSize, m_state.result.weight,
                  m_state.result.italic != 0};
    QFont qfont = makeFont(spec);
    // A face reported narrower or wider than its height keeps that proportion.
    if (font.width > 0 && font.height > 0)
        qfont.setStretch(std::clamp(100 * font.width * 2 / font.height, 1, 4000));
    // No font merging, so characters the face lacks are not borrowed from another font and the
    // preview shows only this face.
    qfont.setStyleHint(QFont::AnyStyle, QFont::NoFontMerging);
    return qfont;
}

QString UIFontRows::rowText(int index) const
{
    // The sample text replaces the face name only when the box is on and there is text.
    if (m_state.showSample && !m_state.sampleText.isEmpty())
        return m_state.sampleText;
    return fontList()[size_t(index)].faceName;
}

void UIFontRows::drawItem(UIPaintDC& dc, int index, const QRect& rect, RowLook look)
{
    drawRow(dc, index, rect, look, QString());
    // drawRow paints the row's background with no text; an entry of height 0 gets nothing more.
    if (fontList()[size_t(index)].height == 0)
        return;
    dc.selectFont(rowFont(index));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    // White on the selected row, black elsewhere; the background stays visible through transparent
    // mode.
    dc.setTextColour(index == selected() ? rgb(255, 255, 255) : rgb(0, 0, 0));
    dc.drawText(rowText(index), rect.adjusted(10, 0, 0, 0),
                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

UIFontWindow::UIFontWindow(FontChooserState& state)
    : UIControl(0, "UIFontWindow", CS_SAVEBITS), m_state(state)
{
    const ColourRef ink = rgb(0, 0, 0);
    const ColourRef greyed = rgb(110, 110, 110);
    auto rows = std::make_unique<UIFontRows>(state);
    // The raw pointer is taken before the list box takes ownership of the rows.
    m_rows = rows.get();
    m_list = std::make_unique<UIWindowListBox>(kFontList, std::move(rows));
    m_ok = std::make_unique<UIWindowButton>(kOk, ButtonText{{}, 1007});
    m_cancel = std::make_unique<UIWindowButton>(kCancel, ButtonText{{}, 1008});
    m_italic = std::make_unique<UIWindowCheckBox>(kItalic, ButtonText{{}, 1022}, ink, greyed);
    m_bold = std::make_unique<UIWindowCheckBox>(kBold, ButtonText{{}, 1023}, ink, greyed);
    m_showSample =
        std::make_unique<UIWindowCheckBox>(kShowSample, ButtonText{{}, 1024}, ink, greyed);
    // The name box allows 255 characters, with a fixed grey background and white text instead of
    // the theme's.
    m_name = std::make_unique<UIEdit>(kNameBox, 0, 255, rgb(150, 150, 150), rgb(255, 255, 255));
    m_nameLabel = std::make_unique<UIStatic>(
        kLabel, QString(), ink, greyed, FontSpec{QStringLiteral("MS Sans Serif"), -11, 700},
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, 1025);
    m_preview = std::make_unique<UIWindowScaleBar>(kPreviewSize, kPreviewMinimum, kPreviewMaximum);
    m_previewLabel = std::make_unique<UIStatic>(
        kLabel, QString(), ink, greyed, FontSpec{QStringLiteral("MS Sans Serif"), -11, 700},
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, 1027);
}

UIFontWindow::~UIFontWindow() = default;

UIFontWindow* UIFontWindow::running()
{
    return runningWindow();
}

UIResult UIFontWindow::onCreate(const UIMessage&)
{
    // Children exist as windows only after this loop; if any fails, onCreate answers -1.
    for (UIWindow* child : std::initializer_list<UIWindow*>{
             m_list.get(), m_ok.get(), m_cancel.get(), m_italic.get(), m_bold.get(),
             m_showSample.get(), m_name.get(), m_nameLabel.get(), m_preview.get(),
             m_previewLabel.get()}) {
        if (!child->create(this, QString()))
            return -1;
    }
    // Row height is the preview size plus 10, for example 36 gives 46.
    m_rows->setRowHeight(m_state.previewSize + 10);
    m_list->refreshRows();
    // The nearest listed face is selected; with no exact match this is the next name in order, and
    // -1 leaves no selection.
    const int row = findFont(listedFace(m_state.result.faceName));
    if (row >= 0) {
        m_rows->setSelected(row);
        m_list->scrollToItem(row);
    }
    m_bold->setChecked(m_state.result.weight == 700);
    m_italic->setChecked(m_state.result.italic != 0);
    // Without sample text the show-sample box is unchecked and disabled, so rowText always shows
    // names.
    if (m_state.sampleText.isEmpty()) {
        m_showSample->setChecked(false);
        m_showSample->disableWindow();
    } else {
        m_showSample->setChecked(m_state.showSample != 0);
    }
    // The name as given: finding it as typed text could move the selection off its twin.
    m_fillingName = true;
    m_name->setText(m_state.result.faceName);
    m_fillingName = false;
    m_preview->setValue(m_state.previewSize);
    return 0;
}

UIResult UIFontWindow::onSize(const UIMessage&)
{
    const QRect c = clientRect();
    // r and b are one past the client area. The list takes everything below the 65-pixel top band
    // and above the 40-pixel bottom band, for example a 400-pixel-tall client gives 295.
    const int l = c.left(), t = c.top(), r = c.right() + 1, b = c.bottom() + 1;
    const int line = metric::panelLayoutValue;
    m_previewLabel->moveWindow(l + 10, 12, 80, line);
    m_preview->moveWindow(l + 95, 12, 200, metric::scaleBarHeight);
    m_nameLabel->moveWindow(l + 10, t + 38, 80, line);
    m_name->moveWindow(l + 95, t + 38, 200, line);
    m_showSample->moveWindow(l + 330, t + 38, m_showSample->naturalWidth(), line);
    m_list->moveWindow(l, t + 65, r - l, std::max(0, b - t - 105));
    // The selection made at creation comes into view once the list has its size.
    if (m_rows->selected() >= 0)
        m_list->scrollToItem(m_rows->selected());
    const int italicWidth = m_italic->naturalWidth();
    m_italic->moveWindow(l + 10, b - 30, italicWidth, line);
    // Bold follows Italic with a 10-pixel gap, both sized to their text.
    m_bold->moveWindow(l + italicWidth + 20, b - 30, m_bold->naturalWidth(), line);
    // Cancel and OK are 80 wide, right-aligned with 10-pixel gaps.
    m_cancel->moveWindow(r - 180, b - 32, 80, metric::pushButtonHeight);
    m_ok->moveWindow(r - 90, b - 32, 80, metric::pushButtonHeight);
    return 0;
}

void UIFontWindow::paint(UIPaintDC& dc)
{
    const QRect c = clientRect();
    // A 40-pixel gradient under the buttons and a grey 65-pixel band behind the top controls match
    // the layout in onSize.
    drawSteppedGradient(dc, QRect(c.left(), c.bottom() + 1 - 40, c.width(), 40), rgb(150, 150, 150),
                        rgb(240, 240, 240), GradientDirection::BottomToTop);
    dc.fillRect(QRect(c.left(), c.top(), c.width(), 65), QColor(190, 190, 190));
    dc.frameRect(c.left(), c.top(), c.right() + 1, c.bottom() + 1,
                 theme().colourRef(ThemeColour::FormFrame));
}

void UIFontWindow::endPopup()
{
    // Ending the loop makes chooseFont's run return; with no loop running, nothing happens.
    if (runningLoop())
        runningLoop()->end();
}

void UIFontWindow::redrawList()
{
    m_rows->refresh();
}

void UIFontWindow::findTyped()
{
    // Only the first 200 typed characters are used. Empty text leaves the selection, and a match
    // already selected is not scrolled again.
    const QString typed = m_name->text().left(200);
    if (typed.isEmpty())
        return;
    const int row = findFont(typed);
    if (row >= 0 && row != m_rows->selected()) {
        m_rows->setSelected(row);
        m_list->scrollToItem(row);
    }
}

UIResult UIFontWindow::onCommand(const UIMessage& m)
{
    // The low word of wParam is the control id and the high word is its notification code.
    const int id = loWord(m.wParam);
    const int code = hiWord(m.wParam);
    switch (id) {
    case kOk: {
        const int row = m_rows->selected();
        // OK with no selected row beeps and keeps the window open.
        if (row < 0) {
            QApplication::beep();
            break;
        }
        // The list entry replaces result, but the chooser's italic and weight are kept; chooseFont
        // restores the height afterwards.
        const std::uint8_t italic = m_state.result.italic;
        const std::int32_t weight = m_state.result.weight;
        m_state.result = fontList()[size_t(row)];
        m_state.result.italic = italic;
        m_state.result.weight = weight;
        m_state.chosen = true;
        endPopup();
        break;
    }
    case kCancel:
        endPopup();
        break;
    case kItalic:
        // A nonzero lParam means the box is checked.
        m_state.result.italic = m.lParam ? 1 : 0;
        redrawList();
        break;
    case kBold:
        m_state.result.weight = m.lParam ? 700 : 400;
        redrawList();
        break;
    case kShowSample:
        m_state.showSample = m.lParam ? 1 : 0;
        redrawList();
        break;
    case kNameBox:
        if (!m_fillingName)
            findTyped();
        break;
    case kPreviewSize:
        // The start-of-change notification is ignored; any other carries the new size in lParam.
        if (code == kScaleChangeStarts)
            break;
        m_state.previewSize = m.lParam;
        m_rows->setRowHeight(m.lParam + 10);
        redrawList();
        break;
    case kFontList:
        // lParam is the clicked row, checked against the live list. Setting the name sends
        // kNameBox, and findTyped moves the selection only when the first match is another row.
        if (m.lParam >= 0 && m.lParam < int(fontList().size()))
            m_name->setText(fontList()[size_t(m.lParam)].faceName);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace ui
