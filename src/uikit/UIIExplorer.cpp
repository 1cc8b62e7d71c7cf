/*
 * Implements the browser window and its status strip. UIIExplorer owns an IEPogress strip and,
 * from onCreate on, a UIBrowserView child that reports navigation back through the BrowserEvents
 * methods. Each event updates the strip with setStatus; navigation and back/forward state changes
 * also post a WM_COMMAND to the parent. The public commands forward to the view and return 0 until
 * onCreate has made it. A one-shot timer started in onCreate moves keyboard focus into the view
 * four seconds later.
 */
#include "UIIExplorer.h"

#include <platform/StringTable.h>

#include <QApplication>

namespace ui {

namespace {

// The negative height asks makeFont for a 9-pixel em size; 400 is the weight.
const FontSpec kStatusFont{QStringLiteral("Small Fonts"), -9, 400};
constexpr int kAddressChars = 5000;

} // namespace

IEPogress::IEPogress() : UIControl(0, "IEPogress") {}

void IEPogress::setStatus(const QString& text, qint64 progress, qint64 maximum, bool busy)
{
    m_text = text.left(kAddressChars);
    m_progress = progress;
    m_maximum = maximum;
    m_busy = busy;
    refresh();
}

int IEPogress::barWidth(qint64 progress, qint64 maximum, int boxWidth)
{
    progress = std::max<qint64>(progress, 0);
    if (maximum < progress)
        maximum = progress;
    if (maximum <= 0)
        maximum = 1;
    // Example: progress 50 of 100 in a 200-pixel box gives 100. Progress 150 of 100 raises the
    // maximum to 150 and gives the full 200. Progress 0 of 0 gives 0, which is raised to 2.
    return int(std::max<qint64>(2, progress * boxWidth / maximum));
}

void IEPogress::paint(UIPaintDC& dc)
{
    const UITheme& t = theme();
    const QRect c = clientRect();
    dc.fillRect(c, t.colour(ThemeColour::IeStatusFill));
    const int half = c.height() / 2;
    drawSteppedGradient(dc, QRect(c.left(), half, c.width(), c.height() - half),
                        t.colourRef(ThemeColour::IeStatusGradient1),
                        t.colourRef(ThemeColour::IeStatusGradient2),
                        GradientDirection::TopToBottom);

    // With the box shown, 210 pixels on the right are kept free: the 200-pixel box sits 5 pixels
    // from the edge, with a 5-pixel gap before the text.
    const int textRight = c.right() + 1 - (showsProgressBox() ? 210 : 10);
    dc.drawText(kStatusFont, m_text,
                QRect(c.left() + 5, c.top(), textRight - c.left() - 5, c.height()),
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX,
                t.colourRef(ThemeColour::IeStatusFont));
    if (!showsProgressBox())
        return;
    const QRect box(c.right() + 1 - 205, c.top() + 4, 200, c.height() - 7);
    dc.fillRect(box, t.colour(ThemeColour::IeProgressFill));
    dc.frameRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1,
                 t.colourRef(ThemeColour::IeProgressFrame));
    // A busy strip shows the empty framed box without a bar.
    if (m_busy)
        return;
    // The 1-pixel inset keeps the bar inside the frame. The 2-pixel minimum width shrinks to 0
    // here, so a bar with no progress is invalid and is not drawn.
    const QRect bar =
        QRect(box.left(), box.top(), barWidth(m_progress, m_maximum, box.width()), box.height())
            .adjusted(1, 1, -1, -1);
    if (bar.isValid())
        drawSteppedGradient(dc, bar, t.colourRef(ThemeColour::IeProgressGradient1),
                            t.colourRef(ThemeColour::IeProgressGradient2),
                            GradientDirection::BottomToTop);
}

UIIExplorer::UIIExplorer(int controlId)
    : UIWindow(controlId), m_strip(std::make_unique<IEPogress>())
{
}

UIIExplorer::~UIIExplorer() = default;

bool UIIExplorer::prepareClass(UIWindowClass& windowClass)
{
    windowClass.name = QStringLiteral("UIIExplorer");
    windowClass.style = CS_SAVEBITS;
    return true;
}

UIResult UIIExplorer::onCreate(const UIMessage&)
{
    // The view is made before the strip. A failed strip creation returns -1 to report that
    // creating the window failed.
    m_view = new UIBrowserView(*this, this);
    if (!m_strip->create(this, QString()))
        return -1;
    m_view->show();
    // Focus moves into the view once, 4000 ms later, because onTimer kills the timer as it fires.
    setTimer(kFocusTimer, 4000);
    return 0;
}

UIResult UIIExplorer::onSize(const UIMessage&)
{
    const QRect c = clientRect();
    const int strip = metric::browserStatusHeight;
    // The view hangs 2 pixels past the left, top and right edges, and its bottom lands exactly on
    // the strip's top: y runs from -2 to c.height() - strip.
    if (m_view)
        m_view->setGeometry(QRect(QPoint(-2, -2) + clientOrigin(),
                                  QSize(c.width() + 4, std::max(0, c.height() - strip + 2))));
    m_strip->moveWindow(0, c.height() - strip, c.width(), strip);
    return 0;
}

UIResult UIIExplorer::onTimer(const UIMessage& m)
{
    if (m.wParam == kFocusTimer) {
        killWindowTimer(kFocusTimer);
        focus();
    }
    return 0;
}

void UIIExplorer::paint(UIPaintDC& dc)
{
    // Once the view exists it covers the client area; only before then is the placeholder text
    // painted.
    if (ready())
        return;
    const QRect c = clientRect();
    dc.fillRect(c, QColor(255, 255, 255));
    dc.drawText(FontSpec{QStringLiteral("MS Sans Serif"), -11, 400},
                StringTable::instance().text(2900), c, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                rgb(0, 0, 0));
}

int UIIExplorer::navigate(const QString& address)
{
    if (!ready())
        return 0;
    m_view->navigate(address.left(kAddressChars));
    return 1;
}

int UIIExplorer::back()
{
    if (!ready())
        return 0;
    if (m_backEnabled)
        m_view->goBack();
    return 1;
}

int UIIExplorer::forward()
{
    if (!ready())
        return 0;
    if (m_forwardEnabled)
        m_view->goForward();
    return 1;
}

int UIIExplorer::stop()
{
    if (!ready())
        return 0;
    m_view->stop();
    return 1;
}

int UIIExplorer::refresh()
{
    if (!ready())
        return 0;
    m_view->refresh();
    return 1;
}

void UIIExplorer::focus()
{
    if (!exists())
        return;
    // The child 10 pixels inside the client's top-left corner is the one taken for focus.
    QWidget* target = childAt(clientOrigin() + QPoint(10, 10));
    // The view's viewport stands for the view, which takes the keys.
    if (!target || (m_view && m_view->isAncestorOf(target)))
        target = m_view;
    if (target && !target->hasFocus())
        target->setFocus();
}

void UIIExplorer::tellParent(int code, int value)
{
    // The value goes into the high word of lParam: code 845 with value 1 gives 845 + 65536 =
    // 66381.
    postToHandle(parentHandle(), WM_COMMAND, std::uint32_t(controlId()),
                 std::int32_t(std::uint32_t(code) | std::uint32_t(value) << 16));
}

void UIIExplorer::beforeNavigate(const QUrl& address)
{
    m_strip->setStatus(address.toDisplayString(), 0, 0, true);
    tellParent(kBrowserNavigation, 1);
}

void UIIExplorer::documentComplete(const QUrl& address)
{
    m_strip->setStatus(address.toDisplayString(), 0, 0, false);
    tellParent(kBrowserNavigation, 0);
}

void UIIExplorer::progressChange(qint64 progress, qint64 maximum)
{
    // Progress updates keep the text set by the last navigation event.
    m_strip->setStatus(m_strip->text(), progress, maximum, false);
}

void UIIExplorer::commandStateChange(int command, bool enabled)
{
    // The reference is used only after the command is known to be forward or back. The parent
    // hears only changes; both states start false, so the first enable is reported.
    bool& state = command == UIBrowserView::kForwardCommand ? m_forwardEnabled : m_backEnabled;
    if (command != UIBrowserView::kForwardCommand && command != UIBrowserView::kBackCommand)
        return;
    if (state == enabled)
        return;
    state = enabled;
    tellParent(command == UIBrowserView::kForwardCommand ? kBrowserForwardState : kBrowserBackState,
               enabled ? 1 : 0);
}

} // namespace ui
