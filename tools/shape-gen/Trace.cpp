/*
 * Turns an SVG drawing into closed Bezier outlines in two stages. renderCoverage renders the file
 * once at low resolution to find the drawn area. It then renders again, cropped and scaled, and
 * turns each pixel into an 8-bit coverage value with a zeroed outer ring. traceCoverage follows
 * that grey field at half coverage with marching squares and drops contours that are too short or
 * too small. It then resamples each loop at one-pixel steps, finds its sharp corners and fits each
 * span between corners with cubics, splitting spans until they lie within the tolerance. The
 * stages share only the coverage image and the settings.
 */
#include "Trace.h"

#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Clear margin in pixels around the cropped drawing; renderCoverage adds it on every side, so each
// dimension grows by twice this.
constexpr int kBorder = 4;
// Longer side, in pixels, of the low-resolution probe rendering that only locates the drawing on
// its page.
constexpr int kProbeSize = 256;
// Half of 255. Coverage is an integer, so no sample ever equals this threshold: 128 and up is
// inside, 127 and below outside. This also keeps the interpolation in contours from dividing by
// zero.
constexpr double kIso = 127.5;

// Coverage 0 to 255 of one premultiplied pixel.
int coverageOf(QRgb pixel, Coverage mode)
{
    // In Dark mode an opaque black pixel gives 255 and opaque white gives 0. Opaque mid grey
    // (128,128,128) has luminance 128/255 ≈ 0.502, giving round(255 × 0.498) = 127, just outside.
    const int alpha = qAlpha(pixel);
    // Returning early on zero alpha also keeps the luminance division below from dividing by zero.
    if (mode == Coverage::Alpha || alpha == 0)
        return mode == Coverage::Alpha ? alpha : 0;
    // Premultiplied channels: the luminance of the paint itself is channel / alpha.
    const double luminance =
        (0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel)) / alpha;
    return int(std::lround(alpha * std::clamp(1.0 - luminance, 0.0, 1.0)));
}

// Renders the SVG into the `bounds` rectangle of a transparent picture of `size`, then reduces
// every pixel to one coverage byte.
QImage renderInto(QSvgRenderer& renderer, QSize size, const QRectF& bounds, Coverage mode)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so painting has finished before the pixels are read
        // below.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, bounds);
    }
    QImage coverage(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        // The picture is 32 bits per pixel, so each scan line can be read as an array of QRgb.
        const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* out = coverage.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            out[x] = uchar(coverageOf(in[x], mode));
    }
    return coverage;
}

// ---- Contours -----------------------------------------------------------------------------

using Loop = std::vector<QPointF>;

// Marching squares over the pixel centres at half coverage. Every crossing lies on a grid edge
// shared by two cells, so each one links exactly two segments and the segments join into
// closed loops (the picture's border is clear).
std::vector<Loop> contours(const QImage& coverage)
{
    // Cell corners are a (top-left), b (top-right), c (bottom-right) and d (bottom-left). Crossing
    // points are in pixel units, with pixel centres at whole coordinates.
    const int w = coverage.width(), h = coverage.height();
    const auto value = [&](int x, int y) { return double(coverage.constScanLine(y)[x]); };
    // Edge keys: 2 (y w + x) for the edge from (x, y) to (x + 1, y), + 1 for (x, y) to (x, y + 1).
    const auto horizontal = [w](int x, int y) {
        // Horizontal keys are even and vertical keys odd, so the two never collide. For example,
        // with w = 10, horizontal(3, 2) = 46 and vertical(3, 2) = 47.
        return std::int64_t(2) * (std::int64_t(y) * w + x);
    };
    const auto vertical = [w](int x, int y) {
        return std::int64_t(2) * (std::int64_t(y) * w + x) + 1;
    };
    // Crossing point on each edge key that the contour passes through.
    std::unordered_map<std::int64_t, QPointF> where;
    // The two edge keys each crossing is joined to.
    std::unordered_map<std::int64_t, std::array<std::int64_t, 2>> links;
    // How many links each key has received; taking it modulo 2 keeps writes inside the two-entry
    // array.
    std::unordered_map<std::int64_t, int> linkCount;
    // Each link is recorded in both directions, so a loop can be walked from any of its crossings.
    const auto link = [&](std::int64_t a, std::int64_t b) {
        links[a][linkCount[a]++ % 2] = b;
        links[b][linkCount[b]++ % 2] = a;
    };
    for (int y = 0; y + 1 < h; ++y) {
        for (int x = 0; x + 1 < w; ++x) {
            const double a = value(x, y), b = value(x + 1, y), c = value(x + 1, y + 1),
                         d = value(x, y + 1);
            // Bits 8, 4, 2 and 1 mark a, b, c and d as inside. For example, only a inside gives
            // index 8, and the contour cuts off the top-left corner by joining top and left.
            const int index = (a > kIso) << 3 | (b > kIso) << 2 | (c > kIso) << 1 | (d > kIso);
            if (index == 0 || index == 15)
                continue;
            const std::int64_t top = horizontal(x, y), bottom = horizontal(x, y + 1);
            const std::int64_t left = vertical(x, y), right = vertical(x + 1, y);
            // Fraction along the edge where linear interpolation reaches kIso. For example, from
            // 200 to 50 gives (127.5 − 200) / (50 − 200) ≈ 0.483.
            const auto cross = [](double from, double to) { return (kIso - from) / (to - from); };
            if ((a > kIso) != (b > kIso))
                where[top] = QPointF(x + cross(a, b), y);
            if ((d > kIso) != (c > kIso))
                where[bottom] = QPointF(x + cross(d, c), y + 1);
            if ((a > kIso) != (d > kIso))
                where[left] = QPointF(x, y + cross(a, d));
            if ((b > kIso) != (c > kIso))
                where[right] = QPointF(x + 1, y + cross(b, c));
            // The mean of the four corners settles the two saddle cases, where the corners alone
            // cannot tell which way the contour joins.
            const bool centreInside = (a + b + c + d) / 4 > kIso;
            switch (index) {
            case 1:
            case 14:
                link(left, bottom);
                break;
            case 2:
            case 13:
                link(bottom, right);
                break;
            case 3:
            case 12:
                link(left, right);
                break;
            case 4:
            case 11:
                link(top, right);
                break;
            case 6:
            case 9:
                link(top, bottom);
                break;
            case 7:
            case 8:
                link(top, left);
                break;
            case 5: // top-right and bottom-left inside
                // With the centre inside, the two inside corners join through the middle, so the
                // segments cut off the outside corners a and c instead.
                if (centreInside) {
                    link(top, left);
                    link(right, bottom);
                } else {
                    link(top, right);
                    link(left, bottom);
                }
                break;
            case 10: // top-left and bottom-right inside
                if (centreInside) {
                    link(top, right);
                    link(left, bottom);
                } else {
                    link(top, left);
                    link(right, bottom);
                }
                break;
            }
        }
    }
    std::vector<Loop> loops;
    std::unordered_map<std::int64_t, bool> visited;
    // Every key with links starts a walk unless an earlier walk has already visited it.
    for (const auto& [start, unused] : links) {
        if (visited[start])
            continue;
        Loop loop;
        std::int64_t previous = -1, current = start;
        do {
            visited[current] = true;
            loop.push_back(where[current]);
            const auto& next = links[current];
            // At each crossing the walk takes the link it did not arrive by. On the first step
            // previous is −1, so it takes next[0].
            const std::int64_t following = next[0] != previous ? next[0] : next[1];
            previous = current;
            current = following;
        } while (current != start && !visited[current]);
        loops.push_back(std::move(loop));
    }
    return loops;
}

// Signed shoelace area. The square (0,0), (1,0), (1,1), (0,1) sums to 2, giving 1; the sign
// depends on the direction the loop was walked.
double area(const Loop& loop)
{
    double sum = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const QPointF a = loop[i], b = loop[(i + 1) % loop.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

// The loop walked again at even steps of `spacing`, so that neighbours say how it turns.
Loop resampled(const Loop& loop, double spacing)
{
    // Perimeter includes the closing edge from the last point back to the first.
    double perimeter = 0;
    for (std::size_t i = 0; i < loop.size(); ++i)
        perimeter += QLineF(loop[i], loop[(i + 1) % loop.size()]).length();
    // At least eight samples. For example, a perimeter of 100.4 at spacing 1 gives 100 samples
    // 1.004 apart.
    const int count = std::max(8, int(std::round(perimeter / spacing)));
    const double step = perimeter / count;
    Loop result;
    // Distance into the current segment where the next sample falls; subtracting the segment's
    // length carries the remainder into the next one.
    double carried = 0;
    // Stopping at count samples keeps rounding from adding one more sample near the start point at
    // the end of the loop.
    for (std::size_t i = 0; i < loop.size() && int(result.size()) < count; ++i) {
        const QPointF a = loop[i], b = loop[(i + 1) % loop.size()];
        const double length = QLineF(a, b).length();
        while (carried <= length && int(result.size()) < count) {
            result.push_back(length > 0 ? a + (b - a) * (carried / length) : a);
            carried += step;
        }
        carried -= length;
    }
    return result;
}

// ---- Curve fitting (P. J. Schneider, "An Algorithm for Automatically Fitting Digitized
// Curves", Graphics Gems, 1990) ------------------------------------------------------------

struct Cubic {
    // Control points p[0] to p[3]; p[0] and p[3] are the ends.
    QPointF p[4];
};

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// A zero-length vector yields (1, 0) rather than dividing by zero.
QPointF unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 1e-12 ? v / length : QPointF(1, 0);
}

// Repeated linear interpolation, from up to four points. For example, degree 1 from (0,0) to
// (10,0) at t = 0.3 gives (3,0). Degree 3 gives the curve, 2 its first derivative and 1 its
// second.
QPointF evaluate(const QPointF* p, int degree, double t)
{
    QPointF q[4];
    for (int i = 0; i <= degree; ++i)
        q[i] = p[i];
    for (int level = 1; level <= degree; ++level)
        for (int i = 0; i <= degree - level; ++i)
            q[i] = q[i] * (1 - t) + q[i + 1] * t;
    return q[0];
}

class Fitter {
public:
    // The tolerance is stored squared because every error below is a squared distance. For
    // example, 0.6 px becomes 0.36.
    Fitter(const Loop& points, double tolerance) : m_d(points), m_error(tolerance * tolerance) {}

    // tangent1 points from the first point into the curve and tangent2 points from the last point
    // back into it; both are unit vectors.
    void fit(int first, int last, QPointF tangent1, QPointF tangent2, std::vector<Cubic>& out,
             int depth = 0)
    {
        // With two points, or after 24 splits, handles a third of the chord long are set along the
        // given tangents with no further fitting.
        if (last - first == 1 || depth > 24) {
            const double third = QLineF(m_d[first], m_d[last]).length() / 3;
            out.push_back({{m_d[first], m_d[first] + tangent1 * third, m_d[last] + tangent2 * third,
                            m_d[last]}});
            return;
        }
        std::vector<double> u = chordLengths(first, last);
        Cubic curve = generate(first, last, u, tangent1, tangent2);
        int split = 0;
        // split receives the index of the worst point, where the span is cut if the fit fails.
        double worst = maximumError(first, last, curve, u, split);
        if (worst < m_error) {
            out.push_back(curve);
            return;
        }
        // Within twice the tolerance in distance (four times squared), up to four rounds of
        // reparameterisation are tried before splitting.
        if (worst < m_error * 4) {
            for (int i = 0; i < 4; ++i) {
                reparameterise(first, last, u, curve);
                curve = generate(first, last, u, tangent1, tangent2);
                worst = maximumError(first, last, curve, u, split);
                if (worst < m_error) {
                    out.push_back(curve);
                    return;
                }
            }
        }
        // split always lies strictly inside the span, so both neighbours exist. Both halves share
        // this tangent, mirrored, so the joint stays smooth.
        const QPointF centre = unit(m_d[split - 1] - m_d[split + 1]);
        fit(first, split, tangent1, centre, out, depth + 1);
        fit(split, last, -centre, tangent2, out, depth + 1);
    }

private:
    // Cumulative distance normalised to [0, 1]. For example, (0,0), (3,0), (3,4) gives 0, 3/7 and
    // 1.
    std::vector<double> chordLengths(int first, int last) const
    {
        std::vector<double> u(std::size_t(last - first + 1), 0.0);
        for (int i = first + 1; i <= last; ++i)
            u[std::size_t(i - first)] =
                u[std::size_t(i - first - 1)] + QLineF(m_d[i], m_d[i - 1]).length();
        for (double& value : u)
            value /= u.back();
        return u;
    }

    // The least-squares cubic with the given end tangents.
    Cubic generate(int first, int last, const std::vector<double>& u, QPointF t1, QPointF t2) const
    {
        // Normal equations of a two-unknown least-squares fit for the handle lengths along t1 and
        // t2, solved by Cramer's rule below.
        double c[2][2] = {{0, 0}, {0, 0}}, x[2] = {0, 0};
        const QPointF p0 = m_d[first], p3 = m_d[last];
        for (int i = first; i <= last; ++i) {
            const double t = u[std::size_t(i - first)], s = 1 - t;
            // Bernstein weights of the cubic at parameter t.
            const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
            const QPointF a1 = t1 * b1, a2 = t2 * b2;
            c[0][0] += dot(a1, a1);
            c[0][1] += dot(a1, a2);
            c[1][1] += dot(a2, a2);
            // Residual after the fixed parts. The endpoints carry weights b0 + b1 and b2 + b3
            // because each handle is an endpoint plus a multiple of its tangent.
            const QPointF rest = m_d[i] - (p0 * (b0 + b1) + p3 * (b2 + b3));
            x[0] += dot(a1, rest);
            x[1] += dot(a2, rest);
        }
        c[1][0] = c[0][1];
        const double det = c[0][0] * c[1][1] - c[1][0] * c[0][1];
        const double chord = QLineF(p0, p3).length();
        double alpha1 = det != 0 ? (x[0] * c[1][1] - x[1] * c[0][1]) / det : 0;
        double alpha2 = det != 0 ? (c[0][0] * x[1] - c[1][0] * x[0]) / det : 0;
        // A degenerate or wildly long tangent: fall back to a third of the chord.
        if (alpha1 < 1e-6 * chord || alpha2 < 1e-6 * chord || alpha1 > 2 * chord ||
            alpha2 > 2 * chord)
            alpha1 = alpha2 = chord / 3;
        // For example, a chord of 30 that hits the fallback gets handles 10 long.
        return {{p0, p0 + t1 * alpha1, p3 + t2 * alpha2, p3}};
    }

    double maximumError(int first, int last, const Cubic& curve, const std::vector<double>& u,
                        int& split) const
    {
        // The midpoint is only a default; with at least one interior point the loop always
        // overwrites it, since every distance is at least 0.
        split = (first + last) / 2;
        double worst = 0;
        for (int i = first + 1; i < last; ++i) {
            const QPointF v = evaluate(curve.p, 3, u[std::size_t(i - first)]) - m_d[i];
            const double distance = dot(v, v);
            // Using >= sends ties to the later index.
            if (distance >= worst) {
                worst = distance;
                split = i;
            }
        }
        return worst;
    }

    // One Newton-Raphson step towards the closest curve parameter of every point.
    void reparameterise(int first, int last, std::vector<double>& u, const Cubic& curve) const
    {
        // Control points of the first and second derivatives, used to evaluate them with the same
        // interpolation.
        QPointF d1[3], d2[2];
        for (int i = 0; i < 3; ++i)
            d1[i] = (curve.p[i + 1] - curve.p[i]) * 3;
        for (int i = 0; i < 2; ++i)
            d2[i] = (d1[i + 1] - d1[i]) * 2;
        for (int i = first; i <= last; ++i) {
            double& t = u[std::size_t(i - first)];
            const QPointF q = evaluate(curve.p, 3, t) - m_d[i];
            const QPointF q1 = evaluate(d1, 2, t), q2 = evaluate(d2, 1, t);
            // Newton step on f(t) = (B(t) − P)·B′(t). Its derivative is B′·B′ + (B − P)·B″, and
            // the new t is clamped to [0, 1].
            const double denominator = dot(q1, q1) + dot(q, q2);
            if (std::fabs(denominator) > 1e-12)
                t = std::clamp(t - dot(q, q1) / denominator, 0.0, 1.0);
        }
    }

    // A reference to the caller's points, which must outlive the Fitter.
    const Loop& m_d;
    double m_error;
};

// Indices where the contour turns sharply: the largest turn within its neighbourhood, above
// 50 degrees measured over three samples each way.
std::vector<int> corners(const Loop& loop)
{
    // For a square corner sampled every pixel, in = (3,0) and out = (0,3) give a cosine of 0, so a
    // 90 degree turn.
    const int n = int(loop.size()), k = 3;
    std::vector<double> turn(std::size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const QPointF in = loop[i] - loop[(i - k + n) % n], out = loop[(i + k) % n] - loop[i];
        const double cosine = dot(unit(in), unit(out));
        turn[std::size_t(i)] = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / M_PI;
    }
    std::vector<int> result;
    for (int i = 0; i < n; ++i) {
        if (turn[std::size_t(i)] < 50)
            continue;
        bool largest = true;
        for (int j = -k; j <= k && largest; ++j)
            if (j != 0) {
                const double other = turn[std::size_t((i + j + n) % n)];
                // Among equal turns in a neighbourhood only the earliest survives, so a plateau
                // yields a single corner.
                largest = other < turn[std::size_t(i)] || (other == turn[std::size_t(i)] && j > 0);
            }
        if (largest)
            result.push_back(i);
    }
    return result;
}

void addFitted(QPainterPath& path, const Loop& contour, double tolerance)
{
    const std::vector<int> sharp = corners(contour);
    const int n = int(contour.size());
    // Walk the loop from its first corner (or from anywhere when it is smooth), closing it by
    // repeating the starting point at the end.
    const int start = sharp.empty() ? 0 : sharp.front();
    // points holds n + 1 entries, the last repeating the first, so a span can end at index n.
    Loop points;
    for (int i = 0; i <= n; ++i)
        points.push_back(contour[(start + i) % n]);
    std::vector<int> breaks;
    for (const int corner : sharp)
        breaks.push_back((corner - start + n) % n);
    breaks.push_back(n);
    if (breaks.front() != 0)
        breaks.insert(breaks.begin(), 0);

    Fitter fitter(points, tolerance);
    std::vector<Cubic> curves;
    for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
        const int first = breaks[b], last = breaks[b + 1];
        if (last <= first)
            continue;
        QPointF tangent1, tangent2;
        if (sharp.empty()) {
            // points[n − 1] is the sample just before the seam, so the seam's tangent comes from
            // its two neighbours. The end tangent mirrors it, so the loop closes without a kink.
            tangent1 = unit(points[1] - points[n - 1]);
            tangent2 = -tangent1;
        } else {
            // Each corner gets independent tangents on its two sides, taken two samples into the
            // span (or to its far end if shorter), which keeps it sharp.
            tangent1 = unit(points[std::min(first + 2, last)] - points[first]);
            tangent2 = unit(points[std::max(last - 2, first)] - points[last]);
        }
        fitter.fit(first, last, tangent1, tangent2, curves);
    }
    // Each cubic starts where the previous one ended, so only the first point needs a moveTo.
    path.moveTo(points.front());
    for (const Cubic& c : curves)
        path.cubicTo(c.p[1], c.p[2], c.p[3]);
    path.closeSubpath();
}

} // namespace

QImage renderCoverage(const QString& svgFile, const TraceSettings& settings, QString* error)
{
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid()) {
        *error = QStringLiteral("cannot render ") + svgFile;
        return {};
    }
    const QSizeF box = renderer.viewBoxF().size();
    if (box.isEmpty()) {
        *error = QStringLiteral("the drawing has no size");
        return {};
    }
    // A small first rendering finds the drawing inside its page.
    const double probeScale = kProbeSize / std::max(box.width(), box.height());
    const QSize probeSize(std::max(1, int(box.width() * probeScale)),
                          std::max(1, int(box.height() * probeScale)));
    const QImage probe =
        renderInto(renderer, probeSize, QRectF(QPointF(), probeSize), settings.coverage);
    int x0 = probeSize.width(), y0 = probeSize.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < probe.height(); ++y)
        for (int x = 0; x < probe.width(); ++x)
            if (probe.constScanLine(y)[x] > 40) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        *error = QStringLiteral("the drawing covers nothing");
        return {};
    }
    // x1 and y1 are inclusive pixel indices, so +3 covers the pixel itself plus a 2-pixel margin,
    // matching −2 on the other side; the box is clamped to the probe.
    const QRectF found(
        QPointF(std::max(0, x0 - 2), std::max(0, y0 - 2)),
        QPointF(std::min(probeSize.width(), x1 + 3), std::min(probeSize.height(), y1 + 3)));
    // For example, a 200 × 100 probe box with size 720 gives a scale of 3.6 and an image of 728 ×
    // 368.
    const double scale = settings.size / std::max(found.width(), found.height());
    const QSize size(int(std::ceil(found.width() * scale)) + 2 * kBorder,
                     int(std::ceil(found.height() * scale)) + 2 * kBorder);
    // The whole page is drawn scaled and shifted so the box's corner lands at (kBorder, kBorder);
    // whatever falls outside the image is cut off.
    const QRectF page(kBorder - found.left() * scale, kBorder - found.top() * scale,
                      probeSize.width() * scale, probeSize.height() * scale);
    QImage coverage = renderInto(renderer, size, page, settings.coverage);
    // The border stays clear so every contour closes.
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x)
            if (x == 0 || y == 0 || x == coverage.width() - 1 || y == coverage.height() - 1)
                coverage.scanLine(y)[x] = 0;
    return coverage;
}

QPainterPath traceCoverage(const QImage& coverage, const TraceSettings& settings)
{
    // A share of size × size. With the defaults this is 0.0004 × 720 × 720 ≈ 207 square pixels.
    const double smallest = settings.minimumArea * settings.size * settings.size;
    QPainterPath path;
    for (const Loop& loop : contours(coverage)) {
        // The absolute area is used because a loop's sign depends on its walking direction.
        if (loop.size() < 8 || std::fabs(area(loop)) < smallest)
            continue;
        // Resampling at one-pixel spacing gives the corner detector its three-sample reach.
        addFitted(path, resampled(loop, 1.0), settings.tolerance);
    }
    return path;
}
