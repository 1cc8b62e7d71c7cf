#include "VectorGeometry.h"

#include "Limits.h"
#include "PrivateFonts.h"
#include "ShapeFile.h"

#include "platform/Folders.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QFont fontFromRecord(const LogFont& record)
{
    QFont font(record.faceName.text());
    font.setPixelSize(std::max(1, std::abs(std::int32_t{record.height})));
    if (record.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(std::int32_t{record.weight}, 1, 1000)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    font.setKerning(false);
    return font;
}

// Straight segments are split into sixteen so that warps bend them smoothly.
gfx::Path withSplitLines(const QPainterPath& source)
{
    gfx::Path path;
    QPointF previous;
    for (int i = 0; i < source.elementCount(); ++i) {
        const QPainterPath::Element e = source.elementAt(i);
        const QPointF point(e.x, e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            path.closeFigure();
            path.addPoint(point, gfx::Start);
            break;
        case QPainterPath::LineToElement:
            for (int k = 1; k <= 15; ++k)
                path.addPoint(previous + (point - previous) * (k / 16.0), gfx::Line);
            path.addPoint(point, gfx::Line);
            break;
        case QPainterPath::CurveToElement:
        case QPainterPath::CurveToDataElement:
            path.addPoint(point, gfx::Bezier);
            break;
        }
        previous = point;
    }
    path.closeFigure(); // glyph contours are closed
    return path;
}

// The glyph outlines of one line of text, laid out by Qt: shaped for the scripts that need it,
// right-to-left runs in visual order, and missing glyphs taken from a face that has them. Each
// glyph is turned about its base point by `rotation` degrees (counter-clockwise on screen); the
// top of the line lies at y = 0, one path per glyph (and one for the underline and strike-out
// of a run). `fellBack` tells whether any glyph came from another face than the first run's, or
// is missing; `faceless` whether some run has no face at all (no installed font covers its
// script), which leaves nothing but boxes to draw.
std::vector<QPainterPath> glyphOutlines(const QString& text, const QFont& font, float rotation,
                                        bool& fellBack, bool& faceless, qsizetype& glyphCount)
{
    fellBack = false;
    faceless = false;
    QRawFont firstFace;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e9);
    layout.endLayout();

    std::vector<QPainterPath> outlines;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    glyphCount = 0;
    for (const QGlyphRun& run : runs)
        glyphCount += run.glyphIndexes().size();
    if (glyphCount > limits::kMaxGlyphs)
        return outlines;
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        // The stand-in Qt uses where no font covers a script has no tables and no family name
        // (asking it for one reads past an empty list).
        if (!raw.isValid() || raw.fontTable("head").isEmpty()) {
            fellBack = faceless = true;
            return {};
        }
        // Runs of one face share its font engine, and the raw fonts compare by engine.
        if (!firstFace.isValid())
            firstFace = raw;
        fellBack = fellBack || raw != firstFace;
        const QList<quint32> glyphs = run.glyphIndexes();
        fellBack = fellBack || glyphs.contains(0u);
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QTransform place;
            place.translate(positions[i].x(), positions[i].y());
            place.rotate(-double(rotation));
            outlines.push_back(place.map(raw.pathForGlyph(glyphs[i])));
        }
        // Underline and strike-out as the face places them, across the run.
        if ((run.underline() || run.strikeOut()) && !positions.isEmpty()) {
            const QRectF box = run.boundingRect();
            const double baseline = positions.first().y();
            const double thickness = std::max(1.0, raw.lineThickness());
            QPainterPath lines;
            if (run.underline())
                lines.addRect(
                    QRectF(box.left(), baseline + raw.underlinePosition(), box.width(), thickness));
            if (run.strikeOut())
                lines.addRect(QRectF(box.left(), baseline - raw.xHeight() / 2 - thickness / 2,
                                     box.width(), thickness));
            outlines.push_back(lines);
        }
    }
    return outlines;
}

// Up to this many glyphs are united in one step. Beyond it they are united in halves, then the
// halves: glyphs piled onto each other (stacked combining marks, a negative spacing) would
// otherwise hand the union as many coinciding edges at once, and its work grows far faster
// than their number.
constexpr std::size_t kGlyphsUnitedAtOnce = 32;

// The outline of the area the glyphs [begin, end) cover under the winding rule, their straight
// segments split into sixteen first.
gfx::Path unitedOutline(const std::vector<QPainterPath>& glyphs, std::size_t begin, std::size_t end)
{
    if (end - begin <= kGlyphsUnitedAtOnce) {
        QPainterPath all;
        all.setFillRule(Qt::WindingFill);
        for (std::size_t i = begin; i < end; ++i)
            all.addPath(glyphs[i]);
        gfx::Path path = withSplitLines(all);
        path.setFillMode(gfx::FillMode::Winding);
        return path.windingOutline(0.25f);
    }
    const std::size_t middle = begin + (end - begin) / 2;
    const gfx::Path left = unitedOutline(glyphs, begin, middle);
    const gfx::Path right = unitedOutline(glyphs, middle, end);
    std::vector<QPointF> points = left.points();
    std::vector<std::uint8_t> types = left.types();
    points.insert(points.end(), right.points().begin(), right.points().end());
    types.insert(types.end(), right.types().begin(), right.types().end());
    return gfx::Path(std::move(points), std::move(types), gfx::FillMode::Winding)
        .windingOutline(0.25f);
}

Outcome buildTextPath(VectorObject& object, const OutlineCharge& charge)
{
    VectorData& data = object.data();
    LogFont& font = data.font;
    font.height = -2048;
    font.width = 0;
    font.orientation = std::int32_t(std::floor(data.charRotation * 10.0f));
    QFont qfont = fontFromRecord(font);
    qfont.setLetterSpacing(QFont::AbsoluteSpacing, data.charSpacing * 6.0);
    const QString text = data.text.text();
    if (text.isEmpty())
        return fail(QStringLiteral("the text is empty"));
    // Private fonts held back until first use: the face asked for first, and all of them when
    // the text needs another face's glyphs, whose choice would depend on which were there.
    requirePrivateFamily(qfont.family());
    bool fellBack = false;
    bool faceless = false;
    qsizetype glyphs = 0;
    std::vector<QPainterPath> outlines =
        glyphOutlines(text, qfont, data.charRotation, fellBack, faceless, glyphs);
    if (fellBack && requireAllPrivateFonts())
        outlines = glyphOutlines(text, qfont, data.charRotation, fellBack, faceless, glyphs);
    if (faceless)
        return fail(QStringLiteral("no installed font has letters for some of the text's script"));
    if (glyphs > limits::kMaxGlyphs)
        return fail(QStringLiteral("the text shapes into %1 glyphs, more than the limit of %2")
                        .arg(glyphs)
                        .arg(limits::kMaxGlyphs));
    qsizetype elements = 0, points = 0;
    for (const QPainterPath& outline : outlines) {
        elements += outline.elementCount();
        for (int i = 0; i < outline.elementCount(); ++i)
            points += outline.elementAt(i).type == QPainterPath::LineToElement ? 16 : 1;
    }
    // Each straight segment becomes sixteen points.
    if (elements > limits::kMaxTextOutlinePoints / 16)
        return fail(QStringLiteral("the text's outline has %1 elements, more than the limit of %2")
                        .arg(elements)
                        .arg(limits::kMaxTextOutlinePoints / 16));
    if (charge) {
        if (Outcome charged = charge(points); !charged)
            return charged;
    }
    object.sourcePath() = unitedOutline(outlines, 0, outlines.size());
    if (object.sourcePath().isEmpty())
        return fail(QStringLiteral("the text has no visible glyphs"));
    object.sourceBounds() = object.sourcePath().bounds();
    return Outcome::success();
}

Outcome buildShapePath(VectorObject& object)
{
    VectorData& data = object.data();
    if (data.text.isEmpty()) {
        const QString library =
            platform::dataFile(int(platform::DataKind::Shapes), {}, data.shapeFile.text());
        if (!data.text.setText(library))
            return fail(QStringLiteral("the shape path is too long"));
    }
    const auto shape = readShapeFile(data.text.text());
    if (!shape)
        return fail(QStringLiteral("shape file %1: %2").arg(data.text.text(), shape.reason()));
    object.sourcePath() = shape->outline;
    object.sourcePath().setFillMode(gfx::FillMode::Alternate);
    object.sourceBounds() = shape->bounds;
    return Outcome::success();
}

WarpGrid rectangleGrid(float width, float height)
{
    return {2, 2, {QPointF(0, 0), QPointF(width, 0), QPointF(0, height), QPointF(width, height)}};
}

// The width and height that keep the source's aspect: a positive P1 sets the height and P0
// follows; otherwise P0 sets the width and P1 follows. The stored values change, unless the
// one that follows would leave the range every warp parameter keeps to: then nothing changes
// and the warp fails.
bool applyAspectRule(WarpParams& warp, const QRectF& source)
{
    const bool byHeight = warp.p(1) > 0;
    const float follows = byHeight ? float(source.width()) * warp.p(1) / float(source.height())
                                   : float(source.height()) * warp.p(0) / float(source.width());
    if (!(std::fabs(follows) <= limits::kMaxCoordinate))
        return false;
    warp.setP(byHeight ? 0 : 1, follows);
    return true;
}

constexpr float kPi = 3.1415927f;
constexpr float kRadiansPerDegree = 0.017453292f;
// Grids finer than this add nothing visible; the bound keeps a hostile sweep from asking for
// millions of columns.
constexpr int kMaxGridColumns = 1 << 16;

// Columns along an arc, outer points on top for a positive sweep and inner points otherwise,
// so the text's top faces away from the centre on the top arc and towards it on the bottom.
std::optional<WarpGrid> arcGrid(float rx, float ry, float hx, float hy, float start, float sweep)
{
    if (!(sweep != 0.0f) || !std::isfinite(sweep))
        return std::nullopt;
    const double columns = std::floor(std::fabs(360.0 / double(sweep)) * 128.0) + 1.0;
    const int n = int(std::min<double>(columns, kMaxGridColumns));
    WarpGrid grid{n + 1, 2, std::vector<QPointF>(std::size_t(2 * (n + 1)))};
    for (int i = 0; i <= n; ++i) {
        const float a = (start + float(i) * sweep / float(n)) * kRadiansPerDegree;
        const QPointF inner(rx * std::cos(a), ry * std::sin(a));
        const QPointF outer((rx + hx) * std::cos(a), (ry + hy) * std::sin(a));
        grid.points[std::size_t(i)] = sweep > 0 ? outer : inner;
        grid.points[std::size_t(n + 1 + i)] = sweep > 0 ? inner : outer;
    }
    return grid;
}

std::optional<WarpGrid> wavyGrid(const WarpParams& warp, const QRectF& source)
{
    const float k = warp.p(1) / float(source.height());
    const float w = float(source.width()) * k, h = float(source.height()) * k;
    const float frequency = warp.p(2), phase = warp.p(3), amplitude = warp.p(4);
    if (amplitude == 0.0f)
        return rectangleGrid(w, h);
    const double count = std::trunc(double(frequency) * 32.0) + 1.0;
    if (!(count >= 1.0))
        return std::nullopt;
    const int n = int(std::min<double>(count, kMaxGridColumns));
    const bool vertical = warp.pByte(5) != 0;
    WarpGrid grid = vertical ? WarpGrid{2, n + 1, {}} : WarpGrid{n + 1, 2, {}};
    grid.points.resize(std::size_t(2 * (n + 1)));
    for (int i = 0; i <= n; ++i) {
        const float theta = (float(i) / float(n)) * frequency * kPi * 2 + phase * kRadiansPerDegree;
        if (vertical) {
            const float v = h * std::sin(theta) * amplitude / 2;
            const float y = float(i) * h / float(n);
            grid.points[std::size_t(2 * i)] = QPointF(v, y);
            grid.points[std::size_t(2 * i + 1)] = QPointF(w + v, y);
        } else {
            const float v = h * std::sin(theta) * amplitude;
            const float x = float(i) * w / float(n);
            grid.points[std::size_t(i)] = QPointF(x, v);
            grid.points[std::size_t(n + 1 + i)] = QPointF(x, h + v);
        }
    }
    return grid;
}

// A smooth curve through points: cubic segments whose inner control points lie a third of the
// chord along each point's tangent (from the previous to the next point; at the ends, along the
// end segment). Evaluated by the fraction of its length.
class SmoothCurve {
public:
    explicit SmoothCurve(std::vector<QPointF> points) : m_points(std::move(points))
    {
        const std::size_t n = m_points.size();
        std::vector<QPointF> tangents(n);
        for (std::size_t i = 0; i < n; ++i) {
            const QPointF d = i == 0       ? m_points[1] - m_points[0]
                              : i == n - 1 ? m_points[n - 1] - m_points[n - 2]
                                           : m_points[i + 1] - m_points[i - 1];
            const double length = std::hypot(d.x(), d.y());
            tangents[i] = length > 0 ? d / length : QPointF();
        }
        double total = 0;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const QPointF chord = m_points[i + 1] - m_points[i];
            const double third = std::hypot(chord.x(), chord.y()) / 3;
            Segment segment{m_points[i],
                            m_points[i] + tangents[i] * third,
                            m_points[i + 1] - tangents[i + 1] * third,
                            m_points[i + 1],
                            0,
                            0};
            segment.start = total;
            total += arcLength(segment, 0);
            segment.end = total;
            m_segments.push_back(segment);
        }
        m_length = total;
    }

    QPointF at(double t) const
    {
        const double target = std::clamp(t, 0.0, 1.0) * m_length;
        for (const Segment& s : m_segments) {
            if (target <= s.end || &s == &m_segments.back()) {
                const double span = s.end - s.start;
                const double u = span > 0 ? std::clamp((target - s.start) / span, 0.0, 1.0) : 0.0;
                return bezier(s, u);
            }
        }
        return m_points.back();
    }
    QPointF first() const { return m_points.front(); }
    QPointF last() const { return m_points.back(); }

private:
    struct Segment {
        QPointF p0, p1, p2, p3;
        double start, end;
    };

    static QPointF bezier(const Segment& s, double u)
    {
        const double v = 1 - u;
        return s.p0 * (v * v * v) + s.p1 * (3 * v * v * u) + s.p2 * (3 * v * u * u) +
               s.p3 * (u * u * u);
    }

    // Splits until the control polygon and the chord agree to within the tolerance.
    static double arcLength(const Segment& s, int depth)
    {
        auto distance = [](QPointF a, QPointF b) {
            return std::hypot(a.x() - b.x(), a.y() - b.y());
        };
        const double chord = distance(s.p0, s.p3);
        const double polygon = distance(s.p0, s.p1) + distance(s.p1, s.p2) + distance(s.p2, s.p3);
        // The warp's inputs are checked, so the curves are finite and the depth is reached
        // only by a curve far larger than any canvas; the test is written to stop on anything
        // that is not a number all the same.
        if (!(polygon - chord > 1e-4) || depth >= 24)
            return (chord + polygon) / 2;
        const QPointF p01 = (s.p0 + s.p1) / 2, p12 = (s.p1 + s.p2) / 2, p23 = (s.p2 + s.p3) / 2;
        const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2, mid = (p012 + p123) / 2;
        return arcLength({s.p0, p01, p012, mid, 0, 0}, depth + 1) +
               arcLength({mid, p123, p23, s.p3, 0, 0}, depth + 1);
    }

    std::vector<QPointF> m_points;
    std::vector<Segment> m_segments;
    double m_length = 0;
};

WarpGrid concaveGrid(const WarpParams& warp)
{
    const double w = warp.p(0), h = warp.p(1), depth = warp.p(2);
    double top = depth / 2, bottom = depth / 2;
    if (warp.pInt(3) == 1) {
        top = depth;
        bottom = 0;
    } else if (warp.pInt(3) == 2) {
        top = 0;
        bottom = depth;
    }
    std::vector<QPointF> topPoints{QPointF(0, 0)}, bottomPoints{QPointF(0, h)};
    for (int k = 1; k <= 31; ++k) {
        const double x = w * k / 32, bend = std::sin(double(kPi) * k / 32);
        topPoints.emplace_back(x, -h * top * bend);
        bottomPoints.emplace_back(x, h + h * bottom * bend);
    }
    topPoints.emplace_back(w, 0);
    bottomPoints.emplace_back(w, h);
    const SmoothCurve topCurve(topPoints), bottomCurve(bottomPoints);
    const SmoothCurve left({QPointF(0, 0), QPointF(0, h / 2), QPointF(0, h)});
    const SmoothCurve right({QPointF(w, 0), QPointF(w, h / 2), QPointF(w, h)});
    const QPointF p00 = topCurve.first(), p10 = topCurve.last(), p01 = left.last(),
                  p11 = bottomCurve.last();

    constexpr int kSize = 49;
    WarpGrid grid{kSize, kSize, std::vector<QPointF>(std::size_t(kSize * kSize))};
    for (int i = 0; i < kSize; ++i) {
        const double u = double(i) / (kSize - 1);
        const QPointF t = topCurve.at(u), b = bottomCurve.at(u);
        for (int j = 0; j < kSize; ++j) {
            const double v = double(j) / (kSize - 1);
            grid.points[std::size_t(j * kSize + i)] =
                t * (1 - v) + b * v + left.at(v) * (1 - u) + right.at(v) * u -
                (p00 * ((1 - u) * (1 - v)) + p10 * (u * (1 - v)) + p01 * ((1 - u) * v) +
                 p11 * (u * v));
        }
    }
    return grid;
}

} // namespace

gfx::Path warpThroughGrid(const gfx::Path& path, const QRectF& bounds, const WarpGrid& grid)
{
    gfx::Path result = path;
    const double left = bounds.left(), top = bounds.top();
    const double w = bounds.width(), h = bounds.height();
    const int cellsX = grid.nx - 1, cellsY = grid.ny - 1;
    for (QPointF& p : result.points()) {
        const int i = std::clamp(int(std::floor((p.x() - left) * cellsX / w)), 0, cellsX - 1);
        const int j = std::clamp(int(std::floor((p.y() - top) * cellsY / h)), 0, cellsY - 1);
        const double x0 = left + w * i / cellsX, x1 = left + w * (i + 1) / cellsX;
        const double y0 = top + h * j / cellsY, y1 = top + h * (j + 1) / cellsY;
        const double fx = (p.x() - x0) / (x1 - x0), fy = (p.y() - y0) / (y1 - y0);
        p = grid.at(i, j) * ((1 - fx) * (1 - fy)) + grid.at(i + 1, j) * (fx * (1 - fy)) +
            grid.at(i + 1, j + 1) * (fx * fy) + grid.at(i, j + 1) * ((1 - fx) * fy);
    }
    return result;
}

Outcome buildSourcePath(VectorObject& object, const OutlineCharge& charge)
{
    object.dropPaths();
    return object.isShape() ? buildShapePath(object) : buildTextPath(object, charge);
}

Outcome warpPath(VectorObject& object)
{
    const QRectF bounds = object.sourceBounds();
    // A flat outline has no area to spread a grid over.
    if (!(bounds.width() > 0) || !(bounds.height() > 0))
        return fail(QStringLiteral("the outline has no width or height"));
    WarpParams& warp = object.data().warp;
    std::optional<WarpGrid> grid;
    switch (object.textMode()) {
    case TextMode::Simple:
        if (applyAspectRule(warp, bounds))
            grid = rectangleGrid(warp.p(0), warp.p(1));
        break;
    case TextMode::Projective:
        grid = WarpGrid{2,
                        2,
                        {QPointF(warp.p(0), warp.p(4)), QPointF(warp.p(1), warp.p(5)),
                         QPointF(warp.p(3), warp.p(7)), QPointF(warp.p(2), warp.p(6))}};
        break;
    case TextMode::Circular: {
        const float radius = std::fabs(warp.p(0));
        if (!(radius > 0.0f))
            return fail(QStringLiteral("a circular text needs a radius"));
        float sweep = float(bounds.width()) * warp.p(1) / float(bounds.height()) / radius /
                      6.2831855f * 360.0f;
        sweep = std::min(sweep, 360.0f);
        float start = 270.0f - sweep / 2;
        if (warp.p(0) < 0) {
            start = sweep / 2 + 90.0f;
            sweep = -sweep;
        }
        warp.setP(2, start);
        warp.setP(3, sweep);
        grid = arcGrid(radius, radius, warp.p(1), warp.p(1), start, sweep);
        break;
    }
    case TextMode::Elliptical:
        grid = arcGrid(warp.p(0), warp.p(1), warp.p(2), warp.p(3), warp.p(4), warp.p(5));
        break;
    case TextMode::Wavy:
        grid = wavyGrid(warp, bounds);
        break;
    case TextMode::Concave:
        if (applyAspectRule(warp, bounds))
            grid = concaveGrid(warp);
        break;
    default:
        return fail(QStringLiteral("text mode %1 cannot be warped").arg(object.data().textMode));
    }
    if (!grid)
        return fail(QStringLiteral("the warp parameters of text mode %1 are out of range")
                        .arg(object.data().textMode));
    // A warped point blends grid points, or extends the grid's outer cells for a point outside
    // the source bounds (shape files may hold such points): both are checked, so no later
    // stage meets a coordinate it cannot work with.
    auto outOfRange = [](QPointF p) {
        return !(std::fabs(p.x()) <= limits::kMaxWarpedCoordinate &&
                 std::fabs(p.y()) <= limits::kMaxWarpedCoordinate);
    };
    const auto tooLarge = [&] {
        return fail(QStringLiteral("the warp of text mode %1 makes the outline too large")
                        .arg(object.data().textMode));
    };
    if (std::any_of(grid->points.begin(), grid->points.end(), outOfRange))
        return tooLarge();
    object.warpedPath() = warpThroughGrid(object.sourcePath(), bounds, *grid);
    const auto& warped = object.warpedPath().points();
    if (std::any_of(warped.begin(), warped.end(), outOfRange)) {
        object.warpedPath() = gfx::Path();
        return tooLarge();
    }
    double left = 1e12, top = 1e12, right = -1e12, bottom = -1e12;
    for (const QPointF& p : object.warpedPath().points()) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    object.warpedBounds() = QRectF(QPointF(left, top), QPointF(right, bottom));
    return Outcome::success();
}

void placePath(VectorObject& object, float margin)
{
    const double sx = object.properties().scaleX, sy = object.properties().scaleY;
    const QRectF warped = object.warpedBounds();
    const QRectF scaled(QPointF(warped.left() * sx, warped.top() * sy),
                        QPointF(warped.right() * sx, warped.bottom() * sy));
    const QRectF bounds = scaled.adjusted(-margin, -margin, margin, margin);
    object.finalBounds() = bounds;
    QTransform transform;
    transform.translate(-bounds.left(), -bounds.top());
    transform.scale(sx, sy);
    object.finalPath() = object.warpedPath().transformed(transform);
}

Outcome rebuildGeometry(VectorObject& object, bool outlineChanged, bool warpChanged,
                        bool sizeChanged, const OutlineCharge& charge, float margin)
{
    if (outlineChanged) {
        if (Outcome built = buildSourcePath(object, charge); !built)
            return built;
    }
    if (outlineChanged || warpChanged) {
        if (Outcome warped = warpPath(object); !warped)
            return warped;
    }
    if (outlineChanged || warpChanged || sizeChanged)
        placePath(object, margin);
    return Outcome::success();
}

bool hasOpenFigures(const VectorObject& object)
{
    return object.finalPath().hasOpenFigures();
}
