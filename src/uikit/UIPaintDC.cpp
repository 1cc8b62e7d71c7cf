/*
 * Implements the drawing context that windows paint through on top of a QPainter: text formatting,
 * rectangles, lines, rounded rectangles, and the stepped colour gradient the theme uses. Most
 * calls do nothing when no painter is attached. FontSpec values become QFonts through makeFont.
 * The DC's text colour and background mode decide how drawTextIn paints. The font-taking drawText
 * overload sets a font for one call, then puts back both the painter and these fields. Rectangles
 * given by left, top, right and bottom treat right and bottom as exclusive.
 */
#include "UIPaintDC.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace ui {

QFont makeFont(const FontSpec& spec)
{
    QFont font(spec.face);
    font.setStyleHint(QFont::SansSerif);
    // The weight is clamped to 1..1000, the range QFont::Weight takes.
    font.setWeight(QFont::Weight(std::clamp(spec.weight, 1, 1000)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    if (spec.height < 0) {
        font.setPixelSize(-spec.height);
    } else if (spec.height > 0) {
        // A positive height is the cell (ascent + descent); scale the em size to fit it.
        font.setPixelSize(spec.height);
        // Example: a height of 20 whose 20-pixel font measures 24 pixels tall is set to 20 * 20 /
        // 24 = 16 pixels.
        const int cell = QFontMetrics(font).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, spec.height * spec.height / cell));
    }
    return font;
}

UIPaintDC::UIPaintDC(QPainter* painter) : m_painter(painter) {}

namespace {

// DT_CENTER wins over DT_RIGHT. Vertical placement is honoured only for single-line text; wrapped
// text always starts at the top.
int alignmentOf(unsigned format)
{
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    return flags;
}

// '&' marks a mnemonic unless DT_NOPREFIX; "&&" is a literal ampersand.
QString withoutPrefix(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Example: "&File" gives "File", "A&&B" gives "A&B", and a trailing '&' is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

} // namespace

void UIPaintDC::drawTextIn(const QString& rawText, const QRect& rect, unsigned format)
{
    // Prefixes are removed before eliding so the '&' marks take no width. Elision measures with
    // the font already selected in the painter.
    QString text = (format & DT_NOPREFIX) ? rawText : withoutPrefix(rawText);
    if (format & DT_SINGLELINE)
        text.replace(u'\n', u' ').remove(u'\r');
    if (format & DT_END_ELLIPSIS)
        text = m_painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    const int flags = alignmentOf(format);
    if (m_backgroundMode == BackgroundMode::Opaque) {
        // An opaque background covers only the area the text uses, clipped to the rectangle.
        const QRect used = m_painter->boundingRect(rect, flags, text);
        m_painter->fillRect(used.intersected(rect), toQColor(m_backgroundColour));
    }
    m_painter->setPen(toQColor(m_textColour));
    m_painter->drawText(rect, flags, text);
}

void UIPaintDC::drawText(const QString& text, const QRect& rect, unsigned format)
{
    if (!m_painter)
        return;
    drawTextIn(text, rect, format);
}

void UIPaintDC::drawText(const FontSpec& font, const QString& text, const QRect& rect,
                         unsigned format, ColourRef colour)
{
    if (!m_painter)
        return;
    // The painter's save and restore do not cover the DC's own text colour and background mode, so
    // those are saved by hand. Text drawn this way is always transparent.
    m_painter->save();
    const ColourRef oldColour = m_textColour;
    const BackgroundMode oldMode = m_backgroundMode;
    m_painter->setFont(makeFont(font));
    m_backgroundMode = BackgroundMode::Transparent;
    if (colour != kNoColour)
        m_textColour = colour;
    drawTextIn(text, rect, format);
    m_textColour = oldColour;
    m_backgroundMode = oldMode;
    m_painter->restore();
}

void UIPaintDC::drawText(const FontSpec& font, int x, int y, const QString& text, ColourRef colour)
{
    if (!m_painter)
        return;
    m_painter->save();
    m_painter->setFont(makeFont(font));
    m_painter->setPen(toQColor(colour == kNoColour ? m_textColour : colour));
    // Here y is the top of the text; adding the ascent gives the baseline QPainter expects.
    m_painter->drawText(QPoint(x, y + m_painter->fontMetrics().ascent()), text);
    m_painter->restore();
}

void UIPaintDC::textOut(int x, int y, const QString& text, int length)
{
    if (!m_painter)
        return;
    // A length of 0 or less draws the whole string.
    const QString shown = length > 0 ? text.left(length) : text;
    const QFontMetrics metrics = m_painter->fontMetrics();
    if (m_backgroundMode == BackgroundMode::Opaque)
        m_painter->fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()),
                            toQColor(m_backgroundColour));
    m_painter->setPen(toQColor(m_textColour));
    m_painter->drawText(QPoint(x, y + metrics.ascent()), shown);
}

void UIPaintDC::frameRect(int left, int top, int right, int bottom, ColourRef colour)
{
    if (!m_painter || right <= left || bottom <= top)
        return;
    const QColor c = toQColor(colour);
    // Four 1-pixel lines drawn inside the exclusive bounds: for (0, 0, 10, 5) the right line is at
    // x 9 and the bottom line at y 4.
    m_painter->fillRect(QRect(left, top, right - left, 1), c);
    m_painter->fillRect(QRect(left, bottom - 1, right - left, 1), c);
    m_painter->fillRect(QRect(left, top, 1, bottom - top), c);
    m_painter->fillRect(QRect(right - 1, top, 1, bottom - top), c);
}

void UIPaintDC::fillRect(int left, int top, int right, int bottom, ColourRef colour)
{
    if (!m_painter || right <= left || bottom <= top)
        return;
    m_painter->fillRect(QRect(left, top, right - left, bottom - top), toQColor(colour));
}

void UIPaintDC::fillRect(const QRect& rect, const QColor& colour)
{
    if (!m_painter)
        return;
    m_painter->fillRect(rect, colour);
}

void UIPaintDC::roundRect(const QRect& rect, int cornerWidth, int cornerHeight, ColourRef fill,
                          ColourRef line, int lineWidth)
{
    if (!m_painter || rect.isEmpty())
        return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing);
    if (line == kNoColour || lineWidth <= 0) {
        m_painter->setPen(Qt::NoPen);
    } else {
        m_painter->setPen(QPen(toQColor(line), lineWidth));
    }
    m_painter->setBrush(toQColor(fill));
    // Keep the outline inside the rectangle, as the caller measured it.
    const double inset = (line == kNoColour ? 0 : lineWidth) / 2.0;
    const QRectF shape = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    m_painter->drawRoundedRect(shape, cornerWidth / 2.0, cornerHeight / 2.0);
    m_painter->restore();
}

void UIPaintDC::line(int x1, int y1, int x2, int y2, ColourRef colour)
{
    // A zero-length line is skipped, which also keeps steps below from being 0.
    if (!m_painter || (x1 == x2 && y1 == y2))
        return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setPen(QPen(toQColor(colour), 0));
    // Step the end back by one pixel towards the start: the end point is excluded.
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Example: from (0, 0) to (4, 2), steps is 4 and the line ends at (3, 1.5).
    const QPointF end(x1 + dx * double(steps - 1) / steps, y1 + dy * double(steps - 1) / steps);
    m_painter->drawLine(QPointF(x1, y1), end);
    m_painter->restore();
}

void UIPaintDC::selectFont(const QFont& font)
{
    if (m_painter)
        m_painter->setFont(font);
}

QFont UIPaintDC::font() const
{
    return m_painter ? m_painter->font() : QFont();
}

// Counts the colours from first to second when each channel climbs by at most 1 per step; a
// channel above its target drops to it at once. Example: (10, 20, 30) to (12, 20, 25) takes 3
// steps, the red distance plus 1. BottomToTop counts one fewer, and the result is never below 1.
int steppedGradientSteps(ColourRef first, ColourRef second, GradientDirection direction)
{
    int channel[3] = {redOf(first), greenOf(first), blueOf(first)};
    const int target[3] = {redOf(second), greenOf(second), blueOf(second)};
    int steps = 1;
    for (;;) {
        for (int i = 0; i < 3; ++i)
            channel[i] = std::min(channel[i], target[i]);
        if (channel[0] == target[0] && channel[1] == target[1] && channel[2] == target[2])
            break;
        ++steps;
        for (int& value : channel)
            ++value;
    }
    if (direction == GradientDirection::BottomToTop)
        --steps;
    return std::max(1, steps);
}

void drawSteppedGradient(UIPaintDC& dc, const QRect& rect, ColourRef first, ColourRef second,
                         GradientDirection direction)
{
    if (!dc.isValid() || rect.isEmpty())
        return;
    const bool vertical =
        direction == GradientDirection::TopToBottom || direction == GradientDirection::BottomToTop;
    const int extent = vertical ? rect.height() : rect.width();
    const int steps = steppedGradientSteps(first, second, direction);
    // Bands are cut at int(index * band): an extent of 10 with 3 steps gives rows 0-2, 3-5 and
    // 6-9, with the last band taking the remainder.
    const double band = double(extent) / steps;
    const int target[3] = {redOf(second), greenOf(second), blueOf(second)};
    int channel[3] = {redOf(first), greenOf(first), blueOf(first)};
    for (int index = 0;; ++index) {
        const int from = int(index * band);
        if (from >= extent)
            break;
        const int to = std::min(extent, int((index + 1) * band));
        const QColor colour(channel[0], channel[1], channel[2]);
        QRect piece;
        switch (direction) {
        case GradientDirection::TopToBottom:
            piece = QRect(rect.left(), rect.top() + from, rect.width(), to - from);
            break;
        case GradientDirection::BottomToTop:
            // The reversed directions lay out the same bands measured from the far edge.
            piece = QRect(rect.left(), rect.top() + extent - to, rect.width(), to - from);
            break;
        case GradientDirection::LeftToRight:
            piece = QRect(rect.left() + from, rect.top(), to - from, rect.height());
            break;
        case GradientDirection::RightToLeft:
            piece = QRect(rect.left() + extent - to, rect.top(), to - from, rect.height());
            break;
        }
        dc.fillRect(piece, colour);
        // The band in the second colour is drawn too: n bands hold the n colours from first to
        // second, so stopping before it would leave the far band unpainted.
        if (channel[0] == target[0] && channel[1] == target[1] && channel[2] == target[2])
            break;
        // Each band after the first moves every channel one step toward the target, never past it.
        for (int i = 0; i < 3; ++i)
            channel[i] = std::min(channel[i] + 1, target[i]);
    }
}

} // namespace ui
