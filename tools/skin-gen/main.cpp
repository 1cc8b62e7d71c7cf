// Generates the skin of a theme folder: theme.ini and every skin picture, at 1x and 2x, from the
// description in skin.json. Pictures are 24-bit bitmaps; where a keyed picture is transparent
// it holds the key colour, and its antialiased edges are blended over the colour it will be
// drawn on (its "matte"), so no key-coloured fringe shows.
//
// Usage: skin-gen <skin.json> <output folder>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Written wherever a keyed picture is transparent; flatten keeps drawn pixels off this exact
// colour.
const QColor kKey(255, 192, 255);

// Names from the palette section are looked up first. Anything else is parsed as a colour string,
// with a warning when QColor rejects it.
struct Palette {
    std::map<QString, QColor> colours;
    QColor operator()(const QString& name) const
    {
        const auto found = colours.find(name);
        if (found != colours.end())
            return found->second;
        const QColor literal(name);
        if (!literal.isValid())
            std::fprintf(stderr, "skin-gen: unknown colour %s\n", qPrintable(name));
        return literal;
    }
};

// palette and glyphs point at objects owned by main, which must outlive every Job.
struct Job {
    QJsonObject spec;
    const Palette* palette;
    const QJsonObject* glyphs;
    // The key's value, or the fallback name, is resolved through the palette, so a fallback can be
    // a palette name or a colour literal.
    QColor colour(const char* key, const char* fallback) const
    {
        return (*palette)(spec.value(QLatin1String(key)).toString(QLatin1String(fallback)));
    }
    QString text(const char* key, const char* fallback = "") const
    {
        return spec.value(QLatin1String(key)).toString(QLatin1String(fallback));
    }
    int number(const char* key, int fallback = 0) const
    {
        return spec.value(QLatin1String(key)).toInt(fallback);
    }
};

QPen roundPen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// --- Glyphs: small vector drawings on a 24-unit grid --------------------------------------

void drawGlyph(QPainter& p, const QJsonArray& ops, const Palette& palette, QRectF box,
               const QColor& ink, const QColor& accent)
{
    // save and restore keep the grid transform and pens from leaking into the rest of the recipe.
    p.save();
    p.translate(box.topLeft());
    // For example, a 16 × 16 box scales by 16/24 ≈ 0.667; pen widths are in grid units and shrink
    // with it.
    p.scale(box.width() / 24.0, box.height() / 24.0);
    QColor colour = ink;
    double width = 1.8;
    bool dashed = false;
    // The pen is built when a drawing operation runs, so colour, width and dash operations only
    // affect the operations after them.
    const auto pen = [&] {
        QPen pen = roundPen(colour, width);
        if (dashed)
            pen.setDashPattern({1.2, 1.6});
        return pen;
    };
    for (const QJsonValue& value : ops) {
        const QJsonArray op = value.toArray();
        const QString name = op.at(0).toString();
        // A missing operand reads as 0, since an out-of-range QJsonArray::at gives an undefined
        // value.
        const auto n = [&](int i) { return op.at(i).toDouble(); };
        // Coordinates are read in x, y pairs from index `from`; an odd one left over at the end is
        // ignored.
        const auto points = [&](int from) {
            QPolygonF polygon;
            for (int i = from; i + 1 < op.size(); i += 2)
                polygon << QPointF(n(i), n(i + 1));
            return polygon;
        };
        if (name == QLatin1String("ink"))
            colour = ink;
        else if (name == QLatin1String("accent"))
            colour = accent;
        else if (name == QLatin1String("colour"))
            colour = palette(op.at(1).toString());
        else if (name == QLatin1String("width"))
            width = n(1);
        else if (name == QLatin1String("dash"))
            dashed = op.at(1).toBool();
        else if (name == QLatin1String("line") || name == QLatin1String("poly")) {
            p.setPen(pen());
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(points(1));
        } else if (name == QLatin1String("closed")) {
            p.setPen(pen());
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(points(1));
        } else if (name == QLatin1String("fpoly")) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPolygon(points(1));
        } else if (name == QLatin1String("rect") || name == QLatin1String("rrect")) {
            p.setPen(pen());
            p.setBrush(Qt::NoBrush);
            // Only rrect reads a fifth operand as the corner radius.
            const double radius = name == QLatin1String("rrect") ? n(5) : 0;
            p.drawRoundedRect(QRectF(n(1), n(2), n(3), n(4)), radius, radius);
        } else if (name == QLatin1String("frect") || name == QLatin1String("frrect")) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            const double radius = name == QLatin1String("frrect") ? n(5) : 0;
            p.drawRoundedRect(QRectF(n(1), n(2), n(3), n(4)), radius, radius);
        } else if (name == QLatin1String("circle") || name == QLatin1String("fcircle")) {
            const bool filled = name == QLatin1String("fcircle");
            p.setPen(filled ? QPen(Qt::NoPen) : pen());
            p.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
            p.drawEllipse(QPointF(n(1), n(2)), n(3), n(3));
        } else if (name == QLatin1String("ellipse") || name == QLatin1String("fellipse")) {
            const bool filled = name == QLatin1String("fellipse");
            p.setPen(filled ? QPen(Qt::NoPen) : pen());
            p.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
            p.drawEllipse(QPointF(n(1), n(2)), n(3), n(4));
        } else if (name == QLatin1String("arc")) {
            // centre x, y, radius, start and span in degrees (counter-clockwise from 3 o'clock)
            p.setPen(pen());
            p.setBrush(Qt::NoBrush);
            const QRectF r(n(1) - n(3), n(2) - n(3), 2 * n(3), 2 * n(3));
            // drawArc takes angles in sixteenths of a degree; for example, 90 becomes 1440.
            p.drawArc(r, int(n(4) * 16), int(n(5) * 16));
        } else if (name == QLatin1String("cubic")) {
            // Operands: start point, two control points, end point.
            QPainterPath path(QPointF(n(1), n(2)));
            path.cubicTo(n(3), n(4), n(5), n(6), n(7), n(8));
            p.setPen(pen());
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        } else {
            std::fprintf(stderr, "skin-gen: unknown glyph operation %s\n", qPrintable(name));
        }
    }
    p.restore();
}

// --- Recipes --------------------------------------------------------------------------------

void fillRecipe(QPainter& p, const Job& job, QSizeF size)
{
    const QColor top = job.colour("from", "surface");
    // The end colour falls back to the start colour's name, so leaving out "to" gives a flat fill.
    const QColor bottom = job.colour("to", qPrintable(job.text("from", "surface")));
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(QRectF(QPointF(), size), gradient);
    // Edge lines are one pixel wide and painted over the gradient.
    if (job.spec.contains(QLatin1String("lineTop")))
        p.fillRect(QRectF(0, 0, size.width(), 1), job.colour("lineTop", "line"));
    if (job.spec.contains(QLatin1String("lineBottom")))
        p.fillRect(QRectF(0, size.height() - 1, size.width(), 1), job.colour("lineBottom", "line"));
    if (job.spec.contains(QLatin1String("lineLeft")))
        p.fillRect(QRectF(0, 0, 1, size.height()), job.colour("lineLeft", "line"));
    if (job.spec.contains(QLatin1String("lineRight")))
        p.fillRect(QRectF(size.width() - 1, 0, 1, size.height()), job.colour("lineRight", "line"));
}

// A rounded corner (or edge) of a frame: outside colour, inside colour, optional border.
void cornerRecipe(QPainter& p, const Job& job, QSizeF size)
{
    const QString corner = job.text("corner", "tl");
    const double radius = job.number("radius", 6);
    // The outside colour fills everything first; the rounded shape then paints the inside over it.
    p.fillRect(QRectF(QPointF(), size), job.colour("outside", "chrome"));
    // A rounded rectangle twice the piece's size, placed so that the piece shows its corner.
    const double w = size.width(), h = size.height();
    // For example, "tl" with w = h = 6 and radius 6 gives an 18 × 18 rectangle at the origin, so
    // only its rounded top-left corner falls inside the piece. "r" and "b" slide it so its right
    // or bottom edge lies on the piece's edge.
    QRectF shape(0, 0, w * 2 + radius, h * 2 + radius);
    if (corner.contains(u'r'))
        shape.moveRight(w);
    if (corner.contains(u'b'))
        shape.moveBottom(h);
    // Edge pieces extend the rectangle by the radius past both ends, so only a straight side
    // shows. These tests come after the letter tests, so the "r" in "right" and the "b" in
    // "bottom" are overridden.
    if (corner == QLatin1String("top") || corner == QLatin1String("bottom"))
        shape = QRectF(-radius, corner == QLatin1String("top") ? 0 : -h, w + 2 * radius, 2 * h);
    if (corner == QLatin1String("left") || corner == QLatin1String("right"))
        shape = QRectF(corner == QLatin1String("left") ? 0 : -w, -radius, 2 * w, h + 2 * radius);
    const bool bordered = job.spec.contains(QLatin1String("border"));
    p.setPen(bordered ? QPen(job.colour("border", "line"), 1) : QPen(Qt::NoPen));
    p.setBrush(job.colour("inside", "surface"));
    // Shrinking by half a pixel puts a 1-pixel border on pixel centres, so it stays sharp.
    p.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void captionButtonRecipe(QPainter& p, const Job& job, QSizeF size)
{
    // States 2 and 3 draw a disc behind the glyph, with white ink on the accent disc for 3; state
    // 4 only changes the ink; other values draw the glyph alone.
    const int state = job.number("state", 1);
    const QString glyph = job.text("glyph");
    const QRectF box(QPointF(), size);
    QColor ink = (*job.palette)(QStringLiteral("ink"));
    if (state == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush((*job.palette)(QStringLiteral("hover")));
        p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (state == 3) {
        p.setPen(Qt::NoPen);
        p.setBrush((*job.palette)(QStringLiteral("accent")));
        p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        ink = Qt::white;
    } else if (state == 4) {
        ink = (*job.palette)(QStringLiteral("inkDisabled"));
    }
    p.setPen(roundPen(ink, 1.3));
    p.setBrush(Qt::NoBrush);
    // The width gives both coordinates of the centre, so the glyph assumes a square piece. For
    // example, a width of 20 gives c = 10 and r = 4, and the close cross runs from 6 to 14.
    const double c = size.width() / 2.0;
    const double r = size.width() * 0.2;
    if (glyph == QLatin1String("close")) {
        p.drawLine(QPointF(c - r, c - r), QPointF(c + r, c + r));
        p.drawLine(QPointF(c + r, c - r), QPointF(c - r, c + r));
    } else if (glyph == QLatin1String("minimize")) {
        p.drawLine(QPointF(c - r, c + 0.5), QPointF(c + r, c + 0.5));
    } else {
        p.drawRoundedRect(QRectF(c - r, c - r, 2 * r, 2 * r), 1, 1);
    }
}

void gripRecipe(QPainter& p, const Job& job, QSizeF size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(job.colour("colour", "inkMuted"));
    // Row 1 has one dot, row 2 two and row 3 three, all at the right, forming a staircase. For
    // example, a width of 12 gives a step of 3 and dots from (9,3) to (3,9).
    const double step = size.width() / 4.0;
    for (int row = 1; row <= 3; ++row)
        for (int col = 4 - row; col <= 3; ++col)
            p.drawEllipse(QPointF(col * step, row * step), 1.0, 1.0);
}

// Pieces of a pill: start, mid, end; vertical or horizontal; inset from the sides.
void pillRecipe(QPainter& p, const Job& job, QSizeF size)
{
    p.fillRect(QRectF(QPointF(), size), job.colour("background", "track"));
    const bool vertical = job.text("orientation", "v") == QLatin1String("v");
    const QString piece = job.text("piece", "mid");
    const double inset = job.spec.value(QLatin1String("inset")).toDouble(4);
    const double across = (vertical ? size.width() : size.height()) - 2 * inset;
    const double along = vertical ? size.height() : size.width();
    const double radius = across / 2;
    // The mid piece runs twice the radius past both ends, so its rounded caps fall outside and
    // only the straight body shows. For example, a vertical piece 16 wide with inset 4 has across
    // = 8 and radius 4; at height 10 it runs from −8 to 18.
    double start = -radius * 2, length = along + radius * 4;
    if (piece == QLatin1String("start"))
        start = 1, length = along + radius * 2;
    else if (piece == QLatin1String("end"))
        start = -radius * 2, length = along + radius * 2 - 1;
    QRectF shape =
        vertical ? QRectF(inset, start, across, length) : QRectF(start, inset, length, across);
    p.setPen(Qt::NoPen);
    p.setBrush(job.colour("colour", "thumb"));
    p.drawRoundedRect(shape, radius, radius);
}

void chevron(QPainter& p, QPointF centre, double size, const QString& direction,
             const QColor& colour, double width)
{
    p.setPen(roundPen(colour, width));
    p.setBrush(Qt::NoBrush);
    // a is the half-span across the chevron and b its half-depth. For example, size 3.5 pointing
    // up gives (−3.5, 1.75), (0, −1.75) and (3.5, 1.75). Any direction other than up, down or left
    // points right.
    const double a = size, b = size / 2;
    QPolygonF line;
    if (direction == QLatin1String("up"))
        line << QPointF(-a, b) << QPointF(0, -b) << QPointF(a, b);
    else if (direction == QLatin1String("down"))
        line << QPointF(-a, -b) << QPointF(0, b) << QPointF(a, -b);
    else if (direction == QLatin1String("left"))
        line << QPointF(b, -a) << QPointF(-b, 0) << QPointF(b, a);
    else
        line << QPointF(-b, -a) << QPointF(b, 0) << QPointF(-b, a);
    p.drawPolyline(line.translated(centre));
}

void arrowRecipe(QPainter& p, const Job& job, QSizeF size)
{
    const int state = job.number("state", 1);
    QColor background = job.colour("background", "track");
    QColor ink = (*job.palette)(QStringLiteral("inkMuted"));
    p.fillRect(QRectF(QPointF(), size), background);
    // State 2 gets a hover plate with normal ink; states 3 and up get the soft accent plate with
    // accent ink.
    if (state >= 2) {
        p.setPen(Qt::NoPen);
        p.setBrush(
            (*job.palette)(state == 2 ? QStringLiteral("hover") : QStringLiteral("accentSoft")));
        p.drawRoundedRect(QRectF(2, 2, size.width() - 4, size.height() - 4), 3, 3);
        ink = (*job.palette)(state == 2 ? QStringLiteral("ink") : QStringLiteral("accent"));
    }
    chevron(p, QPointF(size.width() / 2, size.height() / 2), 3.5, job.text("direction"), ink, 1.5);
}

void gripLinesRecipe(QPainter& p, const Job& job, QSizeF size)
{
    const bool vertical = job.text("orientation", "v") == QLatin1String("v");
    p.setPen(roundPen(job.colour("colour", "surface"), 1.0));
    for (int i = 0; i < 3; ++i) {
        // Lines at 1.5, 3.5 and 5.5 sit on pixel centres, so each 1-pixel line stays sharp.
        const double at = 1.5 + i * 2.0;
        if (vertical)
            p.drawLine(QPointF(1, at), QPointF(size.width() - 1, at));
        else
            p.drawLine(QPointF(at, 1), QPointF(at, size.height() - 1));
    }
}

// A rounded box cut into left, mid and right pieces (push buttons, combo boxes, check boxes).
void boxRecipe(QPainter& p, const Job& job, QSizeF size)
{
    const QString piece = job.text("piece", "whole");
    const int state = job.number("state", 1);
    const double radius = job.spec.value(QLatin1String("radius")).toDouble(5);
    // Both tables are indexed by state; entries 0 and 1 are the same.
    const char* fills[] = {"surface", "surface", "hoverSurface", "accentSoft", "disabledSurface"};
    const char* borders[] = {"border", "border", "borderHover", "accent", "borderDisabled"};
    const QColor fill = (*job.palette)(QLatin1String(fills[state]));
    const QColor border = (*job.palette)(QLatin1String(borders[state]));
    const double w = size.width(), h = size.height();
    // The box is inset half a pixel for a sharp border and ends 1.5 pixels above the bottom,
    // leaving a row for the shadow. Left and right pieces stretch the box past their open side;
    // the mid piece runs 20 pixels past both sides, so no corner shows.
    QRectF shape(0.5, 0.5, w - 1, h - 1.5);
    if (piece == QLatin1String("left"))
        shape.setWidth(w * 4);
    else if (piece == QLatin1String("right"))
        shape.setLeft(-w * 3);
    else if (piece == QLatin1String("mid"))
        shape = QRectF(-20, 0.5, w + 40, h - 1.5);
    // A faint shadow under enabled, unpressed boxes lifts them off the panel.
    if (state == 1 || state == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush((*job.palette)(QStringLiteral("shadow")));
        // The shadow is the same shape one pixel lower, painted first, so only its bottom edge
        // shows below the box.
        p.drawRoundedRect(shape.translated(0, 1), radius, radius);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(shape, radius, radius);
    // With "chevron" set, a down chevron is drawn one pixel left of centre, with a divider line
    // along the piece's left edge.
    if (job.spec.contains(QLatin1String("chevron"))) {
        const QColor ink = state == 4   ? (*job.palette)(QStringLiteral("inkDisabled"))
                           : state == 3 ? (*job.palette)(QStringLiteral("accent"))
                                        : (*job.palette)(QStringLiteral("inkMuted"));
        chevron(p, QPointF(w / 2 - 1, h / 2), 3.5, QStringLiteral("down"), ink, 1.5);
        p.setPen(QPen((*job.palette)(QLatin1String(borders[state])), 1));
        p.drawLine(QPointF(0.5, 4), QPointF(0.5, h - 5));
    }
}

void scaleRecipe(QPainter& p, const Job& job, QSizeF size)
{
    const QString piece = job.text("piece", "mid");
    const QColor colour = job.colour("colour", "accent");
    const double h = size.height();
    const double thickness = 4;
    // The track runs 10 pixels past both sides; left and right pieces pull one end inside so that
    // end is rounded. For example, a height of 20 puts the 4-pixel track from y = 8 to 12.
    QRectF track(-10, (h - thickness) / 2, size.width() + 20, thickness);
    if (piece == QLatin1String("left"))
        track.setLeft(1);
    else if (piece == QLatin1String("right"))
        track.setRight(size.width() - 1);
    // Only the mid piece paints a background; the end pieces leave the area around the rounded end
    // transparent.
    if (piece == QLatin1String("mid"))
        p.fillRect(QRectF(QPointF(), size), job.colour("background", "panel"));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(track, thickness / 2, thickness / 2);
}

void scaleThumbRecipe(QPainter& p, const Job& job, QSizeF size)
{
    const int state = job.number("state", 1);
    const char* borders[] = {"accent", "accent", "accentDark", "accentDark", "borderDisabled"};
    const char* fills[] = {"surface", "surface", "surface", "accentSoft", "disabledSurface"};
    // A circle as wide as the piece minus 2, centred vertically. For example, 16 × 20 gives (1, 3,
    // 14, 14).
    const QRectF knob(1, (size.height() - size.width()) / 2 + 1, size.width() - 2,
                      size.width() - 2);
    if (state != 4) {
        p.setPen(Qt::NoPen);
        p.setBrush((*job.palette)(QStringLiteral("shadow")));
        p.drawEllipse(knob.translated(0, 1));
    }
    // The hover state draws a thicker 2-pixel border; the other states use 1.5.
    p.setPen(QPen((*job.palette)(QLatin1String(borders[state])), state == 2 ? 2.0 : 1.5));
    p.setBrush((*job.palette)(QLatin1String(fills[state])));
    // Shrinking by 0.75, half the usual pen, keeps that stroke inside the knob.
    p.drawEllipse(knob.adjusted(0.75, 0.75, -0.75, -0.75));
}

void checkBoxRecipe(QPainter& p, const Job& job, QSizeF size)
{
    const int state = job.number("state", 1);
    const char* fills[] = {"surface", "surface", "surface", "accentSoft", "disabledSurface"};
    const char* borders[] = {"border", "borderStrong", "accent", "accent", "borderDisabled"};
    // Both tables are indexed by state, with the border strengthening from state 1 to 3.
    p.setPen(QPen((*job.palette)(QLatin1String(borders[state])), 1));
    p.setBrush((*job.palette)(QLatin1String(fills[state])));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
}

void separatorRecipe(QPainter& p, const Job& job, QSizeF size)
{
    p.fillRect(QRectF(QPointF(), size), job.colour("background", "band"));
    const bool vertical = job.text("orientation", "v") == QLatin1String("v");
    const QColor line = job.colour("colour", "line");
    if (vertical)
        p.fillRect(QRectF(std::floor(size.width() / 2), 4, 1, size.height() - 8), line);
    else
        p.fillRect(QRectF(4, std::floor(size.height() / 2), size.width() - 8, 1), line);
}

void iconRecipe(QPainter& p, const Job& job, QSizeF size)
{
    QString glyph = job.text("glyph");
    // Without a "glyph" key, the file name up to its first dot names the glyph; for example,
    // "close.bmp" gives "close".
    if (glyph.isEmpty())
        glyph = job.text("file").section(u'.', 0, 0);
    const QJsonArray ops = job.glyphs->value(glyph).toArray();
    // An unknown glyph gives empty operations: a warning is printed and the picture stays blank.
    if (ops.isEmpty())
        std::fprintf(stderr, "skin-gen: no glyph %s\n", qPrintable(glyph));
    drawGlyph(p, ops, *job.palette, QRectF(QPointF(), size), job.colour("ink", "ink"),
              job.colour("accentColour", "accent"));
}

using Recipe = void (*)(QPainter&, const Job&, QSizeF);
// Looked up by the picture's "recipe" key; a name missing here makes render fail for that picture.
const std::map<QString, Recipe> kRecipes = {
    {QStringLiteral("fill"), fillRecipe},
    {QStringLiteral("corner"), cornerRecipe},
    {QStringLiteral("captionButton"), captionButtonRecipe},
    {QStringLiteral("grip"), gripRecipe},
    {QStringLiteral("pill"), pillRecipe},
    {QStringLiteral("arrow"), arrowRecipe},
    {QStringLiteral("gripLines"), gripLinesRecipe},
    {QStringLiteral("box"), boxRecipe},
    {QStringLiteral("scale"), scaleRecipe},
    {QStringLiteral("scaleThumb"), scaleThumbRecipe},
    {QStringLiteral("checkBox"), checkBoxRecipe},
    {QStringLiteral("separator"), separatorRecipe},
    {QStringLiteral("icon"), iconRecipe},
};

// Flattens a drawing to what a 24-bit skin picture can hold.
QImage flatten(const QImage& drawing, bool keyed, const QColor& matte)
{
    // 24-bit output with no alpha channel, so transparency has to be resolved here.
    QImage out(drawing.size(), QImage::Format_RGB888);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb pixel = drawing.pixel(x, y);
            const int alpha = qAlpha(pixel);
            // In keyed pictures, alpha below 10 counts as fully transparent. Non-keyed pictures
            // blend even fully transparent pixels, which become the matte colour.
            if (keyed && alpha < 10) {
                out.setPixelColor(x, y, kKey);
                continue;
            }
            const auto blend = [&](int over, int under) {
                // Rounded straight-alpha blend. For example, black at alpha 128 over 255 gives (0
                // + 255 × 127 + 127) / 255 = 127.
                return (over * alpha + under * (255 - alpha) + 127) / 255;
            };
            QColor colour(blend(qRed(pixel), matte.red()), blend(qGreen(pixel), matte.green()),
                          blend(qBlue(pixel), matte.blue()));
            // A drawn pixel that lands on the key by chance would turn transparent.
            if (colour == kKey)
                colour.setBlue(254);
            out.setPixelColor(x, y, colour);
        }
    }
    return out;
}

bool writeBitmap(const QImage& image, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP"))
        return false;
    return file.commit();
}

bool render(const Job& job, const QString& folder)
{
    const QString name = job.text("file");
    const QString recipeName = job.text("recipe");
    const auto recipe = kRecipes.find(recipeName);
    if (recipe == kRecipes.end()) {
        std::fprintf(stderr, "skin-gen: %s: unknown recipe %s\n", qPrintable(name),
                     qPrintable(recipeName));
        return false;
    }
    const QJsonArray sizeValue = job.spec.value(QLatin1String("size")).toArray();
    // A missing or short size array reads as zeros and is rejected just below.
    const QSize size(sizeValue.at(0).toInt(), sizeValue.at(1).toInt());
    if (size.isEmpty()) {
        std::fprintf(stderr, "skin-gen: %s: no size\n", qPrintable(name));
        return false;
    }
    // Pictures default to keyed; any other kind is blended fully over the matte.
    const bool keyed = job.text("kind", "keyed") == QLatin1String("keyed");
    const QColor matte = job.colour("matte", "surface");
    for (const int scale : {1, 2}) {
        QImage drawing(size * scale, QImage::Format_ARGB32_Premultiplied);
        drawing.fill(Qt::transparent);
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing);
        // Recipes always draw in 1x units; the painter scale doubles them for the 2x pass.
        painter.scale(scale, scale);
        recipe->second(painter, job, QSizeF(size));
        // The painter must end before the picture is converted and read.
        painter.end();
        const QString file =
            scale == 1 ? name
                       : QString(name).replace(QStringLiteral(".bmp"), QStringLiteral("@2x.bmp"));
        // Converting to straight ARGB lets flatten blend with unpremultiplied channels.
        if (!writeBitmap(flatten(drawing.convertToFormat(QImage::Format_ARGB32), keyed, matte),
                         folder + u'/' + file)) {
            std::fprintf(stderr, "skin-gen: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

bool writeThemeFile(const QJsonObject& theme, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    // QJsonObject keeps its keys sorted, so sections and keys come out in alphabetical order, with
    // CRLF line ends.
    for (const QString& section : theme.keys()) {
        out << '[' << section << "]\r\n";
        const QJsonObject keys = theme.value(section).toObject();
        for (const QString& key : keys.keys()) {
            const QJsonValue value = keys.value(key);
            out << key << '='
                << (value.isDouble() ? QString::number(value.toInt()) : value.toString()) << "\r\n";
        }
        out << "\r\n";
    }
    out.flush();
    return file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is created, so the offscreen platform is used and no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: skin-gen <skin.json> <output folder>\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "skin-gen: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(source.readAll(), &error);
    if (document.isNull()) {
        std::fprintf(stderr, "skin-gen: %s: %s at %d\n", qPrintable(args[1]),
                     qPrintable(error.errorString()), int(error.offset));
        return 1;
    }
    const QJsonObject root = document.object();
    Palette palette;
    const QJsonObject colours = root.value(QLatin1String("palette")).toObject();
    // Palette values are parsed once as colour strings; names come from this map before any
    // literal parsing.
    for (const QString& name : colours.keys())
        palette.colours[name] = QColor(colours.value(name).toString());
    const QJsonObject glyphs = root.value(QLatin1String("glyphs")).toObject();

    const QString folder = args[2];
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "skin-gen: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    // ok collects failures without stopping, so the theme and every picture are still attempted.
    bool ok = writeThemeFile(root.value(QLatin1String("theme")).toObject(),
                             folder + QStringLiteral("/theme.ini"));
    // Groups share their settings with every picture they list; a picture's own keys win.
    for (const QJsonValue& groupValue : root.value(QLatin1String("pictures")).toArray()) {
        const QJsonObject group = groupValue.toObject();
        for (const QJsonValue& itemValue : group.value(QLatin1String("items")).toArray()) {
            // Each picture starts from a copy of its group without the item list; the item's own
            // keys then overwrite it.
            QJsonObject spec = group;
            spec.remove(QLatin1String("items"));
            // A bare string item is shorthand for an object holding only its "file".
            const QJsonObject item = itemValue.isString()
                                         ? QJsonObject{{QStringLiteral("file"), itemValue}}
                                         : itemValue.toObject();
            for (const QString& key : item.keys())
                spec.insert(key, item.value(key));
            // render is called before ok is tested, so a previous failure does not skip this
            // picture.
            ok = render(Job{spec, &palette, &glyphs}, folder) && ok;
        }
    }
    return ok ? 0 : 1;
}
