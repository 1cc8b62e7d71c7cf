#include "UIColorSampler.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace ui {

namespace {

struct SamplerState {
    ColourRef sample = kNoColour;
    QRect place;
};

SamplerState& state()
{
    static SamplerState instance;
    return instance;
}

constexpr std::uint32_t kEndCommand = 2;

} // namespace

std::optional<ColourRef> sampleScreenPixel(QPoint global)
{
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        return std::nullopt;
    const QPoint local = global - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull())
        return std::nullopt;
    return fromQColor(pixel.pixelColor(0, 0));
}

UIColorSampler::UIColorSampler() = default;

UIColorSampler::~UIColorSampler()
{
    if (m_sampling)
        finish(true);
}

void UIColorSampler::setPlace(const QRect& place)
{
    state().place = place;
}

QRect UIColorSampler::place()
{
    return state().place;
}

ColourRef UIColorSampler::sample()
{
    return state().sample;
}

ColourRef UIColorSampler::takeSample()
{
    return std::exchange(state().sample, kNoColour);
}

QCursor UIColorSampler::eyedropperCursor()
{
    // Monochrome like the rest of the cursors: a bitmap and its mask, drawn once.
    static const QCursor cursor = [] {
        QBitmap shape(32, 32);
        QBitmap mask(32, 32);
        shape.fill(Qt::color0);
        mask.fill(Qt::color0);
        const auto draw = [](QBitmap& bitmap, int grow) {
            QPainter p(&bitmap);
            p.setPen(QPen(Qt::color1, 3 + grow, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(9, 22, 17, 14); // the glass tube down to the tip at (8, 23)
            p.setPen(QPen(Qt::color1, 6 + grow, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(17, 14, 22, 9); // the collar
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::color1);
            p.drawEllipse(QPointF(24.5, 7.5), 3.5 + grow / 2.0, 3.5 + grow / 2.0); // the bulb
            p.drawRect(QRect(8 - grow / 2, 22 - grow / 2, 2 + grow, 2 + grow));
        };
        draw(shape, 0);
        draw(mask, 2);
        return QCursor(shape, mask, 8, 23);
    }();
    return cursor;
}

UIResult UIColorSampler::onInitDialog(const UIMessage&)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QRect where = state().place.isValid() ? state().place : QRect(0, 0, 81, 30);
    setGeometry(where);
    return 1; // creation has already posted the after-create message
}

UIResult UIColorSampler::onAfterCreate(const UIMessage&)
{
    if (m_sampling || hasTimer(kStartTimer))
        return 0;
    state().sample = rgb(255, 255, 255);
    showWindow();
    redraw();
    setTimer(kStartTimer, 50);
    return 0;
}

void UIColorSampler::paint(UIPaintDC& dc)
{
    const QRect r = clientRect();
    const ColourRef sample = state().sample == kNoColour ? rgb(255, 255, 255) : state().sample;
    dc.fillRect(r, toQColor(sample));
    dc.frameRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, rgb(0, 0, 0));
}

UIResult UIColorSampler::onTimer(const UIMessage& m)
{
    if (m.wParam == kStartTimer) {
        killWindowTimer(kStartTimer);
        startSampling();
    } else if (m.wParam == kPollTimer && m_sampling) {
        // The screen under a pointer at rest can change too.
        takeAt(QCursor::pos());
    }
    return 0;
}

void UIColorSampler::startSampling()
{
    // The pointer and the keyboard come here wherever the pointer is, until a press or a key.
    // Sampling follows the pointer's moves and a short timer instead of polling without rest.
    state().sample = rgb(255, 255, 255);
    m_sampling = true;
    grabMouse(eyedropperCursor());
    grabKeyboard();
    QGuiApplication::setOverrideCursor(eyedropperCursor());
    setTimer(kPollTimer, 50);
}

void UIColorSampler::takeAt(QPoint global)
{
    const std::optional<ColourRef> pixel = sampleScreenPixel(global);
    if (!pixel)
        return;
    m_haveSample = true;
    if (*pixel == state().sample)
        return;
    state().sample = *pixel;
    repaint();
}

UIResult UIColorSampler::onMouseMove(const UIMessage& m)
{
    if (m_sampling)
        takeAt(mapToGlobal(clientOrigin() + pointOf(m)));
    return 0;
}

UIResult UIColorSampler::onLButtonDown(const UIMessage& m)
{
    if (m_sampling) {
        takeAt(mapToGlobal(clientOrigin() + pointOf(m)));
        // Where the screen cannot be read, the white the window starts with is no answer.
        finish(!m_haveSample);
    }
    return 0;
}

UIResult UIColorSampler::onNcLButtonDown(const UIMessage&)
{
    if (m_sampling)
        finish(!m_haveSample);
    return 0;
}

UIResult UIColorSampler::onKeyDown(const UIMessage&)
{
    if (m_sampling)
        finish(true);
    return 0;
}

UIResult UIColorSampler::onSysKeyDown(const UIMessage& m)
{
    return onKeyDown(m);
}

void UIColorSampler::finish(bool cancelled)
{
    m_sampling = false;
    m_taken = !cancelled;
    killWindowTimer(kPollTimer);
    if (cancelled)
        state().sample = kNoColour;
    QGuiApplication::restoreOverrideCursor();
    releaseKeyboard();
    releaseMouse();
    post(WM_COMMAND, kEndCommand, 0);
}

UIResult UIColorSampler::onCommand(const UIMessage& m)
{
    if (loWord(m.wParam) == kEndCommand) {
        // Closed some other way before a press took a colour: nothing was chosen.
        if (m_sampling)
            finish(true);
        if (!m_taken)
            state().sample = kNoColour;
        killWindowTimer(kStartTimer);
        endDialog(IDOK);
    }
    return 0;
}

} // namespace ui
