/*
 * Turns a vector scene into an SVG 1.1 document. SvgBuilder walks the background and then each
 * item, descending into groups. It writes drawing elements into one XML stream and the gradients,
 * clip paths and shadow filters they refer to into a second stream. document() then wraps both
 * under an svg root whose viewBox is the canvas in pixels and whose width and height are the
 * physical size. Every id, whether made from an object's name or generated, goes through one set,
 * so they cannot collide. A picture that cannot be encoded is recorded, and svgDocument turns that
 * record into a failure.
 */
#include "SvgWriter.h"

#include "gfx/PngWriter.h"
#include "platform/FileIo.h"

#include <QBuffer>
#include <QSet>
#include <QXmlStreamWriter>

#include <cmath>

using namespace vectorscene;

namespace exporting {

namespace {

// A number rounded to `decimals` places, without trailing zeros.
QString number(double value, int decimals = 2)
{
    // NaN or infinity would print as text that SVG cannot parse, so these are written as 0.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // For example, 1.50 with two places becomes "1.50", then "1.5"; 3.00 becomes "3.", then "3".
    QString text = QString::number(value, 'f', decimals);
    // Zeros are only stripped after a decimal point; with no places, 100 would otherwise shrink to
    // "1".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative such as -0.001 prints as "-0.00" and is stripped to "-0", which is written
    // as a plain zero.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Path data in hundredths of a pixel: relative moves between rounded points are exact, so the
// figures close where they started however long they are.
class PathData {
public:
    // Called once, when the figure data is complete.
    QByteArray take() { return std::move(m_data); }

    // SVG repeats a command implicitly, so a letter is written only when it changes. After a move,
    // further pairs are lines, so "m10 20l5 5l3 3" comes out as "m10 20 5 5 3 3".
    void command(char c)
    {
        if (c != m_last)
            m_data += c;
        // Points after a move are lines.
        m_last = c == 'm' ? 'l' : c;
    }
    // Writes hundredths as a decimal with at most two places and no leading zero: 150 gives "1.5",
    // 7 gives ".07", -5 gives "-.05" and 0 gives "0". A space is needed only before a non-negative
    // number that follows another number, because a minus sign or a command letter already
    // separates.
    void value(qint64 hundredths)
    {
        if (!m_data.isEmpty() && hundredths >= 0 && !isCommand(m_data.back()))
            m_data += ' ';
        if (hundredths < 0) {
            m_data += '-';
            hundredths = -hundredths;
        }
        const qint64 whole = hundredths / 100, fraction = hundredths % 100;
        if (whole != 0 || fraction == 0)
            m_data += QByteArray::number(whole);
        if (fraction != 0) {
            m_data += '.';
            m_data += char('0' + fraction / 10);
            if (fraction % 10)
                m_data += char('0' + fraction % 10);
        }
    }

private:
    // The cast to unsigned char keeps std::isalpha defined for bytes above 127.
    static bool isCommand(char c) { return std::isalpha(static_cast<unsigned char>(c)); }

    QByteArray m_data;
    // Zero matches no command, so the first command is always written.
    char m_last = 0;
};

// A point in hundredths of a pixel, the unit PathData writes.
struct Point {
    qint64 x, y;
    bool operator==(const Point&) const = default;
};

Point rounded(QPointF p)
{
    // For example, (1.234, -0.006) becomes (123, -1); non-finite coordinates become 0.
    const auto r = [](double v) { return std::isfinite(v) ? qint64(std::llround(v * 100)) : 0; };
    return {r(p.x()), r(p.y())};
}

// A figure is closed, for the stroke's joins, when it ends where it began: Qt's stroker draws
// it so, and SVG needs the z for it.
QByteArray pathData(const QPainterPath& path)
{
    PathData data;
    // Starting at the origin makes the first relative move equal to an absolute one.
    Point current{0, 0};
    const int n = path.elementCount();
    // Writes p as an offset from current; the caller moves current afterwards.
    auto to = [&](Point p) {
        data.value(p.x - current.x);
        data.value(p.y - current.y);
    };
    // Each figure runs from its move element up to the next move or to the end of the path.
    for (int begin = 0; begin < n;) {
        int end = begin + 1;
        while (end < n && path.elementAt(end).type != QPainterPath::MoveToElement)
            ++end;
        // A figure with only its move draws nothing and is left out.
        if (end - begin < 2) {
            begin = end;
            continue;
        }
        const Point start = rounded(path.elementAt(begin));
        // Comparing the rounded points lets a figure close even when its end drifts from its start
        // by less than a hundredth.
        const bool closed = rounded(path.elementAt(end - 1)) == start;
        data.command('m');
        to(start);
        current = start;
        for (int i = begin + 1; i < end; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            // A curve takes its two control points and its end point from the next two elements.
            // The bound keeps it inside this figure.
            if (e.type == QPainterPath::CurveToElement && i + 2 < end) {
                data.command('c');
                const Point a = rounded(e), b = rounded(path.elementAt(i + 1)),
                            c = rounded(path.elementAt(i + 2));
                // All three offsets of a relative curve are measured from the segment's start,
                // which is why current moves only after the loop.
                for (const Point& p : {a, b, c}) {
                    data.value(p.x - current.x);
                    data.value(p.y - current.y);
                }
                current = c;
                i += 2;
                continue;
            }
            const Point p = rounded(e);
            // The line back to the start is the close itself.
            if (closed && i == end - 1)
                break;
            // Segments that collapse to nothing after rounding are dropped.
            if (p == current)
                continue;
            // The shorthand skips the unchanged coordinate: from (100, 200) to (350, 200) in
            // hundredths writes "h2.5".
            if (p.y == current.y) {
                data.command('h');
                data.value(p.x - current.x);
            } else if (p.x == current.x) {
                data.command('v');
                data.value(p.y - current.y);
            } else {
                data.command('l');
                to(p);
            }
            current = p;
        }
        // After a close, SVG puts the current point back at the figure's start, so the tracked
        // point must follow for the next relative move.
        if (closed) {
            data.command('z');
            current = start;
        }
        begin = end;
    }
    return data.take();
}

QString transformText(const QTransform& t)
{
    // An empty result tells callers to leave out the transform attribute.
    if (t.isIdentity())
        return {};
    if (t.type() == QTransform::TxTranslate) {
        // Below half a hundredth, dy would print as 0, and SVG's translate already defaults its y
        // to 0.
        if (std::abs(t.dy()) < 0.005)
            return QStringLiteral("translate(%1)").arg(number(t.dx()));
        return QStringLiteral("translate(%1 %2)").arg(number(t.dx()), number(t.dy()));
    }
    // The linear part is multiplied by coordinates in the thousands: six places keep them
    // within a hundredth.
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(number(t.m11(), 6), number(t.m12(), 6), number(t.m21(), 6), number(t.m22(), 6),
             number(t.dx()), number(t.dy()));
}

QString colourText(const QColor& colour)
{
    // Always six hex digits; the alpha is written separately through opacityText.
    return colour.name(QColor::HexRgb);
}

QString opacityText(const QColor& colour)
{
    // The alpha as a fraction with three places, so 128 gives 0.502.
    return number(colour.alpha() / 255.0, 3);
}

// Where the item draws, in its parent's coordinates.
QRectF boundsOf(const Item& item)
{
    QRectF area;
    switch (item.kind) {
    case Item::Kind::Path:
        area = item.fillPath.boundingRect();
        if (item.stroke) {
            // A mitre reaches at most five widths from its corner.
            const double reach = 5 * item.stroke->width;
            // The margin is measured around the stroke path's own box.
            area |= item.strokePath.boundingRect().adjusted(-reach, -reach, reach, reach);
        }
        if (!item.image.isNull())
            area |= item.imageRect;
        break;
    case Item::Kind::Picture:
        area = item.imageRect;
        break;
    case Item::Kind::Group:
        // A group's area is the union of its children's areas in the group's coordinates; an empty
        // group yields an empty rectangle.
        for (const Item& child : item.children)
            area |= boundsOf(child);
        break;
    }
    // mapRect gives the axis-aligned box of the mapped area, which under rotation is larger than
    // the area itself.
    return item.transform.mapRect(area);
}

// Builds the document in two XML streams: drawing elements in painting order in m_body, and
// definitions created along the way in m_defs. document() joins them under the root, so the
// builder is used once.
class SvgBuilder {
public:
    explicit SvgBuilder(const Scene& scene)
        : m_scene(scene), m_body(&m_bodyBytes), m_defs(&m_defsBytes)
    {
        m_body.setAutoFormatting(true);
        // One space of indentation per level keeps large scenes compact.
        m_body.setAutoFormattingIndent(1);
        m_defs.setAutoFormatting(true);
        m_defs.setAutoFormattingIndent(1);
    }

    QByteArray document();
    // Why a picture could not be encoded, if one could not.
    const QString& problem() const { return m_problem; }

private:
    void background(const Item& item);
    void item(const Item& item);
    // The item's drawing with that id (none when empty), and its title when it is the object.
    void body(const Item& item, const QString& id, bool titled);
    void pathBody(const Item& item, const QString& id, bool titled);
    void image(const QImage& picture, const QRectF& rect, const QString& transform,
               const QString& clip);
    // After the element's attributes: the object's name as its first child.
    void title(const QString& text);
    void paintAttributes(const Paint& paint, bool hasArea, Qt::FillRule rule);
    void strokeAttributes(const Stroke& stroke);
    QString gradient(const Paint& paint);
    QString clipPath(const QPainterPath& path);
    QString shadowFilter(const Shadow& shadow, const QRectF& area);
    void stops(const std::vector<GradientStop>& stops);
    // A name as an XML id no other element has.
    QString uniqueId(const QString& name);
    QString newId(char prefix);

    // Held by reference, so the scene must outlive the builder.
    const Scene& m_scene;
    QByteArray m_bodyBytes, m_defsBytes;
    QXmlStreamWriter m_body, m_defs;
    // Every id handed out so far, both those made from names and those generated.
    QSet<QString> m_ids;
    // One counter serves all prefixes, so generated ids run g1, c2, f3 and so on across kinds.
    int m_counter = 0;
    QString m_problem;
};

// Characters outside letters, digits, '_', '-' and '.' become '_', and a leading '_' is added
// unless the id starts with a letter or '_'. A repeated name gets -2, -3 and so on: "Logo 1" twice
// gives "Logo_1" and then "Logo_1-2", and "3D" gives "_3D".
QString SvgBuilder::uniqueId(const QString& name)
{
    QString id;
    for (const QChar c : name) {
        const bool allowed = c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
        id += allowed ? c : u'_';
    }
    if (id.isEmpty() || !(id[0].isLetter() || id[0] == u'_'))
        id.prepend(u'_');
    QString candidate = id;
    for (int n = 2; m_ids.contains(candidate); ++n)
        candidate = id + u'-' + QString::number(n);
    m_ids.insert(candidate);
    return candidate;
}

// Numbers already taken, for example by an object named "g4", are skipped.
QString SvgBuilder::newId(char prefix)
{
    QString id;
    do
        id = QLatin1Char(prefix) + QString::number(++m_counter);
    while (m_ids.contains(id));
    m_ids.insert(id);
    return id;
}

void SvgBuilder::title(const QString& text)
{
    // An unnamed object gets no title element.
    if (!text.isEmpty())
        m_body.writeTextElement(QStringLiteral("title"), text);
}

void SvgBuilder::stops(const std::vector<GradientStop>& stops)
{
    for (const GradientStop& stop : stops) {
        m_defs.writeEmptyElement(QStringLiteral("stop"));
        // The stop offset is written with four places; stop-opacity appears only when the colour
        // is not opaque.
        m_defs.writeAttribute(QStringLiteral("offset"), number(stop.offset, 4));
        m_defs.writeAttribute(QStringLiteral("stop-color"), colourText(stop.colour));
        if (stop.colour.alpha() != 255)
            m_defs.writeAttribute(QStringLiteral("stop-opacity"), opacityText(stop.colour));
    }
}

// Each call writes a new definition, even when the paint equals an earlier one. userSpaceOnUse
// measures the gradient in the same coordinates as the path that refers to it. The linear kind
// reflects beyond its ends; the radial kind keeps SVG's default padding and carries its own
// transform.
QString SvgBuilder::gradient(const Paint& paint)
{
    const QString id = newId('g');
    if (paint.kind == Paint::Kind::Linear) {
        m_defs.writeStartElement(QStringLiteral("linearGradient"));
        m_defs.writeAttribute(QStringLiteral("id"), id);
        m_defs.writeAttribute(QStringLiteral("gradientUnits"), QStringLiteral("userSpaceOnUse"));
        m_defs.writeAttribute(QStringLiteral("x1"), number(paint.start.x()));
        m_defs.writeAttribute(QStringLiteral("y1"), number(paint.start.y()));
        m_defs.writeAttribute(QStringLiteral("x2"), number(paint.end.x()));
        m_defs.writeAttribute(QStringLiteral("y2"), number(paint.end.y()));
        m_defs.writeAttribute(QStringLiteral("spreadMethod"), QStringLiteral("reflect"));
    } else {
        m_defs.writeStartElement(QStringLiteral("radialGradient"));
        m_defs.writeAttribute(QStringLiteral("id"), id);
        m_defs.writeAttribute(QStringLiteral("gradientUnits"), QStringLiteral("userSpaceOnUse"));
        m_defs.writeAttribute(QStringLiteral("cx"), number(paint.centre.x()));
        m_defs.writeAttribute(QStringLiteral("cy"), number(paint.centre.y()));
        m_defs.writeAttribute(QStringLiteral("r"), number(paint.radius));
        if (const QString t = transformText(paint.gradientTransform); !t.isEmpty())
            m_defs.writeAttribute(QStringLiteral("gradientTransform"), t);
    }
    stops(paint.stops);
    m_defs.writeEndElement();
    return id;
}

QString SvgBuilder::clipPath(const QPainterPath& path)
{
    // The clip path is drawn in the user space of the element that refers to it, here the picture
    // inside the item's group.
    const QString id = newId('c');
    m_defs.writeStartElement(QStringLiteral("clipPath"));
    m_defs.writeAttribute(QStringLiteral("id"), id);
    m_defs.writeEmptyElement(QStringLiteral("path"));
    m_defs.writeAttribute(QStringLiteral("d"), QString::fromLatin1(pathData(path)));
    if (path.fillRule() == Qt::OddEvenFill)
        m_defs.writeAttribute(QStringLiteral("clip-rule"), QStringLiteral("evenodd"));
    m_defs.writeEndElement();
    return id;
}

// The engine's shadow: the shape's alpha times the shadow's opacity, blurred, then shaped by the
// smoothing curve 3t^2 - 2t^3 (as a table), in the shadow's colour.
QString SvgBuilder::shadowFilter(const Shadow& shadow, const QRectF& area)
{
    const QString id = newId('f');
    // Three deviations hold nearly all of a Gaussian blur, and 2 more pixels absorb rounding. For
    // example, area (10, 10, 100, 50) with deviation 4 gives margin 14 and region (-4, -4, 128,
    // 78), which is written as x -4, y -4, width 129, height 79.
    const double margin = 3 * shadow.deviation + 2;
    const QRectF region = area.adjusted(-margin, -margin, margin, margin);
    m_defs.writeStartElement(QStringLiteral("filter"));
    m_defs.writeAttribute(QStringLiteral("id"), id);
    m_defs.writeAttribute(QStringLiteral("filterUnits"), QStringLiteral("userSpaceOnUse"));
    m_defs.writeAttribute(QStringLiteral("x"), number(std::floor(region.x())));
    m_defs.writeAttribute(QStringLiteral("y"), number(std::floor(region.y())));
    m_defs.writeAttribute(QStringLiteral("width"), number(std::ceil(region.width()) + 1));
    m_defs.writeAttribute(QStringLiteral("height"), number(std::ceil(region.height()) + 1));
    // Primitives without an input take the previous result. With no blur, the scaled alpha is
    // itself named "a"; otherwise the blur and the smoothing table follow it, and the table's
    // output is "a".
    const bool blurred = shadow.deviation > 0;
    m_defs.writeStartElement(QStringLiteral("feComponentTransfer"));
    m_defs.writeAttribute(QStringLiteral("in"), QStringLiteral("SourceAlpha"));
    if (!blurred)
        m_defs.writeAttribute(QStringLiteral("result"), QStringLiteral("a"));
    m_defs.writeEmptyElement(QStringLiteral("feFuncA"));
    m_defs.writeAttribute(QStringLiteral("type"), QStringLiteral("linear"));
    m_defs.writeAttribute(QStringLiteral("slope"), opacityText(shadow.colour));
    m_defs.writeEndElement();
    if (blurred) {
        m_defs.writeEmptyElement(QStringLiteral("feGaussianBlur"));
        m_defs.writeAttribute(QStringLiteral("stdDeviation"), number(shadow.deviation));
        QStringList table;
        constexpr int kSteps = 16;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = double(i) / kSteps;
            // The table has 17 samples from t = 0 to 1; it starts at 0, ends at 1, and gives 0.5
            // at t = 0.5.
            table << number(3 * t * t - 2 * t * t * t, 4);
        }
        m_defs.writeStartElement(QStringLiteral("feComponentTransfer"));
        m_defs.writeAttribute(QStringLiteral("result"), QStringLiteral("a"));
        m_defs.writeEmptyElement(QStringLiteral("feFuncA"));
        m_defs.writeAttribute(QStringLiteral("type"), QStringLiteral("table"));
        m_defs.writeAttribute(QStringLiteral("tableValues"), table.join(u' '));
        m_defs.writeEndElement();
    }
    // The flood fills the region with the opaque colour, and the "in" composite keeps it only
    // where "a" has alpha.
    m_defs.writeEmptyElement(QStringLiteral("feFlood"));
    m_defs.writeAttribute(QStringLiteral("flood-color"), colourText(shadow.colour));
    m_defs.writeEmptyElement(QStringLiteral("feComposite"));
    m_defs.writeAttribute(QStringLiteral("in2"), QStringLiteral("a"));
    m_defs.writeAttribute(QStringLiteral("operator"), QStringLiteral("in"));
    m_defs.writeEndElement();
    return id;
}

void SvgBuilder::paintAttributes(const Paint& paint, bool hasArea, Qt::FillRule rule)
{
    const auto fill = [this](const QString& value) {
        m_body.writeAttribute(QStringLiteral("fill"), value);
    };
    // A stroke-only figure must say none, because SVG fills black when fill is absent.
    if (!hasArea || paint.kind == Paint::Kind::None) {
        fill(QStringLiteral("none"));
        return;
    }
    if (paint.kind == Paint::Kind::Solid) {
        fill(colourText(paint.colour));
        if (paint.colour.alpha() != 255)
            m_body.writeAttribute(QStringLiteral("fill-opacity"), opacityText(paint.colour));
    } else {
        fill(QStringLiteral("url(#%1)").arg(gradient(paint)));
    }
    // Winding is SVG's default nonzero rule, so only odd-even needs the attribute.
    if (rule == Qt::OddEvenFill)
        m_body.writeAttribute(QStringLiteral("fill-rule"), QStringLiteral("evenodd"));
}

void SvgBuilder::strokeAttributes(const Stroke& stroke)
{
    m_body.writeAttribute(QStringLiteral("stroke"), colourText(stroke.colour));
    if (stroke.colour.alpha() != 255)
        m_body.writeAttribute(QStringLiteral("stroke-opacity"), opacityText(stroke.colour));
    // The width is left out when it prints the same as SVG's default of 1.
    if (std::abs(stroke.width - 1) >= 0.005)
        m_body.writeAttribute(QStringLiteral("stroke-width"), number(stroke.width));
    // Flat caps and mitred joins are SVG's defaults; the limit is not.
    // SVG measures the mitre across the whole join, the engine's pen from the corner out.
    m_body.writeAttribute(QStringLiteral("stroke-miterlimit"), QStringLiteral("10"));
}

void SvgBuilder::image(const QImage& picture, const QRectF& rect, const QString& transform,
                       const QString& clip)
{
    // The picture is encoded as PNG in memory and embedded as a base64 data URI, so the document
    // needs no other files.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // On failure no attributes are written, and the reason is kept for svgDocument to report.
    if (!gfx::writePng(png, picture, gfx::PngCompression::Fast, &m_problem)) {
        if (m_problem.isEmpty())
            m_problem = QStringLiteral("the PNG writer failed");
        return;
    }
    m_body.writeAttribute(QStringLiteral("x"), number(rect.x()));
    m_body.writeAttribute(QStringLiteral("y"), number(rect.y()));
    m_body.writeAttribute(QStringLiteral("width"), number(rect.width()));
    m_body.writeAttribute(QStringLiteral("height"), number(rect.height()));
    // The picture is stretched to fill imageRect exactly, ignoring its own aspect ratio.
    m_body.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
    if (!transform.isEmpty())
        m_body.writeAttribute(QStringLiteral("transform"), transform);
    if (!clip.isEmpty())
        m_body.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(clip));
    m_body.writeAttribute(QStringLiteral("xlink:href"),
                          QStringLiteral("data:image/png;base64,") +
                              QString::fromLatin1(png.data().toBase64()));
}

void SvgBuilder::pathBody(const Item& item, const QString& id, bool titled)
{
    // A figure has a fill when it has a fill path and either a paint or a picture to put in it.
    const bool hasFill =
        !item.fillPath.isEmpty() && (item.fill.kind != Paint::Kind::None || !item.image.isNull());
    const bool pictureFill = hasFill && !item.image.isNull();
    const bool stroked = item.stroke && !item.strokePath.isEmpty();
    const QString transform = transformText(item.transform);
    // Fill and outline in one element when they follow the same figures.
    const bool single = !pictureFill && (!hasFill || !stroked || item.fillPath == item.strokePath);
    // For example, a rectangle filled and outlined along the same figures becomes one path element
    // with both fill and stroke.
    if (single) {
        m_body.writeStartElement(QStringLiteral("path"));
        if (!id.isEmpty())
            m_body.writeAttribute(QStringLiteral("id"), id);
        // Without a fill, the stroke path supplies the figures, and paintAttributes writes fill
        // none.
        const QPainterPath& path = hasFill ? item.fillPath : item.strokePath;
        m_body.writeAttribute(QStringLiteral("d"), QString::fromLatin1(pathData(path)));
        if (!transform.isEmpty())
            m_body.writeAttribute(QStringLiteral("transform"), transform);
        paintAttributes(item.fill, hasFill, item.fillPath.fillRule());
        if (stroked)
            strokeAttributes(*item.stroke);
        if (titled)
            title(item.name);
        m_body.writeEndElement();
        return;
    }
    // Otherwise a group carries the transform and the title, with the fill drawn first and the
    // outline over it.
    m_body.writeStartElement(QStringLiteral("g"));
    if (!id.isEmpty())
        m_body.writeAttribute(QStringLiteral("id"), id);
    if (!transform.isEmpty())
        m_body.writeAttribute(QStringLiteral("transform"), transform);
    if (titled)
        title(item.name);
    if (pictureFill) {
        // The clip and the picture share the group's coordinates, so the image element gets no
        // transform of its own.
        const QString clip = clipPath(item.fillPath);
        m_body.writeStartElement(QStringLiteral("image"));
        image(item.image, item.imageRect, {}, clip);
        m_body.writeEndElement();
    } else {
        m_body.writeStartElement(QStringLiteral("path"));
        m_body.writeAttribute(QStringLiteral("d"), QString::fromLatin1(pathData(item.fillPath)));
        paintAttributes(item.fill, true, item.fillPath.fillRule());
        m_body.writeEndElement();
    }
    if (stroked) {
        m_body.writeStartElement(QStringLiteral("path"));
        m_body.writeAttribute(QStringLiteral("d"), QString::fromLatin1(pathData(item.strokePath)));
        // The outline path is stroke only; its figures may differ from the fill's.
        m_body.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
        strokeAttributes(*item.stroke);
        m_body.writeEndElement();
    }
    m_body.writeEndElement();
}

void SvgBuilder::body(const Item& item, const QString& id, bool titled)
{
    switch (item.kind) {
    case Item::Kind::Path:
        pathBody(item, id, titled);
        return;
    case Item::Kind::Picture:
        m_body.writeStartElement(QStringLiteral("image"));
        if (!id.isEmpty())
            m_body.writeAttribute(QStringLiteral("id"), id);
        image(item.image, item.imageRect, transformText(item.transform), {});
        if (titled)
            title(item.name);
        m_body.writeEndElement();
        return;
    case Item::Kind::Group:
        m_body.writeStartElement(QStringLiteral("g"));
        if (!id.isEmpty())
            m_body.writeAttribute(QStringLiteral("id"), id);
        if (const QString t = transformText(item.transform); !t.isEmpty())
            m_body.writeAttribute(QStringLiteral("transform"), t);
        if (titled)
            title(item.name);
        // Children go through item() so that each one gets its own id, title and shadow.
        for (const Item& child : item.children)
            this->item(child);
        m_body.writeEndElement();
        return;
    }
}

void SvgBuilder::item(const Item& item)
{
    const QString id = item.name.isEmpty() ? QString() : uniqueId(item.name);
    // Pictures are written without their shadow, as are items with none.
    if (!item.shadow || item.kind == Item::Kind::Picture) {
        body(item, id, true);
        return;
    }
    // The shadow is the drawing itself, used again under it through the filter.
    const QString drawn = newId('o');
    // The bounds are in the parent's coordinates, the same user space as the use element, which
    // also moves them by the shadow's offset.
    const QString filter = shadowFilter(*item.shadow, boundsOf(item));
    m_body.writeStartElement(QStringLiteral("g"));
    if (!id.isEmpty())
        m_body.writeAttribute(QStringLiteral("id"), id);
    title(item.name);
    m_body.writeEmptyElement(QStringLiteral("use"));
    m_body.writeAttribute(QStringLiteral("xlink:href"), u'#' + drawn);
    const QTransform offset =
        QTransform::fromTranslate(item.shadow->offset.x(), item.shadow->offset.y());
    if (const QString t = transformText(offset); !t.isEmpty())
        m_body.writeAttribute(QStringLiteral("transform"), t);
    m_body.writeAttribute(QStringLiteral("filter"), QStringLiteral("url(#%1)").arg(filter));
    // The inner drawing gets the generated id and no title, so the title appears only once, on the
    // group.
    body(item, drawn, false);
    m_body.writeEndElement();
}

void SvgBuilder::background(const Item& item)
{
    // Only a solid-filled path becomes a rect; any other background is written like an ordinary
    // item.
    if (item.kind != Item::Kind::Path || item.fill.kind != Paint::Kind::Solid) {
        this->item(item);
        return;
    }
    // The rect is the fill path's bounding box after the transform; for example, an 800 by 600
    // canvas fill gives width 800 and height 600, with x and y left out at 0.
    const QRectF area = item.transform.mapRect(item.fillPath.boundingRect());
    m_body.writeStartElement(QStringLiteral("rect"));
    if (!item.name.isEmpty())
        m_body.writeAttribute(QStringLiteral("id"), uniqueId(item.name));
    if (area.x() != 0)
        m_body.writeAttribute(QStringLiteral("x"), number(area.x()));
    if (area.y() != 0)
        m_body.writeAttribute(QStringLiteral("y"), number(area.y()));
    m_body.writeAttribute(QStringLiteral("width"), number(area.width()));
    m_body.writeAttribute(QStringLiteral("height"), number(area.height()));
    // A rect has no holes, so the fill rule does not matter.
    paintAttributes(item.fill, true, Qt::WindingFill);
    title(item.name);
    m_body.writeEndElement();
}

QByteArray SvgBuilder::document()
{
    // Both streams are filled first, because the defs must precede the body but are only known
    // after every item is walked.
    if (m_scene.background)
        background(*m_scene.background);
    for (const Item& item : m_scene.items)
        this->item(item);

    // Unitless lengths are pixels in SVG, so px needs no suffix.
    const QString unit = m_scene.unit == QLatin1String("px") ? QString() : m_scene.unit;
    QByteArray out;
    QXmlStreamWriter root(&out);
    root.setAutoFormatting(true);
    root.writeStartDocument();
    root.writeStartElement(QStringLiteral("svg"));
    root.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    root.writeNamespace(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("xlink"));
    root.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    // The physical size sets the printed dimensions while the viewBox keeps one user unit per
    // canvas pixel: 210 by 297 in mm over 2480 by 3508 pixels gives width "210mm" and viewBox "0 0
    // 2480 3508".
    root.writeAttribute(QStringLiteral("width"), number(m_scene.physical.width(), 4) + unit);
    root.writeAttribute(QStringLiteral("height"), number(m_scene.physical.height(), 4) + unit);
    root.writeAttribute(QStringLiteral("viewBox"),
                        QStringLiteral("0 0 %1 %2")
                            .arg(number(m_scene.pixels.width()), number(m_scene.pixels.height())));
    root.writeCharacters(QString()); // closes the start tag, so the parts follow as content
    out += '\n';
    // The defs element is written only when something was defined.
    if (!m_defsBytes.isEmpty()) {
        out += "<defs>";
        out += m_defsBytes;
        out += "\n</defs>";
    }
    out += m_bodyBytes;
    // The root writer never ends its element, so the closing tag is appended here.
    out += "\n</svg>\n";
    return out;
}

} // namespace

Result<QByteArray> svgDocument(const Scene& scene)
{
    SvgBuilder builder(scene);
    QByteArray bytes = builder.document();
    // The problem is checked only after the whole document is built; a failed picture fails the
    // whole export.
    if (!builder.problem().isEmpty())
        return fail(QStringLiteral("cannot encode a picture: ") + builder.problem());
    return bytes;
}

Outcome writeSvg(const Scene& scene, const QString& path)
{
    const Result<QByteArray> bytes = svgDocument(scene);
    if (!bytes)
        return bytes.outcome();
    // Nothing is written when encoding failed, because the function returns before reaching this
    // line.
    return platform::writeFileAtomically(path, *bytes);
}

} // namespace exporting
