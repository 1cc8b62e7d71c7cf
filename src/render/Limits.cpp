/*
 * Checks an object's stored numbers against the bounds in Limits.h, and estimates how much work an
 * outline takes to rasterize before it is drawn. numbersProblem passes every checked value through
 * one Checker. The Checker keeps only the first problem, so once a check fails the later checks do
 * nothing and the message names the first offending value. Filter parameters are read from the
 * records' raw bytes with floatAt. Warp and 3D values are checked only for the text mode and 3D
 * state the object has. outlineDrawProblem first sums the rows spanned by the edges, then asks the
 * extrusion code for a bound on crossings.
 */
#include "Limits.h"

#include "document/VectorObject.h"
#include "threed/Extrusion.h"

#include <cmath>
#include <cstring>

namespace limits {

namespace {

// Keeps the first problem found.
class Checker {
public:
    // Fails on NaN or infinity, or when the magnitude exceeds the bound, so negative values are
    // limited the same way: with a bound of 1e4, -20000 fails and -9999 passes.
    void check(double value, double bound, const QString& what)
    {
        if (!m_problem.isEmpty())
            return;
        if (!std::isfinite(value))
            m_problem = QStringLiteral("%1 is not a finite number").arg(what);
        else if (std::fabs(value) > bound)
            m_problem =
                QStringLiteral("%1 is %2, beyond the limit of %3").arg(what).arg(value).arg(bound);
    }
    // The negated test also fails a NaN, for which both comparisons are false; both ends of the
    // range are inclusive.
    void checkRange(double value, double low, double high, const QString& what)
    {
        if (!m_problem.isEmpty())
            return;
        if (!(value >= low && value <= high))
            m_problem = QStringLiteral("%1 is %2, outside %3 to %4")
                            .arg(what)
                            .arg(value)
                            .arg(low)
                            .arg(high);
    }
    void fail(const QString& problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
    }
    const QString& problem() const { return m_problem; }

private:
    QString m_problem;
};

// Copies a float out of the record's parameter bytes with memcpy, so their alignment does not
// matter. A record too short gives 0, which passes every check: offset 4 on a 6-byte record needs
// 8 bytes and reads nothing.
float floatAt(const FilterItem& record, int offset)
{
    float value = 0;
    if (offset + int(sizeof value) <= record.parameterSize())
        std::memcpy(&value, record.parameters() + offset, sizeof value);
    return value;
}

void checkWarp(Checker& c, const VectorData& data)
{
    const WarpParams& warp = data.warp;
    // Each parameter is bounded by kMaxCoordinate unless a tighter bound is given, as it is for
    // the concave depth.
    auto parameter = [&](int i, double bound = kMaxCoordinate) {
        c.check(warp.p(i), bound, QStringLiteral("warp parameter P%1").arg(i));
    };
    // Each mode checks its own parameters; wavy checks P1 to P4 and leaves P0 unchecked. A
    // textMode value matching no case checks no warp parameter.
    switch (static_cast<TextMode>(data.textMode)) {
    case TextMode::Simple:
    case TextMode::Circular:
        parameter(0);
        parameter(1);
        break;
    case TextMode::Projective:
        for (int i = 0; i < 8; ++i)
            parameter(i);
        break;
    case TextMode::Elliptical:
        for (int i = 0; i < 6; ++i)
            parameter(i);
        break;
    case TextMode::Wavy:
        for (int i = 1; i < 5; ++i)
            parameter(i);
        break;
    case TextMode::Concave:
        parameter(0);
        parameter(1);
        parameter(2, kMaxConcaveDepth);
        break;
    }
}

void check3D(Checker& c, const Object3DSettings& s)
{
    // The camera's field of view must leave a finite focal length.
    c.checkRange(s.viewAngle, 0, 179, QStringLiteral("the 3D view angle"));
    c.check(s.depth, kMaxFactor, QStringLiteral("the 3D depth"));
    c.check(s.turn, kMaxCoordinate, QStringLiteral("the 3D turn"));
    c.check(s.tilt, kMaxCoordinate, QStringLiteral("the 3D tilt"));
    c.check(s.lightHorizontal, kMaxCoordinate, QStringLiteral("the 3D light's direction"));
    c.check(s.lightVertical, kMaxCoordinate, QStringLiteral("the 3D light's height"));
    c.check(s.lightIntensity, kMaxFactor, QStringLiteral("the 3D light's intensity"));
    c.check(s.shininess, kMaxFactor, QStringLiteral("the 3D shininess"));
}

} // namespace

// Checks run in a fixed order, so the reported problem is the first in this order: placement and
// scale, colour, shadow, gradient, filter list, then the vector-only data.
QString numbersProblem(const LogoObject& object)
{
    Checker c;
    const ObjectProperties& p = object.properties();
    c.check(p.centreX, kMaxCoordinate, QStringLiteral("the centre's x"));
    c.check(p.centreY, kMaxCoordinate, QStringLiteral("the centre's y"));
    c.check(p.rotation, kMaxCoordinate, QStringLiteral("the rotation"));
    c.check(p.scaleX, kMaxFactor, QStringLiteral("the horizontal scale"));
    c.check(p.scaleY, kMaxFactor, QStringLiteral("the vertical scale"));
    const ColourAdjust& colour = p.colour;
    // The six colour adjustments share one label, so the message does not say which one failed.
    for (const float value : {colour.contrast, colour.brightness, colour.saturation, colour.hue,
                              colour.tintHue, colour.tintAmount})
        c.check(value, kMaxCoordinate, QStringLiteral("a colour adjustment"));
    const ShadowSettings& shadow = p.shadow;
    c.check(shadow.offsetX, kMaxCoordinate, QStringLiteral("the shadow's horizontal offset"));
    c.check(shadow.offsetY, kMaxCoordinate, QStringLiteral("the shadow's vertical offset"));
    c.check(shadow.blurRadius, kMaxCoordinate, QStringLiteral("the shadow's radius"));
    c.check(p.fill.cycles, kMaxFactor, QStringLiteral("the gradient's cycles"));
    c.check(p.fill.angle, kMaxCoordinate, QStringLiteral("the gradient's angle"));

    const FilterList& filters = object.filters();
    // A count over the limit stops the loop below before it reads any record; any earlier failure
    // stops it too.
    if (filters.count() > kMaxFilters)
        c.fail(QStringLiteral("%1 filters, more than the limit of %2")
                   .arg(filters.count())
                   .arg(kMaxFilters));
    for (int i = 0; i < filters.count() && c.problem().isEmpty(); ++i) {
        const FilterItem& record = filters.at(i);
        const QString what = QStringLiteral("a parameter of filter type %1").arg(record.type());
        // Only types 6, 11, 12 and 13 have their floats checked, and type 13 holds two, at offsets
        // 0 and 4. Every other type passes here unchecked.
        switch (record.type()) {
        case 6:
        case 11:
        case 12:
            c.check(floatAt(record, 0), kMaxCoordinate, what);
            break;
        case 13:
            c.check(floatAt(record, 0), kMaxCoordinate, what);
            c.check(floatAt(record, 4), kMaxCoordinate, what);
            break;
        default:
            break;
        }
    }

    if (object.kind() == ObjectKind::Vector) {
        // The downcast relies on a Vector kind always being a VectorObject.
        const auto& vector = static_cast<const VectorObject&>(object);
        const VectorData& data = vector.data();
        c.check(data.charRotation, kMaxCoordinate, QStringLiteral("the character rotation"));
        // Spacing gets a sixth of the coordinate bound, 1e6 / 6, about 166667.
        c.check(data.charSpacing, kMaxCoordinate / 6, QStringLiteral("the character spacing"));
        c.check(data.outlineWidth, kMaxFactor, QStringLiteral("the outline's width"));
        checkWarp(c, data);
        if (vector.settings3D().enabled)
            check3D(c, vector.settings3D());
    }
    return c.problem();
}

// Walks the path's figures, each starting at a point typed Start, and adds the rows each edge
// spans plus one. A figure of three or more points also counts its closing edge back to its first
// point.
QString outlineDrawProblem(const gfx::Path& outline)
{
    const std::vector<QPointF>& points = outline.points();
    const std::vector<std::uint8_t>& types = outline.types();
    qint64 rows = 0;
    auto edge = [&rows](const QPointF& a, const QPointF& b) {
        // An edge from y = 2.7 to y = 5.1 spans floors 2 to 5, which counts as 4 rows.
        rows += qint64(std::fabs(std::floor(b.y()) - std::floor(a.y()))) + 1;
    };
    std::size_t first = 0;
    // i runs one past the last point, so the final figure is flushed at i == points.size();
    // types[i] is read only below that.
    for (std::size_t i = 1; i <= points.size(); ++i) {
        if (i == points.size() || (types[i] & gfx::TypeMask) == gfx::Start) {
            for (std::size_t j = first + 1; j < i; ++j)
                edge(points[j - 1], points[j]);
            if (i - first > 2)
                edge(points[i - 1], points[first]);
            first = i;
        }
        // The check follows each point, so an outline over the limit fails before the flat copy
        // below is built.
        if (rows > kMaxOutlineEdgeRows)
            return QStringLiteral("the outline's edges span more than %1 bitmap rows together, "
                                  "too much work to draw")
                .arg(kMaxOutlineEdgeRows);
    }
    // The crossing bound takes float coordinate pairs and bare type codes, so the path is copied
    // into those two arrays first.
    std::vector<float> flat;
    std::vector<std::uint8_t> kinds;
    flat.reserve(points.size() * 2);
    kinds.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        flat.push_back(float(points[i].x()));
        flat.push_back(float(points[i].y()));
        kinds.push_back(types[i] & gfx::TypeMask);
    }
    // The allowance grows with the point count but never falls below the minimum: 1000 points give
    // max(262144, 32000) = 262144, and 10000 points give 320000.
    const qint64 crossings =
        std::max(kMinOutlineCrossings, kMaxOutlineCrossingsPerPoint * qint64(points.size()));
    if (threed::crossingBound(flat.data(), kinds.data(), int(points.size()), crossings) > crossings)
        return QStringLiteral("the outline may cross itself more than %1 times, too often to "
                              "draw")
            .arg(crossings);
    // An empty text means the outline may be drawn.
    return {};
}

} // namespace limits
