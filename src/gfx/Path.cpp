/*
 * Stores a vector path as parallel arrays of points and one type byte per point. It converts the
 * path to and from QPainterPath, to line segments, and to a merged winding outline. The type bytes
 * carry the figure structure: a Start point opens a figure, Bezier points come in threes, and
 * CloseFlag on a figure's last point closes it. forEachFigure splits the type array at Start
 * points and drives figures(), splitFigures(), hasOpenFigures() and the close detection in
 * fromPainterPath(). flattened() rebuilds a path through addPoint and closeFigure, handing each
 * curve to the recursive flattenCubic.
 */
#include "Path.h"

#include <cmath>
#include <limits>

namespace gfx {

namespace {

// Indices [begin, end) of each figure.
template <typename Visit> void forEachFigure(const std::vector<std::uint8_t>& types, Visit visit)
{
    // A figure also begins at index 0 when that point is not Start, so types {Line, Start, Line}
    // visit [0,1) and then [1,3); an empty array visits nothing.
    std::size_t begin = 0;
    for (std::size_t i = 1; i <= types.size(); ++i) {
        if (i == types.size() || (types[i] & TypeMask) == Start) {
            visit(begin, i);
            begin = i;
        }
    }
}

// Appends the end points of line segments approximating the cubic from p0 to p3, leaving out p0,
// which the caller already holds; depth 16 caps one curve at 2^16 segments.
void flattenCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, float flatness, int depth,
                  std::vector<QPointF>& out)
{
    // Distance of the control points from the chord bounds the curve's deviation.
    const QPointF d = p3 - p0;
    const double length = std::hypot(d.x(), d.y());
    auto distance = [&](QPointF p) {
        // When the ends coincide there is no chord, so the distance to p0 is used instead.
        if (length < 1e-9)
            return std::hypot(p.x() - p0.x(), p.y() - p0.y());
        // Cross product over the chord length: the perpendicular distance from p to the line
        // through p0 and p3.
        return std::fabs((p.x() - p0.x()) * d.y() - (p.y() - p0.y()) * d.x()) / length;
    };
    if (depth >= 16 || std::max(distance(p1), distance(p2)) <= flatness) {
        out.push_back(p3);
        return;
    }
    // De Casteljau split at t = 0.5: mid lies on the curve, and the two halves trace it exactly.
    const QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
    const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2, mid = (p012 + p123) / 2;
    flattenCubic(p0, p01, p012, mid, flatness, depth + 1, out);
    flattenCubic(mid, p123, p23, p3, flatness, depth + 1, out);
}

} // namespace

Path::Path(std::vector<QPointF> points, std::vector<std::uint8_t> types, FillMode fillMode)
    : m_points(std::move(points)), m_types(std::move(types)), m_fillMode(fillMode)
{
    // Type bytes are padded with Line or cut back to exactly one per point, since the other
    // methods index both arrays alike.
    m_types.resize(m_points.size(), Line);
}

void Path::addPoint(QPointF point, std::uint8_t type)
{
    m_points.push_back(point);
    m_types.push_back(type);
}

void Path::closeFigure()
{
    // An empty path has no point to carry the flag, so nothing happens.
    if (!m_types.empty())
        m_types.back() |= CloseFlag;
}

bool Path::isValid() const
{
    if (m_types.empty())
        return true;
    if ((m_types.front() & TypeMask) != Start)
        return false;
    // Counts consecutive Bezier points: Start, Bezier, Bezier, Bezier, Line passes, but Start,
    // Bezier, Bezier, Line fails at the Line with a run of 2.
    int bezierRun = 0;
    for (std::size_t i = 0; i < m_types.size(); ++i) {
        const std::uint8_t type = m_types[i] & TypeMask;
        // Bits outside the type field and the close flag must be clear.
        if ((m_types[i] & ~(TypeMask | CloseFlag)) != 0)
            return false;
        if (type == Bezier) {
            ++bezierRun;
        } else {
            // This also rejects type values 2 and 4 to 7.
            if (bezierRun % 3 != 0 || (type != Start && type != Line))
                return false;
            bezierRun = 0;
        }
        // A figure may close only on a complete curve, not between its control points.
        if ((m_types[i] & CloseFlag) && bezierRun % 3 != 0)
            return false;
    }
    return bezierRun % 3 == 0;
}

QRectF Path::bounds() const
{
    if (m_points.empty())
        return {};
    // Starting from the extremes lets the first point set all four edges.
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (const QPointF& p : m_points) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPainterPath Path::toPainterPath() const
{
    QPainterPath path;
    path.setFillRule(m_fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const std::uint8_t type = m_types[i] & TypeMask;
        if (type == Start) {
            path.moveTo(m_points[i]);
        } else if (type == Bezier && i + 2 < m_points.size()) {
            path.cubicTo(m_points[i], m_points[i + 1], m_points[i + 2]);
            // After the skip, i is the curve's end point, so the close test below reads that
            // point's flag.
            i += 2;
        } else {
            // Also reached by a Bezier point that lacks two successors.
            path.lineTo(m_points[i]);
        }
        if (m_types[i] & CloseFlag)
            path.closeSubpath();
    }
    return path;
}

Path Path::fromPainterPath(const QPainterPath& source, FillMode fillMode)
{
    Path path;
    path.m_fillMode = fillMode;
    for (int i = 0; i < source.elementCount(); ++i) {
        const QPainterPath::Element e = source.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            path.addPoint(e, Start);
            break;
        case QPainterPath::LineToElement:
            path.addPoint(e, Line);
            break;
        // Qt's curve element and its two data elements become the three Bezier points in the same
        // order.
        case QPainterPath::CurveToElement:
        case QPainterPath::CurveToDataElement:
            path.addPoint(e, Bezier);
            break;
        }
    }
    // Qt marks closed figures by returning to their first point.
    forEachFigure(path.m_types, [&](std::size_t begin, std::size_t end) {
        // Only figures of three or more points count, so a move followed by a line back to it
        // stays open; the repeated first point stays in the path.
        if (end - begin > 2 && path.m_points[end - 1] == path.m_points[begin])
            path.m_types[end - 1] |= CloseFlag;
    });
    return path;
}

Path Path::transformed(const QTransform& transform) const
{
    Path result = *this;
    for (QPointF& p : result.m_points)
        p = transform.map(p);
    return result;
}

Path Path::flattened(float flatness, std::size_t maxPoints) const
{
    Path result;
    result.m_fillMode = m_fillMode;
    std::vector<QPointF> curve;
    // The test runs before each input point, so the result may end with more than maxPoints
    // points, by up to one curve's worth.
    for (std::size_t i = 0; i < m_points.size() && result.m_points.size() <= maxPoints; ++i) {
        const std::uint8_t type = m_types[i] & TypeMask;
        // A curve needs a current point to start from; without one, its points fall through and
        // are added as Line points.
        if (type == Bezier && i + 2 < m_points.size() && !result.m_points.empty()) {
            curve.clear();
            flattenCubic(result.m_points.back(), m_points[i], m_points[i + 1], m_points[i + 2],
                         flatness, 0, curve);
            for (const QPointF& p : curve)
                result.addPoint(p, Line);
            // The close flag sits on the curve's end point, the third of the three.
            if (m_types[i + 2] & CloseFlag)
                result.closeFigure();
            i += 2;
            continue;
        }
        result.addPoint(m_points[i], type == Start ? Start : Line);
        if (m_types[i] & CloseFlag)
            result.closeFigure();
    }
    return result;
}

Path Path::windingOutline(float flatness) const
{
    Path flat = flattened(flatness);
    // simplified() resolves overlaps by the fill rule, which toPainterPath copies from this mode.
    flat.m_fillMode = FillMode::Winding;
    return fromPainterPath(flat.toPainterPath().simplified(), FillMode::Winding);
}

std::vector<Figure> Path::figures() const
{
    std::vector<Figure> result;
    forEachFigure(m_types, [&](std::size_t begin, std::size_t end) {
        // closed reads the flag on the figure's last point only.
        result.push_back({int(begin), int(end - begin), (m_types[end - 1] & CloseFlag) != 0});
    });
    return result;
}

void Path::splitFigures(Path& closed, Path& open) const
{
    closed = Path();
    open = Path();
    closed.m_fillMode = open.m_fillMode = m_fillMode;
    forEachFigure(m_types, [&](std::size_t begin, std::size_t end) {
        // Type bytes are copied verbatim, so each target keeps the same figure structure.
        Path& target = (m_types[end - 1] & CloseFlag) ? closed : open;
        for (std::size_t i = begin; i < end; ++i)
            target.addPoint(m_points[i], m_types[i]);
    });
}

bool Path::hasOpenFigures() const
{
    bool open = false;
    forEachFigure(m_types, [&](std::size_t, std::size_t end) {
        if (!(m_types[end - 1] & CloseFlag))
            open = true;
    });
    return open && !m_types.empty();
}

} // namespace gfx
