/*
 * Turns a parsed shape description into a QPainterPath outline, mostly in coordinates about 200
 * units across, centred on the origin. buildShape is the entry point: kind "trace" goes to
 * traceShape, which renders an SVG from the clip art folder and traces it, while every other kind
 * is looked up by name in the static table from builders(). Each builder reads its own settings
 * through the description's number, integer, text and numbers getters, with built-in defaults, and
 * composes outlines from the Outline.h helpers. Bad settings throw std::runtime_error through
 * invalid. After building, buildShape applies the optional mirror and turn that every kind
 * accepts.
 */
#include "Builders.h"

#include "Outline.h"
#include "Trace.h"

#include <QMap>
#include <QTransform>

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace outline;

namespace {

using Builder = std::function<QPainterPath(const ShapeDescription&)>;

// Never returns: throws std::runtime_error with "line N (name): why", so each builder's checks end
// the build of that shape, and the caller sees which description line failed.
[[noreturn]] void invalid(const ShapeDescription& shape, const QString& why)
{
    throw std::runtime_error(
        QStringLiteral("line %1 (%2): %3").arg(shape.line).arg(shape.name, why).toStdString());
}

QPainterPath scaledAbout(const QPainterPath& path, QPointF centre, double factor)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(factor, factor);
    t.translate(-centre.x(), -centre.y());
    return t.map(path);
}

QPainterPath mirroredX(const QPainterPath& path)
{
    // Reflects across the vertical axis (x becomes −x), giving the left/right twin of a shape that
    // is built for one side only.
    return QTransform::fromScale(-1, 1).map(path);
}

std::vector<QPointF> pointList(const ShapeDescription& shape, const QString& key)
{
    // Reads a flat list x1 y1 x2 y2 …; it needs an even count of at least six, so 7 values or 4
    // values are rejected.
    const std::vector<double> values = shape.numbers(key);
    if (values.size() < 6 || values.size() % 2)
        invalid(shape, key + QStringLiteral(" needs at least three x,y pairs"));
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < values.size(); i += 2)
        points.emplace_back(values[i], values[i + 1]);
    return points;
}

QPainterPath maybeRounded(const std::vector<QPointF>& points, double round)
{
    // A round value of zero or below gives sharp corners; above zero it goes to roundedPolygon.
    return round > 0 ? roundedPolygon(points, round) : polygon(points);
}

// Rounded rectangle centred on the origin, corners as arcs.
QPainterPath roundedRect(double w, double h, double r)
{
    // A radius of zero or less gives a plain four-corner rectangle.
    if (r <= 0)
        return polygon({{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}});
    // Caps the radius at half the shorter side so opposite corner arcs cannot overlap. Example: w
    // 200, h 130, r 80 becomes 65, so the short sides become full half circles.
    r = std::min({r, w / 2, h / 2});
    QPainterPath path;
    // Starts just after the top-left corner arc and goes round edge, corner arc, edge, corner arc,
    // with each arc centred r in from its corner.
    path.moveTo(-w / 2 + r, -h / 2);
    path.lineTo(w / 2 - r, -h / 2);
    arcTo(path, {w / 2 - r, -h / 2 + r}, r, r, 270, 360);
    path.lineTo(w / 2, h / 2 - r);
    arcTo(path, {w / 2 - r, h / 2 - r}, r, r, 0, 90);
    path.lineTo(-w / 2 + r, h / 2);
    arcTo(path, {-w / 2 + r, h / 2 - r}, r, r, 90, 180);
    path.lineTo(-w / 2, -h / 2 + r);
    arcTo(path, {-w / 2 + r, -h / 2 + r}, r, r, 180, 270);
    path.closeSubpath();
    return path;
}

// ---- Basic shapes -------------------------------------------------------------------------

QPainterPath polygonShape(const ShapeDescription& s)
{
    // Regular polygon with circumradius 100; fewer than three sides is rejected before any points
    // are made.
    const int sides = s.integer(QStringLiteral("sides"), 6);
    if (sides < 3)
        invalid(s, QStringLiteral("a polygon has at least three sides"));
    return maybeRounded(regularPolygon(sides, 100, s.number(QStringLiteral("rotate"), 0)),
                        s.number(QStringLiteral("round"), 0));
}

QPainterPath starShape(const ShapeDescription& s)
{
    // inner is the inner radius as a fraction of the outer radius of 100; the default 0.4 puts the
    // inner vertices at radius 40.
    const int points = s.integer(QStringLiteral("points"), 5);
    if (points < 3)
        invalid(s, QStringLiteral("a star has at least three points"));
    return maybeRounded(starPoints(points, 100, 100 * s.number(QStringLiteral("inner"), 0.4),
                                   s.number(QStringLiteral("rotate"), 0)),
                        s.number(QStringLiteral("round"), 0));
}

QPainterPath ellipseShape(const ShapeDescription& s)
{
    // w and h are full sizes, halved here into radii; both default to 200, giving a circle of
    // radius 100.
    return ellipse({}, s.number(QStringLiteral("w"), 200) / 2,
                   s.number(QStringLiteral("h"), 200) / 2);
}

QPainterPath sectorShape(const ShapeDescription& s)
{
    const double from = s.number(QStringLiteral("from"), 180),
                 to = s.number(QStringLiteral("to"), 360);
    // A closed wedge: from the centre out to the start angle, along the arc, and back to the
    // centre.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(polar(100, from));
    arcTo(path, {}, 100, 100, from, to);
    path.closeSubpath();
    return path;
}

QPainterPath pointsShape(const ShapeDescription& s)
{
    return maybeRounded(pointList(s, QStringLiteral("points")),
                        s.number(QStringLiteral("round"), 0));
}

QPainterPath rectShape(const ShapeDescription& s)
{
    // Settings are checked in order: cut above zero wins, otherwise notch, otherwise a rectangle
    // rounded by radius.
    const double w = s.number(QStringLiteral("w"), 200), h = s.number(QStringLiteral("h"), 130);
    const double cut = s.number(QStringLiteral("cut"), 0),
                 notch = s.number(QStringLiteral("notch"), 0);
    // Octagon cut from the rectangle: each corner is replaced by a straight chamfer that starts
    // cut units along both edges.
    if (cut > 0)
        return polygon({{-w / 2 + cut, -h / 2},
                        {w / 2 - cut, -h / 2},
                        {w / 2, -h / 2 + cut},
                        {w / 2, h / 2 - cut},
                        {w / 2 - cut, h / 2},
                        {-w / 2 + cut, h / 2},
                        {-w / 2, h / 2 - cut},
                        {-w / 2, -h / 2 + cut}});
    if (notch > 0) {
        // Each corner bitten out by a quarter circle about the corner itself.
        QPainterPath path;
        path.moveTo(-w / 2 + notch, -h / 2);
        path.lineTo(w / 2 - notch, -h / 2);
        arcTo(path, {w / 2, -h / 2}, notch, notch, 180, 90);
        path.lineTo(w / 2, h / 2 - notch);
        arcTo(path, {w / 2, h / 2}, notch, notch, 270, 180);
        path.lineTo(-w / 2 + notch, h / 2);
        arcTo(path, {-w / 2, h / 2}, notch, notch, 360, 270);
        path.lineTo(-w / 2, -h / 2 + notch);
        arcTo(path, {-w / 2, -h / 2}, notch, notch, 90, 0);
        path.closeSubpath();
        return path;
    }
    // The fallback: radius 0 by default, so a plain rectangle.
    return roundedRect(w, h, s.number(QStringLiteral("radius"), 0));
}

QPainterPath tagShape(const ShapeDescription& s)
{
    const double w = s.number(QStringLiteral("w"), 200), h = s.number(QStringLiteral("h"), 110);
    const double point = s.number(QStringLiteral("point"), 50);
    // Five points: a flat right end and a point at (−w/2, 0) on the left, whose tip lies point
    // units beyond where the top and bottom edges end.
    QPainterPath path = roundedPolygon({{-w / 2 + point, -h / 2},
                                        {w / 2, -h / 2},
                                        {w / 2, h / 2},
                                        {-w / 2 + point, h / 2},
                                        {-w / 2, 0}},
                                       s.number(QStringLiteral("round"), 10));
    path.addPath(circle({-w / 2 + point * 0.9, 0}, s.number(QStringLiteral("hole"), 12)));
    return path;
}

// ---- Rings and frames ---------------------------------------------------------------------

QPainterPath circlesShape(const ShapeDescription& s)
{
    // Concentric ellipses, one per radius in the list; squash scales only the vertical radius, so
    // squash 1 gives circles.
    const std::vector<double> radii = s.numbers(QStringLiteral("radii"));
    if (radii.empty())
        invalid(s, QStringLiteral("radii are missing"));
    const double squash = s.number(QStringLiteral("squash"), 1);
    QPainterPath path;
    for (const double r : radii)
        path.addPath(ellipse({}, r, r * squash));
    return path;
}

QPainterPath frameShape(const ShapeDescription& s)
{
    // Every frame is an outer outline plus a smaller inner one, each added as its own subpath of
    // the same path.
    const QString outer = s.text(QStringLiteral("outer"), QStringLiteral("rect"));
    const double t = s.number(QStringLiteral("thickness"), 20);
    const double round = s.number(QStringLiteral("round"), 0);
    QPainterPath path;
    if (outer == QLatin1String("rect")) {
        const double w = s.number(QStringLiteral("w"), 200), h = s.number(QStringLiteral("h"), 200);
        const double r = s.number(QStringLiteral("radius"), 0);
        path.addPath(roundedRect(w, h, r));
        // The inner radius is r − t, clamped at 0, so inner and outer corner arcs share centres
        // and the band stays t wide round the corners.
        path.addPath(roundedRect(w - 2 * t, h - 2 * t, std::max(0.0, r - t)));
    } else if (outer == QLatin1String("ellipse")) {
        const double w = s.number(QStringLiteral("w"), 200), h = s.number(QStringLiteral("h"), 150);
        path.addPath(ellipse({}, w / 2, h / 2));
        path.addPath(ellipse({}, w / 2 - t, h / 2 - t));
    } else if (outer == QLatin1String("polygon")) {
        const int sides = s.integer(QStringLiteral("sides"), 6);
        const double rotate = s.number(QStringLiteral("rotate"), 0);
        // Keep the band's width even: the inner polygon's apothem is t less.
        const double inner = 100 - t / std::cos(M_PI / sides);
        path.addPath(maybeRounded(regularPolygon(sides, 100, rotate), round));
        // Rounding is scaled with the inner polygon so its corners stay in proportion to the outer
        // ones.
        path.addPath(maybeRounded(regularPolygon(sides, inner, rotate), round * inner / 100));
    } else if (outer == QLatin1String("star")) {
        const int points = s.integer(QStringLiteral("points"), 5);
        const double inner = s.number(QStringLiteral("inner"), 0.4);
        // hole scales both star radii and the rounding for the inner star, so it is the same star
        // at that fraction of the size.
        const double hole = s.number(QStringLiteral("hole"), 0.6);
        path.addPath(maybeRounded(starPoints(points, 100, 100 * inner), round));
        path.addPath(
            maybeRounded(starPoints(points, 100 * hole, 100 * inner * hole), round * hole));
    } else {
        invalid(s, QStringLiteral("unknown outer shape ") + outer);
    }
    return path;
}

// ---- Arrows -------------------------------------------------------------------------------

QPainterPath arrowShape(const ShapeDescription& s)
{
    // Defaults give a shaft from x −110 to 110 with the head starting at x 30; shaft and head are
    // full widths, halved here into offsets from the centre line.
    const double length = s.number(QStringLiteral("length"), 220);
    const double shaft = s.number(QStringLiteral("shaft"), 44) / 2;
    const double head = s.number(QStringLiteral("head"), 110) / 2;
    const double headLength = s.number(QStringLiteral("headlen"), 80);
    const double notch = s.number(QStringLiteral("notch"), 0);
    const bool twoHeads = s.integer(QStringLiteral("double"), 0) != 0;
    const double x0 = -length / 2, x1 = length / 2;
    // Points run from the tip at the right along the lower side (positive y), round the tail and
    // back along the upper side, forming one closed polygon.
    std::vector<QPointF> points{{x1, 0}, {x1 - headLength, head}, {x1 - headLength, shaft}};
    // With two heads the tail becomes a second head pointing left, built from the same widths and
    // head length.
    if (twoHeads) {
        points.insert(points.end(), {{x0 + headLength, shaft},
                                     {x0 + headLength, head},
                                     {x0, 0},
                                     {x0 + headLength, -head},
                                     {x0 + headLength, -shaft}});
    } else {
        points.push_back({x0, shaft});
        // A notch above zero adds an inward point on the tail end, giving a swallow-tail cut notch
        // units deep.
        if (notch > 0)
            points.push_back({x0 + notch, 0});
        points.push_back({x0, -shaft});
    }
    // The upper side of the shaft and head, closing back towards the tip.
    points.insert(points.end(), {{x1 - headLength, -shaft}, {x1 - headLength, -head}});
    return maybeRounded(points, s.number(QStringLiteral("round"), 0));
}

QPainterPath chevronShape(const ShapeDescription& s)
{
    const double w = s.number(QStringLiteral("w"), 90), h = s.number(QStringLiteral("h"), 160);
    const double t = s.number(QStringLiteral("thickness"), 45);
    const int count = s.integer(QStringLiteral("count"), 1);
    const double gap = s.number(QStringLiteral("gap"), 20);
    QPainterPath path;
    // Each copy is shifted right by thickness plus gap; a count of zero or less leaves the path
    // empty.
    for (int i = 0; i < count; ++i) {
        const double dx = i * (t + gap);
        // Six points: the outer corners on the left, the outer tip at (dx + w/2, 0), and the inner
        // tip thickness units behind it.
        path.addPath(maybeRounded({{dx - w / 2, -h / 2},
                                   {dx - w / 2 + t, -h / 2},
                                   {dx + w / 2, 0},
                                   {dx - w / 2 + t, h / 2},
                                   {dx - w / 2, h / 2},
                                   {dx + w / 2 - t, 0}},
                                  s.number(QStringLiteral("round"), 0)));
    }
    return path;
}

// A band along a circle ending in an arrow head that follows the circle.
QPainterPath arcArrowShape(const ShapeDescription& s)
{
    const double r = s.number(QStringLiteral("radius"), 80);
    const double half = s.number(QStringLiteral("width"), 30) / 2;
    const double from = s.number(QStringLiteral("from"), 200),
                 to = s.number(QStringLiteral("to"), 340);
    const double head = s.number(QStringLiteral("head"), 80) / 2;
    // Turns the head length along the circle into degrees. Example: headlen 55 on radius 80 gives
    // 55 / 80 × 180/π ≈ 39.4°, so the tip lies that far past the end angle.
    const double headAngle = s.number(QStringLiteral("headlen"), 55) / r * 180 / M_PI;
    QPainterPath path;
    // Outline: outer edge from → to, out to the head's outer barb, the tip on the centre radius,
    // the inner barb, then the inner edge back from → to.
    path.moveTo(polar(r + half, from));
    arcTo(path, {}, r + half, r + half, from, to);
    path.lineTo(polar(r + head, to));
    path.lineTo(polar(r, to + headAngle));
    path.lineTo(polar(r - head, to));
    path.lineTo(polar(r - half, to));
    arcTo(path, {}, r - half, r - half, to, from);
    path.closeSubpath();
    return path;
}

QPainterPath uTurnShape(const ShapeDescription& s)
{
    const double r = s.number(QStringLiteral("radius"), 55);
    const double half = s.number(QStringLiteral("width"), 34) / 2;
    const double leg = s.number(QStringLiteral("leg"), 110);
    const double head = s.number(QStringLiteral("head"), 90) / 2;
    const double headLength = s.number(QStringLiteral("headlen"), 55);
    QPainterPath path;
    // Two straight legs reaching down to y = leg, joined at the top by a semicircular band about
    // the origin; the head is on the right leg.
    path.moveTo(-r - half, leg);
    path.lineTo(-r - half, 0);
    arcTo(path, {}, r + half, r + half, 180, 360);
    // The right leg stops headLength short of its end, where the head widens to head on each side
    // of the leg's centre line at x = r.
    path.lineTo(r + half, leg - headLength);
    path.lineTo(r + head, leg - headLength);
    path.lineTo(r, leg);
    path.lineTo(r - head, leg - headLength);
    path.lineTo(r - half, leg - headLength);
    path.lineTo(r - half, 0);
    arcTo(path, {}, r - half, r - half, 360, 180);
    path.lineTo(-r + half, leg);
    path.closeSubpath();
    return path;
}

// ---- Banners and ribbons ------------------------------------------------------------------

QPainterPath bannerShape(const ShapeDescription& s)
{
    const double w = s.number(QStringLiteral("w"), 260), h = s.number(QStringLiteral("h"), 64);
    const double fork = s.number(QStringLiteral("fork"), 26);
    const double wave = s.number(QStringLiteral("wave"), 0);
    QPainterPath path;
    path.moveTo(-w / 2, -h / 2);
    // The top edge is a cubic whose control points sit wave above and below the line at the
    // thirds, giving an S wave; wave 0 leaves the edge straight.
    path.cubicTo(-w / 6, -h / 2 - wave, w / 6, -h / 2 + wave, w / 2, -h / 2);
    // V cut fork units deep into the middle of the right end; the left end gets the same cut
    // below.
    path.lineTo(w / 2 - fork, 0);
    path.lineTo(w / 2, h / 2);
    // The bottom edge runs back with the same offsets, so both long edges wave in parallel.
    path.cubicTo(w / 6, h / 2 + wave, -w / 6, h / 2 - wave, -w / 2, h / 2);
    path.lineTo(-w / 2 + fork, 0);
    path.closeSubpath();
    return path;
}

// A band in front with two forked tails set lower behind it, a little apart.
QPainterPath ribbonShape(const ShapeDescription& s)
{
    const double w = s.number(QStringLiteral("w"), 200), h = s.number(QStringLiteral("h"), 56);
    const double tail = s.number(QStringLiteral("tail"), 62),
                 drop = s.number(QStringLiteral("drop"), 22);
    const double gap = s.number(QStringLiteral("gap"), 6),
                 fork = s.number(QStringLiteral("fork"), 18);
    QPainterPath path =
        polygon({{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}});
    // x0 is the inner end of the left tail, gap units left of the band, and x1 its outer end.
    // Example defaults: x0 = −106, x1 = −162, top = −6, bottom = 50, so the tail hangs 22 below
    // the band.
    const double x0 = -w / 2 - gap, x1 = -w / 2 - tail, top = -h / 2 + drop, bottom = h / 2 + drop;
    // The fifth point cuts a V fork units deep into the outer end at the tail's mid-height.
    const QPainterPath left = polygon(
        {{x0, top}, {x0, bottom}, {x1, bottom}, {x1 + fork, (top + bottom) / 2}, {x1, top}});
    path.addPath(left);
    path.addPath(mirroredX(left));
    return path;
}

QPainterPath archBannerShape(const ShapeDescription& s)
{
    const double r = s.number(QStringLiteral("radius"), 220), h = s.number(QStringLiteral("h"), 64);
    const double sweep = s.number(QStringLiteral("sweep"), 70);
    const double fork = s.number(QStringLiteral("fork"), 24);
    // The arc centre lies r below the origin and the band is centred on 270°, so the middle of its
    // outer edge passes through the origin.
    const QPointF centre(0, r);
    const double a0 = 270 - sweep / 2, a1 = 270 + sweep / 2;
    // Converts the fork depth into degrees at the band's middle radius. Example: fork 24, r 220, h
    // 64: 24 / 188 × 180/π ≈ 7.3°.
    const double forkAngle = fork / (r - h / 2) * 180 / M_PI;
    QPainterPath path;
    path.moveTo(polar(centre, r, r, a0));
    arcTo(path, centre, r, r, a0, a1);
    // The fork point is on the middle radius, forkAngle inside the end, cutting a V into each end
    // between the outer and inner arcs.
    path.lineTo(polar(centre, r - h / 2, r - h / 2, a1 - forkAngle));
    path.lineTo(polar(centre, r - h, r - h, a1));
    arcTo(path, centre, r - h, r - h, a1, a0);
    path.lineTo(polar(centre, r - h / 2, r - h / 2, a0 + forkAngle));
    path.closeSubpath();
    return path;
}

QPainterPath flagShape(const ShapeDescription& s)
{
    const double w = s.number(QStringLiteral("w"), 180), h = s.number(QStringLiteral("h"), 120);
    const double wave = s.number(QStringLiteral("wave"), 18);
    const bool pennant = s.integer(QStringLiteral("pennant"), 0) != 0;
    // The pole is a 12-wide rounded bar, 2.1 times the flag height, just left of the cloth and
    // shifted down 0.45·h so it reaches well below the cloth.
    QPainterPath path = roundedRect(12, h * 2.1, 5).translated(-w / 2 - 12, h * 0.45);
    if (pennant) {
        // A pennant is a triangle from the left edge to a point at the middle of the right edge,
        // and ends the builder early.
        path.addPath(polygon({{-w / 2, -h / 2}, {w / 2, 0}, {-w / 2, h / 2}}));
        return path;
    }
    QPainterPath cloth;
    cloth.moveTo(-w / 2, -h / 2);
    // Same waved top and bottom edges as the banner, with straight ends.
    cloth.cubicTo(-w / 6, -h / 2 - wave, w / 6, -h / 2 + wave, w / 2, -h / 2);
    cloth.lineTo(w / 2, h / 2);
    cloth.cubicTo(w / 6, h / 2 + wave, -w / 6, h / 2 - wave, -w / 2, h / 2);
    cloth.closeSubpath();
    path.addPath(cloth);
    return path;
}

// ---- Badges, shields and seals ------------------------------------------------------------

QPainterPath shieldOutline(const QString& style)
{
    QPainterPath path;
    // Fixed outlines about 160 wide and 200 tall; any style other than heater or round falls
    // through to the classic outline.
    if (style == QLatin1String("heater")) {
        path.moveTo(-80, -95);
        path.cubicTo(-50, -90, -20, -95, 0, -108);
        path.cubicTo(20, -95, 50, -90, 80, -95);
        path.cubicTo(82, -10, 60, 60, 0, 100);
        path.cubicTo(-60, 60, -82, -10, -80, -95);
    } else if (style == QLatin1String("round")) {
        path.moveTo(-80, -60);
        // The round style's top is the upper half of an ellipse 80 by 45 centred at (0, −60).
        arcTo(path, {0, -60}, 80, 45, 180, 360);
        path.lineTo(80, 0);
        path.cubicTo(80, 50, 40, 80, 0, 100);
        path.cubicTo(-40, 80, -80, 50, -80, 0);
    } else {
        path.moveTo(-80, -100);
        path.lineTo(80, -100);
        path.lineTo(80, -10);
        path.cubicTo(80, 45, 35, 80, 0, 100);
        path.cubicTo(-35, 80, -80, 45, -80, -10);
    }
    path.closeSubpath();
    return path;
}

QPainterPath shieldShape(const ShapeDescription& s)
{
    const QString style = s.text(QStringLiteral("style"), QStringLiteral("classic"));
    // The style is checked here because shieldOutline itself accepts any text.
    if (style != QLatin1String("classic") && style != QLatin1String("heater") &&
        style != QLatin1String("round"))
        invalid(s, QStringLiteral("unknown shield style ") + style);
    QPainterPath path = shieldOutline(style);
    // Adds a copy scaled about (0, −12) as a second subpath, giving an inner outline; inset is the
    // scale factor.
    if (const double inset = s.number(QStringLiteral("inset"), 0); inset > 0)
        path.addPath(scaledAbout(path, {0, -12}, inset));
    return path;
}

QPainterPath scallopedCircle(int bumps, double radius, double bulge)
{
    QPainterPath path;
    // Each bump is one cubic from the circle at one step to the next, with control points pushed
    // out to radius·bulge at 15% and 85% of the step, so bumps meet in points on the circle
    // itself.
    const double step = 360.0 / bumps;
    path.moveTo(polar(radius, -90));
    for (int i = 0; i < bumps; ++i) {
        const double a = -90 + i * step;
        path.cubicTo(polar(radius * bulge, a + step * 0.15), polar(radius * bulge, a + step * 0.85),
                     polar(radius, a + step));
    }
    path.closeSubpath();
    return path;
}

QPainterPath sealShape(const ShapeDescription& s)
{
    const int teeth = s.integer(QStringLiteral("teeth"), 32);
    QPainterPath path;
    // A non-zero scallop gives a scalloped edge of teeth bumps; otherwise a star whose inner
    // radius is 100·(1 − depth), 90 with the default depth of 0.1.
    if (s.integer(QStringLiteral("scallop"), 0))
        path = scallopedCircle(teeth, 92, 1.13);
    else
        path = polygon(starPoints(teeth, 100, 100 * (1 - s.number(QStringLiteral("depth"), 0.1))));
    // Each ring value is a fraction of 100 and is added as a separate circle subpath.
    for (const double r : s.numbers(QStringLiteral("rings")))
        path.addPath(circle({}, 100 * r));
    return path;
}

QPainterPath rosetteShape(const ShapeDescription& s)
{
    // The scalloped disc and the two tails are merged into one outline before the rings are added,
    // so the rings stay separate subpaths inside it.
    QPainterPath disc = scallopedCircle(s.integer(QStringLiteral("bumps"), 18), 80, 1.14);
    // One tail hanging below and left of the disc; its mirror image makes the other.
    const QPainterPath tail = polygon({{-42, 30}, {-6, 50}, {-30, 170}, {-48, 148}, {-72, 160}});
    disc.addPath(tail);
    disc.addPath(mirroredX(tail));
    QPainterPath path = merged(disc);
    for (const double r : s.numbers(QStringLiteral("rings")))
        path.addPath(circle({}, 80 * r));
    return path;
}

QPainterPath sheriffShape(const ShapeDescription& s)
{
    const int points = s.integer(QStringLiteral("points"), 6);
    QPainterPath path =
        polygon(starPoints(points, 88, 88 * s.number(QStringLiteral("inner"), 0.56)));
    // A ball of radius 11 on each star point, at radius 92, just beyond the star's outer radius of
    // 88; merging joins balls and star into one outline.
    for (int i = 0; i < points; ++i)
        path.addPath(circle(polar(92, -90 + 360.0 * i / points), 11));
    path = merged(path);
    // The hole is added after merging so it is kept as a separate subpath.
    path.addPath(circle({}, s.number(QStringLiteral("hole"), 24)));
    return path;
}

QPainterPath emblemShape(const ShapeDescription& s)
{
    // Two circles with odd-even fill so the ring is only the band between them.
    QPainterPath ring = circle({}, 90);
    ring.addPath(circle({}, 90 - s.number(QStringLiteral("thickness"), 16)));
    ring.setFillRule(Qt::OddEvenFill);
    // Reuses bannerShape on a copy of the description with w taken from band (default 250) and h
    // fixed at 54, so the emblem's other settings pass through unchanged.
    ShapeDescription band = s;
    band.settings.insert(QStringLiteral("w"),
                         QString::number(s.number(QStringLiteral("band"), 250)));
    band.settings.insert(QStringLiteral("h"), QStringLiteral("54"));
    QPainterPath banner = bannerShape(band).translated(0, s.number(QStringLiteral("bandy"), 0));
    banner.setFillRule(Qt::OddEvenFill);
    // The union of ring and banner, simplified to remove overlapping subpaths.
    return ring.united(banner).simplified();
}

// ---- Speech bubbles -----------------------------------------------------------------------

QPainterPath cloudOf(const std::vector<std::array<double, 3>>& circles)
{
    QPainterPath path;
    // Each entry is x, y and radius of one circle; all are merged into one outline.
    for (const auto& c : circles)
        path.addPath(circle({c[0], c[1]}, c[2]));
    return merged(path);
}

QPainterPath bubbleShape(const ShapeDescription& s)
{
    const QString style = s.text(QStringLiteral("style"), QStringLiteral("oval"));
    QPainterPath path;
    if (style == QLatin1String("oval")) {
        // The oval's arc runs from 125° to 460°, 335° in all, leaving a gap that the tail point at
        // (−78, 118) fills.
        path.moveTo(polar({}, 100, 70, 125));
        arcTo(path, {}, 100, 70, 125, 460);
        path.lineTo(-78, 118);
        path.closeSubpath();
    } else if (style == QLatin1String("rect")) {
        // Fixed 200 by 130 box with corner radius 24, built like roundedRect but with the tail
        // inserted into the bottom edge.
        const double w = 200, h = 130, r = 24;
        path.moveTo(-w / 2 + r, -h / 2);
        path.lineTo(w / 2 - r, -h / 2);
        arcTo(path, {w / 2 - r, -h / 2 + r}, r, r, 270, 360);
        path.lineTo(w / 2, h / 2 - r);
        arcTo(path, {w / 2 - r, h / 2 - r}, r, r, 0, 90);
        // The tail leaves the bottom edge at x −20, reaches its tip at (−72, 113) and returns to
        // the edge at x −52.
        path.lineTo(-20, h / 2);
        path.lineTo(-72, h / 2 + 48);
        path.lineTo(-52, h / 2);
        path.lineTo(-w / 2 + r, h / 2);
        arcTo(path, {-w / 2 + r, h / 2 - r}, r, r, 90, 180);
        path.lineTo(-w / 2, -h / 2 + r);
        arcTo(path, {-w / 2 + r, -h / 2 + r}, r, r, 180, 270);
        path.closeSubpath();
    } else if (style == QLatin1String("thought")) {
        // Overlapping circles merged into one cloud; the two small circles after it stay separate,
        // trailing towards the lower left.
        path = cloudOf({{-62, 4, 34},
                        {-30, -30, 40},
                        {16, -36, 42},
                        {58, -10, 36},
                        {54, 28, 30},
                        {12, 36, 36},
                        {-34, 34, 32},
                        {0, 0, 50}});
        path.addPath(circle({-68, 78}, 13));
        path.addPath(circle({-90, 104}, 8));
    } else if (style == QLatin1String("shout")) {
        // Spikes of uneven length, one of them drawn out into the tail.
        const double radii[] = {100, 84, 106, 90, 98, 82, 104, 88, 96, 86, 150, 84, 102, 90};
        std::vector<QPointF> points;
        // Fourteen spikes; each adds an outer point and an inner point at radius 68 halfway to the
        // next spike, with y scaled by 0.72 to make the burst wider than tall.
        const int n = int(std::size(radii));
        for (int i = 0; i < n; ++i) {
            const double a = -90 + 360.0 * i / n;
            const double outer = radii[i];
            points.push_back(polar({}, outer, outer * 0.72, a));
            points.push_back(polar({}, 68, 68 * 0.72, a + 180.0 / n));
        }
        path = polygon(points);
    } else {
        invalid(s, QStringLiteral("unknown bubble style ") + style);
    }
    return path;
}

// ---- Hearts, leaves, drops and other nature shapes ----------------------------------------

QPainterPath heartOutline()
{
    QPainterPath path;
    // Starts at the top notch (0, −20) and runs round the left lobe to the point at (0, 45), then
    // back up the right lobe, mirror-symmetric about x = 0.
    path.moveTo(0, -20);
    path.cubicTo(0, -45, -50, -45, -50, -15);
    path.cubicTo(-50, 10, -20, 25, 0, 45);
    path.cubicTo(20, 25, 50, 10, 50, -15);
    path.cubicTo(50, -45, 0, -45, 0, -20);
    path.closeSubpath();
    return path;
}

QPainterPath heartShape(const ShapeDescription& s)
{
    QPainterPath path = heartOutline();
    // Two hearts overlapping: the full one moved 12 left, and one at 70% size moved to (34, 16),
    // merged into one outline.
    if (s.integer(QStringLiteral("double"), 0)) {
        QTransform small;
        small.translate(34, 16);
        small.scale(0.7, 0.7);
        path = merged(heartOutline().translated(-12, 0).united(small.map(heartOutline())));
    }
    // Like the shield, inset adds a copy scaled about (0, −2) as an inner outline.
    if (const double inset = s.number(QStringLiteral("inset"), 0); inset > 0)
        path.addPath(scaledAbout(path, {0, -2}, inset));
    return path;
}

QPainterPath leafOutline()
{
    QPainterPath path;
    // The blade runs from the tip at (0, −60) to y 36, then a stem 6 wide down to y 62.
    path.moveTo(0, -60);
    path.cubicTo(32, -38, 36, 12, 3, 36);
    path.lineTo(3, 62);
    path.lineTo(-3, 62);
    path.lineTo(-3, 36);
    path.cubicTo(-36, 12, -32, -38, 0, -60);
    path.closeSubpath();
    return path;
}

// A slim pointed leaf from its base at the origin to its tip at (length, 0).
QPainterPath lensLeaf(double length, double width)
{
    QPainterPath path;
    path.moveTo(0, 0);
    // Both sides are cubics through the same ends with mirrored control points, so the lens is
    // symmetric about the x-axis and ends in points at both ends.
    path.cubicTo(length * 0.3, -width * 0.65, length * 0.7, -width * 0.55, length, 0);
    path.cubicTo(length * 0.7, width * 0.55, length * 0.3, width * 0.65, 0, 0);
    path.closeSubpath();
    return path;
}

QPainterPath leafShape(const ShapeDescription& s)
{
    QPainterPath path = leafOutline();
    // Veins are extra subpaths over the leaf: a thin midrib from y −46 to 28 and three pairs of
    // side veins.
    if (s.integer(QStringLiteral("veins"), 0)) {
        QPainterPath rib;
        rib.moveTo(0, -46);
        rib.cubicTo(2.2, -28, 2.2, 10, 0, 28);
        rib.cubicTo(-2.2, 10, -2.2, -28, 0, -46);
        rib.closeSubpath();
        path.addPath(rib);
        for (const double y : {-22.0, -4.0, 14.0}) {
            for (const int side : {-1, 1}) {
                QTransform t;
                // Side veins start 5 units either side of the centre line; the left one is turned
                // 220° and the right one −40°, both pointing up and outwards.
                t.translate(side * 5, y);
                t.rotate(side > 0 ? -40 : 220);
                path.addPath(t.map(lensLeaf(y < 0 ? 18 : 20, 2.6)));
            }
        }
    }
    QTransform turn;
    // The rotation is applied after the veins are added so they turn with the leaf.
    turn.rotate(s.number(QStringLiteral("rotate"), 0));
    return turn.map(path);
}

// Leaves set in pairs along a centre line, pointing forwards; the stem tapers to the tip.
QPainterPath branch(const std::function<QPointF(double)>& stem, int pairs, double leafLength,
                    double leafWidth, double spread, double stemWidth)
{
    // The stem width falls linearly from stemWidth at t 0 to half of it at t 1.
    QPainterPath path = taperedStroke(stem, [&](double t) { return stemWidth * (1 - 0.5 * t); });
    for (int i = 0; i < pairs; ++i) {
        // Pairs are spread evenly over t from 0.12 to 0.92. Example: four pairs at 0.12, 0.387,
        // 0.653 and 0.92. With one pair max(1, …) keeps the divisor 1 and the pair sits at 0.12.
        const double t = 0.12 + 0.8 * i / std::max(1, pairs - 1);
        const QPointF at = stem(t);
        // Direction from a difference 0.01 either side, clamped to 0..1 so the stem is never
        // sampled outside its range.
        const QPointF ahead = stem(std::min(1.0, t + 0.01)) - stem(std::max(0.0, t - 0.01));
        const double direction = std::atan2(ahead.y(), ahead.x()) * 180 / M_PI;
        for (const int side : {-1, 1}) {
            QTransform t2;
            t2.translate(at.x(), at.y());
            // Each leaf points along the stem, turned spread degrees to one side or the other.
            t2.rotate(direction + side * spread);
            path.addPath(t2.map(lensLeaf(leafLength, leafWidth)));
        }
    }
    // One leaf carries on from the tip.
    const QPointF end = stem(1.0), before = stem(0.98);
    QTransform tip;
    tip.translate(end.x(), end.y());
    // The end leaf follows the stem's direction over its last 2%.
    tip.rotate(std::atan2(end.y() - before.y(), end.x() - before.x()) * 180 / M_PI);
    path.addPath(tip.map(lensLeaf(leafLength, leafWidth)));
    return merged(path);
}

QPainterPath sprigShape(const ShapeDescription& s)
{
    const int pairs = s.integer(QStringLiteral("pairs"), 4);
    // The stem runs from (−90, 0) to (80, 0), bowed by a half sine wave to 14 in the middle.
    return branch([](double t) { return QPointF(-90 + 170 * t, 14 * std::sin(t * M_PI)); }, pairs,
                  s.number(QStringLiteral("leaf"), 40), s.number(QStringLiteral("leafwidth"), 16),
                  s.number(QStringLiteral("spread"), 42), 6);
}

QPainterPath laurelShape(const ShapeDescription& s)
{
    const int pairs = s.integer(QStringLiteral("pairs"), 7);
    const double from = s.number(QStringLiteral("from"), 100),
                 to = s.number(QStringLiteral("to"), 245);
    // The left branch follows a circle of radius 90 from 100° to 245°; its mirror makes the right
    // branch, and both are merged into a wreath.
    const QPainterPath left =
        branch([&](double t) { return polar(90, from + (to - from) * t); }, pairs,
               s.number(QStringLiteral("leaf"), 30), s.number(QStringLiteral("leafwidth"), 13),
               s.number(QStringLiteral("spread"), 38), 6);
    QPainterPath path = left;
    path.addPath(mirroredX(left));
    return merged(path);
}

QPainterPath dropShape(const ShapeDescription& s)
{
    QPainterPath path;
    path.moveTo(0, -60);
    path.cubicTo(6, -45, 38, -12, 38, 16);
    path.cubicTo(38, 38, 21, 52, 0, 52);
    path.cubicTo(-21, 52, -38, 38, -38, 16);
    path.cubicTo(-38, -12, -6, -45, 0, -60);
    path.closeSubpath();
    // The highlight is a thin crescent inside the lower left of the drop, added as a separate
    // subpath.
    if (s.integer(QStringLiteral("highlight"), 0)) {
        QPainterPath shine;
        shine.moveTo(-27, 6);
        shine.cubicTo(-29, 24, -20, 37, -6, 42);
        shine.cubicTo(-17, 32, -21, 21, -27, 6);
        shine.closeSubpath();
        path.addPath(shine);
    }
    return path;
}

QPainterPath flameShape(const ShapeDescription& s)
{
    QPainterPath path;
    path.moveTo(0, -62);
    path.cubicTo(10, -40, 40, -24, 38, 12);
    path.cubicTo(36, 40, 18, 55, 0, 55);
    path.cubicTo(-18, 55, -36, 40, -36, 14);
    path.cubicTo(-36, -4, -26, -16, -20, -32);
    path.cubicTo(-14, -18, -11, -12, -6, -10);
    path.cubicTo(-8, -30, -4, -46, 0, -62);
    path.closeSubpath();
    // The inner core is on unless core is set to 0, and sits inside the lower half of the flame as
    // a separate subpath.
    if (s.integer(QStringLiteral("core"), 1)) {
        QPainterPath core;
        core.moveTo(1, 6);
        core.cubicTo(7, 16, 17, 26, 16, 37);
        core.cubicTo(15, 46, 8, 49, 1, 49);
        core.cubicTo(-6, 49, -13, 46, -14, 37);
        core.cubicTo(-15, 26, -5, 16, 1, 6);
        core.closeSubpath();
        path.addPath(core);
    }
    return path;
}

QPainterPath cloudShape(const ShapeDescription&)
{
    // Settings are ignored; four merged circles sit on a flat rounded base, merged again into one
    // outline.
    QPainterPath path = cloudOf({{-50, 8, 30}, {-14, -14, 38}, {28, -4, 32}, {58, 16, 22}});
    path.addPath(roundedRect(130, 34, 17).translated(0, 21));
    return merged(path);
}

QPainterPath sunShape(const ShapeDescription& s)
{
    // Each ray is a rounded triangle from radius 62 to 98 around a disc of radius 52, added as its
    // own subpath, not merged.
    const int rays = s.integer(QStringLiteral("rays"), 12);
    QPainterPath path = circle({}, 52);
    for (int i = 0; i < rays; ++i) {
        const double a = -90 + 360.0 * i / rays;
        const double half = s.number(QStringLiteral("raywidth"), 8);
        // raywidth is used as an angle: the ray's base spans raywidth degrees either side of its
        // direction at radius 62.
        path.addPath(roundedPolygon({polar(62, a - half), polar(98, a), polar(62, a + half)}, 3));
    }
    return path;
}

// The part of one circle outside another, as two arcs.
QPainterPath crescent(double r1, QPointF c2, double r2)
{
    // along is the distance from the first centre to the chord through the two intersection
    // points, measured along the centre line, and across is half the chord length. Example for the
    // moon defaults: r1 70, c2 (30, −20), r2 60: d ≈ 36.06, along ≈ 36.06, across = 60.
    const double d = std::hypot(c2.x(), c2.y());
    const double along = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    const double across = std::sqrt(r1 * r1 - along * along);
    const QPointF axis = c2 / d, normal(-axis.y(), axis.x());
    const QPointF p = axis * along + normal * across, q = axis * along - normal * across;
    const auto angle = [](QPointF centre, QPointF point) {
        return std::atan2(point.y() - centre.y(), point.x() - centre.x()) * 180 / M_PI;
    };
    // Outer arc: on the first circle, the long way round, away from the second centre.
    double a0 = angle({}, p), a1 = angle({}, q);
    const double away = angle({}, -c2);
    // Tests whether angle a lies between from and to, also trying a ± 360 so angles on either side
    // of the ±180° seam are caught.
    auto contains = [](double from, double to, double a) {
        const double lo = std::min(from, to), hi = std::max(from, to);
        for (const double shift : {-360.0, 0.0, 360.0})
            if (a + shift >= lo && a + shift <= hi)
                return true;
        return false;
    };
    // If the arc from a0 to a1 does not pass the direction away from the second centre, a1 is
    // moved a full turn so the arc goes round the other side instead.
    if (!contains(a0, a1, away))
        a1 += a1 < a0 ? 360 : -360;
    QPainterPath path;
    path.moveTo(p);
    arcTo(path, {}, r1, r1, a0, a1);
    // Inner arc: on the second circle, from q back to p, on the side facing the first centre.
    double b0 = angle(c2, q), b1 = angle(c2, p);
    const double towards = angle(c2, {});
    // The same choice for the inner arc, making it run on the side that faces the first centre.
    if (!contains(b0, b1, towards))
        b1 += b1 < b0 ? 360 : -360;
    arcTo(path, c2, r2, r2, b0, b1);
    path.closeSubpath();
    return path;
}

QPainterPath moonShape(const ShapeDescription& s)
{
    // A 70-radius disc with a 60-radius circle centred at (dx, dy) taken out of it; defaults put
    // the bite towards the upper right.
    return crescent(70, {s.number(QStringLiteral("dx"), 30), s.number(QStringLiteral("dy"), -20)},
                    s.number(QStringLiteral("inner"), 60));
}

// ---- Flourishes ---------------------------------------------------------------------------

QPainterPath flourishShape(const ShapeDescription& s)
{
    const QString style = s.text(QStringLiteral("style"), QStringLiteral("divider"));
    QPainterPath path;
    if (style == QLatin1String("divider")) {
        // From a small diamond, a swash on each side that ends in a curl.
        const auto swash = [](double t) {
            // The swash runs from beside the diamond at (14, 0) to (160, 2), tapering from width
            // 10.5 to 1.5.
            return bezierPoint({14, 0}, {70, -36}, {110, 40}, {160, 2}, t);
        };
        QPainterPath side = taperedStroke(swash, [](double t) { return 9 * (1 - t) + 1.5; });
        // The curl circles (150, 14) through 300° starting at the top, its radius shrinking from
        // 12 to 55% of that.
        const auto curl = [](double t) {
            const double a = (-90 + 300 * t) * M_PI / 180;
            return QPointF(150, 14) + QPointF(std::cos(a), std::sin(a)) * (12 * (1 - 0.45 * t));
        };
        side.addPath(taperedStroke(curl, [](double t) { return 2.5 * (1 - t) + 1.0; }));
        const auto under = [](double t) {
            return bezierPoint({40, 6}, {70, 26}, {95, 20}, {110, 8}, t);
        };
        // A shorter stroke under the swash, thickest in its middle and thin at both ends.
        side.addPath(taperedStroke(under, [](double t) { return 5 * std::sin(t * M_PI) + 0.8; }));
        path.addPath(side);
        path.addPath(mirroredX(side));
        path.addPath(polygon({{0, -12}, {11, 0}, {0, 12}, {-11, 0}}));
    } else if (style == QLatin1String("swirl")) {
        const auto spiral = [](double t) {
            // The spiral turns 560° while its radius falls from 83 to 8.
            const double a = (200 + 560 * t) * M_PI / 180;
            const double r = 75 * (1 - t) + 8;
            return QPointF(std::cos(a), std::sin(a)) * r;
        };
        // Rounded in at the outer end, thinning towards the centre.
        path = taperedStroke(
            spiral, [](double t) { return (16 * (1 - t) + 3) * std::min(1.0, 0.3 + t * 8); }, 240);
        path.addPath(circle(spiral(1.0), 6));
    } else if (style == QLatin1String("corner")) {
        // An arm along the top edge that rolls inwards at its end, the same arm along the
        // left edge, and a drop on the diagonal between them.
        const auto arm = [](double t) {
            // The first 45% of t is a gentle curve along the top edge from (0, 0) to (100, 6); the
            // rest is an inward roll about (94, 25) turning 320° as its radius shrinks to 40%.
            if (t < 0.45)
                return bezierPoint({0, 0}, {35, -6}, {70, -4}, {100, 6}, t / 0.45);
            const double u = (t - 0.45) / 0.55;
            const double a = (-72 + 320 * u) * M_PI / 180;
            const double r = 20 * (1 - 0.6 * u);
            return QPointF(94, 25) + QPointF(std::cos(a), std::sin(a)) * r;
        };
        QPainterPath one = taperedStroke(
            arm, [](double t) { return 12 * (1 - t) + 2.5; }, 160);
        path.addPath(one);
        // This matrix swaps x and y, reflecting the top arm across the diagonal into the left arm.
        path.addPath(QTransform(0, 1, 1, 0, 0, 0).map(one));
        path.addPath(circle({2, 2}, 9));
        QTransform drop;
        drop.translate(14, 14);
        drop.rotate(45);
        // A lens leaf from (14, 14) pointing 45° down the diagonal, between the two arms.
        path.addPath(drop.map(lensLeaf(40, 16)));
    } else {
        invalid(s, QStringLiteral("unknown flourish style ") + style);
    }
    return merged(path);
}

// ---- Symbols ------------------------------------------------------------------------------

QPainterPath gearShape(const ShapeDescription& s)
{
    const int teeth = s.integer(QStringLiteral("teeth"), 10);
    // Example: ten teeth give a pitch of 36°; each tooth tip spans ±0.2 pitch (14.4°) at radius
    // 100, and its flanks reach the root radius at ±0.31 pitch, leaving the rest of the pitch as
    // the gap.
    const double pitch = 360.0 / teeth, outer = 100, root = s.number(QStringLiteral("root"), 78);
    std::vector<QPointF> points;
    for (int i = 0; i < teeth; ++i) {
        const double a = -90 + i * pitch;
        points.push_back(polar(root, a - pitch * 0.31));
        points.push_back(polar(outer, a - pitch * 0.2));
        points.push_back(polar(outer, a + pitch * 0.2));
        points.push_back(polar(root, a + pitch * 0.31));
    }
    QPainterPath path = roundedPolygon(points, 4);
    path.addPath(circle({}, s.number(QStringLiteral("hole"), 32)));
    return path;
}

QPainterPath crownShape(const ShapeDescription&)
{
    QPainterPath path = roundedPolygon(
        {{-62, 40}, {62, 40}, {70, -30}, {34, 2}, {0, -46}, {-34, 2}, {-70, -30}}, 3);
    // Balls on the three points of the crown, merged with it; the band under it is added
    // afterwards as a separate subpath.
    for (const QPointF tip : {QPointF(-70, -34), QPointF(0, -52), QPointF(70, -34)})
        path.addPath(circle(tip, 10));
    path = merged(path);
    path.addPath(roundedRect(124, 16, 4).translated(0, 56));
    return path;
}

QPainterPath pinShape(const ShapeDescription& s)
{
    QPainterPath path;
    path.moveTo(0, 62);
    path.cubicTo(-10, 40, -46, 10, -46, -16);
    path.cubicTo(-46, -42, -25, -62, 0, -62);
    path.cubicTo(25, -62, 46, -42, 46, -16);
    path.cubicTo(46, 10, 10, 40, 0, 62);
    path.closeSubpath();
    // The hole is centred on the round head of the pin, not on the origin.
    path.addPath(circle({0, -16}, s.number(QStringLiteral("hole"), 18)));
    return path;
}

// ---- Silhouettes traced from clip art -----------------------------------------------------

QPainterPath traceShape(const ShapeDescription& s, const QString& clipArtFolder)
{
    TraceSettings settings;
    const QString coverage = s.text(QStringLiteral("coverage"), QStringLiteral("alpha"));
    if (coverage != QLatin1String("alpha") && coverage != QLatin1String("dark"))
        invalid(s, QStringLiteral("coverage is alpha or dark"));
    // Settings not given keep TraceSettings' own defaults, since those are passed as the defaults
    // here.
    settings.coverage = coverage == QLatin1String("dark") ? Coverage::Dark : Coverage::Alpha;
    settings.size = s.integer(QStringLiteral("size"), settings.size);
    settings.minimumArea = s.number(QStringLiteral("speck"), settings.minimumArea);
    settings.tolerance = s.number(QStringLiteral("tolerance"), settings.tolerance);
    // The svg setting is required and names a file inside clipArtFolder, joined with a slash.
    const QString svg = s.text(QStringLiteral("svg"));
    if (svg.isEmpty())
        invalid(s, QStringLiteral("svg names the clip art file"));
    QString why;
    const QImage picture = renderCoverage(clipArtFolder + u'/' + svg, settings, &why);
    // renderCoverage gives a null image on failure and puts the reason in why, which becomes the
    // error.
    if (picture.isNull())
        invalid(s, why);
    const QPainterPath path = traceCoverage(picture, settings);
    // An empty trace is an error rather than an empty shape.
    if (path.isEmpty())
        invalid(s, QStringLiteral("nothing left to trace in ") + svg);
    return path;
}

const QMap<QString, Builder>& builders()
{
    // Built once, on the first call. "trace" is not listed because it needs the clip art folder,
    // so buildShape and builderKinds handle it by hand.
    static const QMap<QString, Builder> table{
        {QStringLiteral("polygon"), polygonShape},
        {QStringLiteral("star"), starShape},
        {QStringLiteral("ellipse"), ellipseShape},
        {QStringLiteral("sector"), sectorShape},
        {QStringLiteral("points"), pointsShape},
        {QStringLiteral("rect"), rectShape},
        {QStringLiteral("tag"), tagShape},
        {QStringLiteral("circles"), circlesShape},
        {QStringLiteral("frame"), frameShape},
        {QStringLiteral("arrow"), arrowShape},
        {QStringLiteral("chevron"), chevronShape},
        {QStringLiteral("arcarrow"), arcArrowShape},
        {QStringLiteral("uturn"), uTurnShape},
        {QStringLiteral("banner"), bannerShape},
        {QStringLiteral("ribbon"), ribbonShape},
        {QStringLiteral("archbanner"), archBannerShape},
        {QStringLiteral("flag"), flagShape},
        {QStringLiteral("shield"), shieldShape},
        {QStringLiteral("seal"), sealShape},
        {QStringLiteral("rosette"), rosetteShape},
        {QStringLiteral("sheriff"), sheriffShape},
        {QStringLiteral("emblem"), emblemShape},
        {QStringLiteral("bubble"), bubbleShape},
        {QStringLiteral("heart"), heartShape},
        {QStringLiteral("leaf"), leafShape},
        {QStringLiteral("sprig"), sprigShape},
        {QStringLiteral("laurel"), laurelShape},
        {QStringLiteral("drop"), dropShape},
        {QStringLiteral("flame"), flameShape},
        {QStringLiteral("cloud"), cloudShape},
        {QStringLiteral("sun"), sunShape},
        {QStringLiteral("moon"), moonShape},
        {QStringLiteral("flourish"), flourishShape},
        {QStringLiteral("gear"), gearShape},
        {QStringLiteral("crown"), crownShape},
        {QStringLiteral("pin"), pinShape},
    };
    return table;
}

} // namespace

QPainterPath buildShape(const ShapeDescription& shape, const QString& clipArtFolder)
{
    QPainterPath path;
    if (shape.kind == QLatin1String("trace")) {
        path = traceShape(shape, clipArtFolder);
    } else {
        const auto builder = builders().find(shape.kind);
        if (builder == builders().end())
            invalid(shape, QStringLiteral("unknown kind ") + shape.kind);
        path = (*builder)(shape);
    }
    // Settings every kind takes: a turn and mirror images.
    QTransform finish;
    // QTransform applies the last call first, so a mirror reflects x in the shape's own frame
    // before the turn is applied.
    finish.rotate(shape.number(QStringLiteral("turn"), 0));
    if (shape.integer(QStringLiteral("mirror"), 0))
        finish.scale(-1, 1);
    return finish.map(path);
}

QStringList builderKinds()
{
    // QMap keys come sorted, so the listed kinds are alphabetical with "trace" added at the end.
    return builders().keys() << QStringLiteral("trace");
}
