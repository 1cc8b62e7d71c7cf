/*
 * Builds the text of a PDF content stream in a byte buffer, each call appending its operands and
 * then its operator on a line of its own. Every number goes through number(), which writes
 * fixed-point digits and trims the ones that add nothing. Colours get 4 decimals and matrices 6.
 * Coordinates use the count setScale last chose, which is 2 until it is first called. Resource
 * names are written as given, so they must match names the file registers.
 */
#include "PdfContent.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace exporting::pdf {

namespace {

// Four decimals split each of the 255 steps of an 8-bit channel finer than one step.
constexpr int kColourDecimals = 4;
constexpr int kMatrixDecimals = 6;

} // namespace

void ContentStream::number(double value, int decimals)
{
    // NaN and infinities would make the stream unreadable, so they are written as 0.
    if (!std::isfinite(value))
        value = 0;
    char text[64];
    auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        // Only a value beyond any page's reach gets here; PDF readers take no exponents.
        m_bytes += value < 0 ? "-32767" : "32767";
        m_bytes += ' ';
        return;
    }
    // Trimming only happens after a decimal point, so the zeros of an integer such as 100 are
    // kept.
    if (std::find(text, end, '.') != end) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    // Trimming can leave "-0": -0.001 with 2 decimals becomes "-0.00", then "-0.", then "-0",
    // which is written as 0.
    if (end - text == 2 && text[0] == '-' && text[1] == '0')
        m_bytes += '0';
    else
        m_bytes.append(text, end - text);
    m_bytes += ' ';
}

void ContentStream::point(QPointF point)
{
    number(point.x(), m_decimals);
    number(point.y(), m_decimals);
}

void ContentStream::op(const char* name)
{
    m_bytes += name;
    m_bytes += '\n';
}

void ContentStream::setScale(double pixelsPerUnit)
{
    // Two decimals plus one for each power of ten in the scale, kept between 2 and 8: a scale of 1
    // gives 2, 10 gives 3, 300 gives 5 and 0.5 gives 2. A zero or non-finite scale gives 2.
    const double scale = std::abs(pixelsPerUnit);
    m_decimals = scale > 0 && std::isfinite(scale)
                     ? std::clamp(2 + int(std::ceil(std::log10(scale))), 2, 8)
                     : 2;
}

void ContentStream::save()
{
    op("q");
}

void ContentStream::restore()
{
    op("Q");
}

void ContentStream::transform(const QTransform& matrix)
{
    // Written in the order a b c d e f that the cm operator takes.
    for (double value : {matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22()})
        number(value, kMatrixDecimals);
    number(matrix.dx(), kMatrixDecimals);
    number(matrix.dy(), kMatrixDecimals);
    op("cm");
}

void ContentStream::imageSpace(const QRectF& rect)
{
    // A PDF image draws its first row at v = 1. Here v = 1 maps to the rectangle's top and v = 0
    // to its bottom: for rect (10, 20, 30, 40), (0,1) lands on (10, 20) and (0,0) on (10, 60).
    transform(QTransform(rect.width(), 0, 0, -rect.height(), rect.left(), rect.bottom()));
}

void ContentStream::path(const QPainterPath& path)
{
    QPointF start;
    QPointF last;
    bool open = false;
    const auto closeIfBack = [&] {
        // Only an exact return to the figure's start closes it with h. A figure that ends
        // elsewhere stays open, and its ends get caps when stroked.
        if (open && last == start)
            op("h");
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeIfBack();
            start = last = e;
            open = true;
            point(e);
            op("m");
            break;
        case QPainterPath::LineToElement:
            last = e;
            point(e);
            op("l");
            break;
        case QPainterPath::CurveToElement:
            // A curve is three elements: two control points, then its end.
            if (i + 2 < path.elementCount()) {
                point(e);
                point(path.elementAt(i + 1));
                last = path.elementAt(i + 2);
                point(last);
                op("c");
            }
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            // Data elements are consumed along with their curve, so they are only reached on their
            // own if they do not follow one.
            break;
        }
    }
    closeIfBack();
}

void ContentStream::rectangle(const QRectF& rect)
{
    // The top-left corner in the scene's y-down coordinates, followed by a width and height, as re
    // takes them.
    point(rect.topLeft());
    number(rect.width(), m_decimals);
    number(rect.height(), m_decimals);
    op("re");
}

void ContentStream::fill(Qt::FillRule rule)
{
    op(rule == Qt::OddEvenFill ? "f*" : "f");
}

void ContentStream::stroke()
{
    op("S");
}

void ContentStream::clip(Qt::FillRule rule)
{
    op(rule == Qt::OddEvenFill ? "W* n" : "W n");
}

void ContentStream::endPath()
{
    op("n");
}

void ContentStream::colour(const std::vector<double>& components, bool stroking)
{
    // Components are clamped to 0..1. Their count picks the operator: one means grey, four means
    // CMYK, and three or any other count falls back to RGB.
    for (double c : components)
        number(std::clamp(c, 0.0, 1.0), kColourDecimals);
    switch (components.size()) {
    case 1:
        op(stroking ? "G" : "g");
        break;
    case 4:
        op(stroking ? "K" : "k");
        break;
    default:
        op(stroking ? "RG" : "rg");
        break;
    }
}

void ContentStream::fillColour(const std::vector<double>& components)
{
    colour(components, false);
}

void ContentStream::strokeColour(const std::vector<double>& components)
{
    colour(components, true);
}

void ContentStream::strokeTint(const QByteArray& space, double tint)
{
    // CS selects the named colour space for stroking, and SCN then sets its single tint.
    m_bytes += '/' + space + ' ';
    op("CS");
    number(std::clamp(tint, 0.0, 1.0), kColourDecimals);
    op("SCN");
}

void ContentStream::pen(double width)
{
    // At least three decimals, so hairline widths such as 0.001 do not round to zero.
    number(width, std::max(m_decimals, 3));
    op("w 0 J 0 j 10 M");
}

void ContentStream::state(const QByteArray& name)
{
    m_bytes += '/' + name + ' ';
    op("gs");
}

void ContentStream::shading(const QByteArray& name)
{
    m_bytes += '/' + name + ' ';
    op("sh");
}

void ContentStream::xObject(const QByteArray& name)
{
    m_bytes += '/' + name + ' ';
    op("Do");
}

void ContentStream::comment(const QString& text)
{
    QByteArray line = text.toUtf8();
    // Line breaks would end the comment early and leave the rest of the text to be read as
    // operators.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    m_bytes += "% " + line + '\n';
}

void ContentStream::append(const ContentStream& other)
{
    // The q ... Q pair keeps the other stream's changes to state, clip and colour from reaching
    // what follows.
    save();
    m_bytes += other.m_bytes;
    restore();
}

} // namespace exporting::pdf
