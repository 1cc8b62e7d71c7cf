/*
 * Builds a filled outline for a named shape kind from a JSON description and returns it stretched
 * to the requested width and height. shapeOutline reads "shape", "width" and "height", bundles the
 * sizes with the description into a Box, and looks the kind up in a static table of maker
 * functions. Each maker draws a QPainterPath in box coordinates and reads its own optional
 * parameters through Box::number, with defaults. The result is given an odd-even fill so inner
 * subpaths become holes, then moved and scaled so its bounding rect fills exactly 0..w by 0..h,
 * mirrored when "flip" is set, and converted to a gfx::Path. On any failure *error is set and an
 * empty optional returned.
 */
#include "ShapeOutlines.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

using std::numbers::pi;

// Target size plus the whole description, so makers can read their own extra keys; spec is a
// reference and the Box must not outlive the QJsonObject it was built from.
struct Box {
    double w;
    double h;
    const QJsonObject& spec;
    double number(const char* key, double fallback) const
    {
        return spec.value(QLatin1String(key)).toDouble(fallback);
    }
};

// Angles start at +x and, since y grows downwards, positive degrees turn clockwise on screen; -90
// is the top, e.g. centre (50,50), rx=ry=50 at -90 gives (50,0).
QPointF polar(QPointF centre, double rx, double ry, double degrees)
{
    const double a = degrees * pi / 180.0;
    return {centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a)};
}

QPainterPath polygonPath(const std::vector<QPointF>& points)
{
    QPainterPath path;
    // closeSubpath below joins the last point back to the first.
    path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    path.closeSubpath();
    return path;
}

QPainterPath ellipsePath(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

// Regular polygon or star inscribed in the box, first point at the top.
QPainterPath radial(const Box& b, int corners, double inner)
{
    std::vector<QPointF> points;
    const QPointF c(b.w / 2, b.h / 2);
    // With an inner ratio the outline alternates outer and inner points, so a 5-point star has 10
    // vertices 36 degrees apart, the odd ones at inner times the radius. A non-positive corner
    // count gives no points, and the empty bounds are reported as an error by shapeOutline.
    const int count = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < count; ++i) {
        const double k = (inner > 0 && i % 2) ? inner : 1.0;
        points.push_back(polar(c, b.w / 2 * k, b.h / 2 * k, -90.0 + 360.0 * i / count));
    }
    return polygonPath(points);
}

QPainterPath roundRect(const Box& b)
{
    QPainterPath path;
    // Radius is a fraction of the shorter side: the default 0.2 on a 100x50 box gives 10.
    const double r = std::min(b.w, b.h) * b.number("radius", 0.2);
    path.addRoundedRect(QRectF(0, 0, b.w, b.h), r, r);
    return path;
}

QPainterPath ring(const Box& b)
{
    QPainterPath path;
    const double t = b.number("thickness", 0.15);
    path.addEllipse(QRectF(0, 0, b.w, b.h));
    // The inner ellipse is inset by t/2 on every side, so it is (1-t) of the outer size; with
    // t=0.15 and width 100 it starts at 7.5 and is 85 wide, and odd-even filling turns it into the
    // hole.
    path.addEllipse(QRectF(b.w * t / 2, b.h * t / 2, b.w * (1 - t), b.h * (1 - t)));
    return path;
}

QPainterPath frame(const Box& b)
{
    QPainterPath path;
    const double t = std::min(b.w, b.h) * b.number("thickness", 0.06);
    const double r = std::min(b.w, b.h) * b.number("radius", 0.0);
    path.addRoundedRect(QRectF(0, 0, b.w, b.h), r, r);
    const double inner = std::max(0.0, r - t);
    // Shrinking the corner radius by the thickness keeps the band evenly wide around the corners;
    // it is clamped at 0 when the thickness exceeds the radius.
    path.addRoundedRect(QRectF(t, t, b.w - 2 * t, b.h - 2 * t), inner, inner);
    return path;
}

// A circle with rounded bumps around its edge, like an embossed seal.
QPainterPath seal(const Box& b)
{
    const int bumps = b.spec.value(QLatin1String("points")).toInt(24);
    const double depth = b.number("depth", 0.08);
    std::vector<QPointF> points;
    // Sixteen samples per bump keep the rounded edge smooth.
    const int steps = bumps * 16;
    for (int i = 0; i < steps; ++i) {
        const double t = double(i) / steps;
        // |cos(pi*bumps*t)| rises and falls once per 1/bumps of the turn, so the radius factor
        // swings between 1 and 1-depth, e.g. 0.92..1 with the default depth.
        const double k = 1.0 - depth + depth * std::abs(std::cos(pi * bumps * t));
        points.push_back(polar(QPointF(b.w / 2, b.h / 2), b.w / 2 * k, b.h / 2 * k, 360.0 * t));
    }
    return polygonPath(points);
}

// A flat band whose ends are cut with a notch.
QPainterPath banner(const Box& b)
{
    const double n = b.h * b.number("notch", 0.35);
    // The notch depth is a fraction of the height, so each end has a V cut reaching to mid-height;
    // h=40 with the default gives 14.
    return polygonPath({{0, 0}, {b.w, 0}, {b.w - n, b.h / 2}, {b.w, b.h}, {0, b.h}, {n, b.h / 2}});
}

// A band bowed upwards with notched tails folded behind each end, a little lower.
QPainterPath ribbon(const Box& b)
{
    // bow is the part of the height taken by the arch, and band the rest.
    const double bow = b.h * b.number("curve", 0.5);
    const double band = b.h - bow;
    const double thickness = band * 0.75;
    const double tail = b.w * 0.14;
    QPainterPath path;
    path.moveTo(tail, bow);
    // A quadratic's midpoint lies at (start+2*control+end)/4, so with the control at -bow the top
    // edge peaks at y=0 in the centre; the lower edge, with control -bow+thickness, peaks at
    // y=thickness.
    path.quadTo(b.w / 2, -bow, b.w - tail, bow);
    path.lineTo(b.w - tail, bow + thickness);
    path.quadTo(b.w / 2, -bow + thickness, tail, bow + thickness);
    path.closeSubpath();
    auto tailPath = [&](double x0, double dir) {
        // top = h - thickness puts each tail against the bottom of the box, below and behind the
        // band's ends.
        const double top = bow + band - thickness, outer = x0 - dir * tail;
        return polygonPath({{x0, top},
                            {outer, top},
                            {outer + dir * tail * 0.35, top + thickness / 2},
                            {outer, top + thickness},
                            {x0, top + thickness}});
    };
    // Starting each tail 1 unit inside the band makes it overlap the band horizontally, and
    // vertically it overlaps from bow+band/4 to bow+3*band/4, so the union joins them into one
    // outline.
    return path.united(tailPath(tail + 1, 1.0)).united(tailPath(b.w - tail - 1, -1.0));
}

// The outline starts at the notch between the lobes, runs round the left lobe to the point at
// (w/2, h) and mirrors back; control points above y=0 are allowed because shapeOutline rescales to
// the actual bounds.
QPainterPath heart(const Box& b)
{
    const double w = b.w, h = b.h;
    QPainterPath path;
    path.moveTo(w / 2, h * 0.28);
    path.cubicTo(w * 0.5, h * 0.05, w * 0.05, h * -0.02, w * 0.02, h * 0.3);
    path.cubicTo(0, h * 0.55, w * 0.3, h * 0.72, w / 2, h);
    path.cubicTo(w * 0.7, h * 0.72, w, h * 0.55, w * 0.98, h * 0.3);
    path.cubicTo(w * 0.95, h * -0.02, w * 0.5, h * 0.05, w / 2, h * 0.28);
    path.closeSubpath();
    return path;
}

// Tip at the top centre, sides swelling out to full width at 0.68h, rounded bottom touching y=h.
QPainterPath drop(const Box& b)
{
    const double w = b.w, h = b.h;
    QPainterPath path;
    path.moveTo(w / 2, 0);
    path.cubicTo(w * 0.6, h * 0.25, w, h * 0.45, w, h * 0.68);
    path.cubicTo(w, h * 0.88, w * 0.78, h, w / 2, h);
    path.cubicTo(w * 0.22, h, 0, h * 0.88, 0, h * 0.68);
    path.cubicTo(0, h * 0.45, w * 0.4, h * 0.25, w / 2, 0);
    path.closeSubpath();
    return path;
}

// A leaf pointing up and to the right, with a vein cut out of it.
QPainterPath leaf(const Box& b)
{
    const double w = b.w, h = b.h;
    QPainterPath path;
    path.moveTo(0, h);
    path.cubicTo(w * 0.05, h * 0.35, w * 0.45, 0, w, 0);
    path.cubicTo(w, h * 0.55, w * 0.65, h * 0.95, 0, h);
    path.closeSubpath();
    QPainterPath vein;
    vein.moveTo(w * 0.1, h * 0.92);
    vein.quadTo(w * 0.45, h * 0.45, w * 0.88, h * 0.1);
    vein.quadTo(w * 0.47, h * 0.5, w * 0.1, h * 0.92);
    // The vein is a thin closed lens; the stroker turns its outline into a filled band, which is
    // cut out of the leaf.
    return path.subtracted(QPainterPathStroker().createStroke(vein));
}

QPainterPath shield(const Box& b)
{
    const double w = b.w, h = b.h;
    QPainterPath path;
    path.moveTo(w / 2, 0);
    path.quadTo(w * 0.78, h * 0.1, w, h * 0.08);
    path.lineTo(w, h * 0.45);
    path.cubicTo(w, h * 0.75, w * 0.7, h * 0.9, w / 2, h);
    path.cubicTo(w * 0.3, h * 0.9, 0, h * 0.75, 0, h * 0.45);
    path.lineTo(0, h * 0.08);
    path.quadTo(w * 0.22, h * 0.1, w / 2, 0);
    path.closeSubpath();
    return path;
}

// Four overlapping puffs on a flat base.
QPainterPath cloud(const Box& b)
{
    const double w = b.w, h = b.h;
    QPainterPath base;
    // The base fills the gap beneath the puffs so the bottom edge is flat at y=h.
    base.addRect(QRectF(w * 0.2, h * 0.6, w * 0.6, h * 0.4));
    // simplified merges the overlapping pieces into a single outline without inner edges.
    return ellipsePath(QRectF(0, h * 0.4, w * 0.4, h * 0.6))
        .united(ellipsePath(QRectF(w * 0.18, h * 0.08, w * 0.42, h * 0.78)))
        .united(ellipsePath(QRectF(w * 0.45, 0, w * 0.38, h * 0.7)))
        .united(ellipsePath(QRectF(w * 0.62, h * 0.35, w * 0.38, h * 0.65)))
        .united(base)
        .simplified();
}

// A simple house: roof, walls, and a door and a round gable window cut out.
QPainterPath house(const Box& b)
{
    const double w = b.w, h = b.h;
    // The roof spans the full width at 0.45h while the walls run from 0.14w to 0.86w, leaving
    // eaves overhanging on both sides.
    QPainterPath path = polygonPath({{w / 2, 0},
                                     {w, h * 0.45},
                                     {w * 0.86, h * 0.45},
                                     {w * 0.86, h},
                                     {w * 0.14, h},
                                     {w * 0.14, h * 0.45},
                                     {0, h * 0.45}});
    QPainterPath door;
    // The door reaches the bottom edge, so it is cut as a notch rather than a hole.
    door.addRect(QRectF(w * 0.42, h * 0.66, w * 0.16, h * 0.34));
    QPainterPath window;
    // The window has radius 0.06w and is centred at 0.33h, inside the roof triangle.
    window.addEllipse(QPointF(w / 2, h * 0.33), w * 0.06, w * 0.06);
    return path.subtracted(door).subtracted(window);
}

// A window-like arch: a rectangle with a half-ellipse on top.
QPainterPath arch(const Box& b)
{
    QPainterPath path;
    const double r = b.w / 2;
    path.moveTo(0, b.h);
    path.lineTo(0, r);
    // The arc's rect is w by w, so the top is a semicircle of radius w/2: from the left point (0,
    // r) the -180 sweep runs clockwise on screen over (w/2, 0) to (w, r).
    path.arcTo(QRectF(0, 0, b.w, 2 * r), 180, -180);
    path.lineTo(b.w, b.h);
    path.closeSubpath();
    return path;
}

// A curved brush stroke: a crescent thinning towards both ends.
QPainterPath swoosh(const Box& b)
{
    const double w = b.w, h = b.h, t = h * b.number("thickness", 0.3);
    QPainterPath path;
    path.moveTo(0, h * 0.55);
    // The lower curve and the upper one differ by roughly t near the middle and meet at (0, 0.55h)
    // and (w, 0), so the stroke tapers to both ends.
    path.cubicTo(w * 0.3, h - t * 0.2, w * 0.7, h - t * 0.1, w, 0);
    path.cubicTo(w * 0.72, h - t * 1.2, w * 0.3, h - t * 1.1, 0, h * 0.55);
    path.closeSubpath();
    return path;
}

// Two branches of leaves curving up around an open centre, as on an award.
QPainterPath laurel(const Box& b)
{
    // At least two leaves, so the division by leaves-1 below never divides by zero.
    const int leaves = std::max(2, int(b.spec.value(QLatin1String("leaves")).toInt(7)));
    const QPointF c(b.w / 2, b.h * 0.46);
    const double rx = b.w * 0.4, ry = b.h * 0.42;
    const double length = std::min(b.w, b.h) * 0.2, width = length * 0.42;
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.quadTo(length / 2, -width, length, 0);
    leaf.quadTo(length / 2, width, 0, 0);
    leaf.closeSubpath();
    QPainterPath result;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < leaves; ++i) {
            // Degrees from the top of the ellipse: from near the bottom up to near the top.
            const double a = (160.0 - 130.0 * i / (leaves - 1)) * pi / 180.0;
            // a is measured from the top of the ellipse, and side -1 mirrors the branch to the
            // left.
            const QPointF p(c.x() + side * rx * std::sin(a), c.y() - ry * std::cos(a));
            // The branch runs upwards; each pair of leaves opens 38 degrees to either side.
            const double along =
                std::atan2(-ry * std::sin(a), -side * rx * std::cos(a)) * 180.0 / pi;
            for (const double turn : {38.0, -38.0}) {
                QTransform t;
                t.translate(p.x(), p.y());
                t.rotate(along + turn);
                result = result.united(t.map(leaf));
            }
        }
    }
    return result.simplified();
}

// The lower edge of an ellipse left when a copy shifted up by "thickness" of the height is cut
// away: a smile, or a new moon turned on its side.
QPainterPath crescent(const Box& b)
{
    // Thickness is a fraction of the height; at the centre the remaining band is t*h deep.
    const double t = b.number("thickness", 0.35);
    QPainterPath outer, inner;
    outer.addEllipse(QRectF(0, 0, b.w, b.h));
    // The cutting ellipse is 10% wider and offset left by 5%, so it covers the outer ellipse's
    // sides and only the lower edge is left.
    inner.addEllipse(QRectF(-b.w * 0.05, -b.h * t, b.w * 1.1, b.h));
    return outer.subtracted(inner);
}

// A plus sign; "thickness" is the arm's width as a fraction of the box.
QPainterPath cross(const Box& b)
{
    const double t = b.number("thickness", 0.34);
    // Margins left beside each arm: t=0.34 on a 100 box gives 33, leaving arms 34 wide.
    const double ax = b.w * (1 - t) / 2, ay = b.h * (1 - t) / 2;
    // The corner radius is a fraction of the arm width, not of the box.
    const double r = std::min(b.w, b.h) * t * b.number("radius", 0.0);
    QPainterPath across, down;
    across.addRoundedRect(QRectF(0, ay, b.w, b.h - 2 * ay), r, r);
    down.addRoundedRect(QRectF(ax, 0, b.w - 2 * ax, b.h), r, r);
    return across.united(down).simplified();
}

QPainterPath bubble(const Box& b)
{
    // The rounded body takes the top 80% of the height and the tail hangs into the remaining 20%.
    const double w = b.w, h = b.h, body = h * 0.8;
    QPainterPath path;
    const double r = std::min(w, body) * b.number("radius", 0.25);
    path.addRoundedRect(QRectF(0, 0, w, body), r, r);
    // "tail" places the tail as a fraction of the width; its tip leans left of that point.
    const double x = w * b.number("tail", 0.3);
    return path
        .united(
            polygonPath({{x - w * 0.06, body - 1}, {x + w * 0.08, body - 1}, {x - w * 0.08, h}}))
        .simplified();
}

} // namespace

std::optional<gfx::Path> shapeOutline(const QJsonObject& description, QString* error)
{
    const QString kind = description.value(QLatin1String("shape")).toString();
    // Width and height default to 100 when missing or not numbers.
    const Box box{description.value(QLatin1String("width")).toDouble(100),
                  description.value(QLatin1String("height")).toDouble(100), description};
    // Written as a negated test so that NaN sizes are rejected along with zero and negative ones.
    if (!(box.w > 0 && box.h > 0)) {
        *error = QStringLiteral("shape %1 needs a positive width and height").arg(kind);
        return std::nullopt;
    }
    using Maker = std::function<QPainterPath(const Box&)>;
    // Built once, on the first call, and shared by every later call.
    static const std::map<QString, Maker> makers{
        {QStringLiteral("rect"),
         [](const Box& b) {
             QPainterPath p;
             p.addRect(QRectF(0, 0, b.w, b.h));
             return p;
         }},
        {QStringLiteral("roundrect"), roundRect},
        {QStringLiteral("ellipse"),
         [](const Box& b) { return ellipsePath(QRectF(0, 0, b.w, b.h)); }},
        {QStringLiteral("ring"), ring},
        {QStringLiteral("frame"), frame},
        {QStringLiteral("polygon"),
         [](const Box& b) {
             return radial(b, b.spec.value(QLatin1String("sides")).toInt(6), 0.0);
         }},
        {QStringLiteral("star"),
         [](const Box& b) {
             return radial(b, b.spec.value(QLatin1String("points")).toInt(5),
                           b.number("inner", 0.45));
         }},
        {QStringLiteral("diamond"), [](const Box& b) { return radial(b, 4, 0.0); }},
        {QStringLiteral("triangle"), [](const Box& b) { return radial(b, 3, 0.0); }},
        {QStringLiteral("seal"), seal},
        {QStringLiteral("banner"), banner},
        {QStringLiteral("ribbon"), ribbon},
        {QStringLiteral("heart"), heart},
        {QStringLiteral("drop"), drop},
        {QStringLiteral("leaf"), leaf},
        {QStringLiteral("shield"), shield},
        {QStringLiteral("cloud"), cloud},
        {QStringLiteral("house"), house},
        {QStringLiteral("arch"), arch},
        {QStringLiteral("swoosh"), swoosh},
        {QStringLiteral("laurel"), laurel},
        {QStringLiteral("bubble"), bubble},
        {QStringLiteral("cross"), cross},
        {QStringLiteral("crescent"), crescent},
    };
    const auto maker = makers.find(kind);
    if (maker == makers.end()) {
        *error = QStringLiteral("unknown shape \"%1\"").arg(kind);
        return std::nullopt;
    }
    QPainterPath outline = maker->second(box);
    // Odd-even filling is what turns the inner subpaths of ring and frame into holes.
    outline.setFillRule(Qt::OddEvenFill);
    // Every kind fills its box exactly, whatever its construction left over.
    const QRectF bounds = outline.boundingRect();
    // A rect with zero width or height counts as empty; rejecting it also keeps the divisions
    // below from dividing by zero.
    if (bounds.isEmpty()) {
        *error = QStringLiteral("shape %1 came out empty").arg(kind);
        return std::nullopt;
    }
    const bool flip = description.value(QLatin1String("flip")).toBool();
    QTransform fit;
    // Points pass through these steps in reverse: the bounds' top-left moves to the origin, then
    // it is scaled to w by h (a negative x scale when flipping, giving -w..0), then shifted by w
    // back into 0..w. E.g. ribbon bounds 1..99 on a 100 box scale by 100/98.
    fit.translate(flip ? box.w : 0, 0);
    fit.scale((flip ? -box.w : box.w) / bounds.width(), box.h / bounds.height());
    fit.translate(-bounds.left(), -bounds.top());
    // Alternate matches the odd-even rule set on the painter path, so holes survive the
    // conversion.
    return gfx::Path::fromPainterPath(fit.map(outline), gfx::FillMode::Alternate);
}
