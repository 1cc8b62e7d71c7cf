/*
 * Applies image filters to a bitmap in place. runFilter looks up the record's type and calls the
 * matching entry of a run table that parallels kFilterTypes; each entry turns the record's
 * parameter bytes and the render scale into arguments for one filter. The warp, swirl, sphere and
 * wave filters go through displace, which samples a copy bilinearly at a computed source point.
 * Jitter and mosaic move whole pixels through shiftPixels. Convolutions use the 3 x 3 kernels:
 * they spread their taps at scales of 1 or more and weaken the result below 1. Pixels are read as
 * 32 bits, with alpha in the top byte.
 */
#include "Filters.h"

#include "Blur.h"

#include "gfx/BitmapView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Each output channel is the weighted sum of the nine taps, divided by divisor, plus offset,
// clamped to 0..255.
struct Kernel {
    int k[9];
    int divisor;
    int offset;
};

// A filter type t uses row t - 1; rows whose weights sum to 0 are treated as reliefs, and their
// offset of 127 centres the result on mid grey.
constexpr Kernel kKernels[5] = {
    {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1, 0}, {{0, -2, 0, -2, 11, -2, 0, -2, 0}, 3, 0},
    {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, 0},        {{-1, 0, -1, 0, 4, 0, -1, 0, -1}, 1, 127},
    {{-1, -1, -1, 0, 0, 0, 1, 1, 1}, 1, 127},
};

// A parameter that would run past the record's bytes reads as zero instead of being read out of
// range.
template <typename T> T parameter(const FilterItem& record, int offset)
{
    T value{};
    if (offset + int(sizeof(T)) <= record.parameterSize())
        std::memcpy(&value, record.parameters() + offset, sizeof(T));
    return value;
}

// Samples the copy at (sx, sy) bilinearly, all four channels as stored.
std::uint32_t sampleBilinear(gfx::ConstBitmapView copy, float sx, float sy)
{
    const int w = copy.width(), h = copy.height();
    // Non-finite coordinates fall back to the top-left corner, and the clamp keeps the
    // float-to-int conversions below in range.
    if (!std::isfinite(sx) || !std::isfinite(sy))
        sx = sy = 0.0f;
    sx = std::clamp(sx, -1.0e6f, 1.0e6f);
    sy = std::clamp(sy, -1.0e6f, 1.0e6f);
    const float fx0 = std::floor(sx), fy0 = std::floor(sy);
    const float fx = sx - fx0, fy = sy - fy0;
    // Neighbours outside the image repeat the edge pixel. For example, sx = 2.25 in a width of 3
    // gives x0 = 2, x1 = 2 and fx = 0.25; any negative coordinate reads column 0.
    auto clampPair = [](float f0, int size, int& i0, int& i1) {
        if (f0 < 0) {
            i0 = i1 = 0;
            return;
        }
        i0 = std::min(int(f0), size - 1);
        i1 = std::min(i0 + 1, size - 1);
    };
    int x0, x1, y0, y1;
    clampPair(fx0, w, x0, x1);
    clampPair(fy0, h, y0, y1);
    const std::uint32_t a = copy.at(x0, y0), b = copy.at(x1, y0);
    const std::uint32_t c = copy.at(x0, y1), d = copy.at(x1, y1);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto v = [shift](std::uint32_t p) { return float((p >> shift) & 0xFF); };
        // The + 0.5 rounds to nearest when the value is truncated to an integer.
        const float value = v(a) * (1 - fx) * (1 - fy) + v(b) * fx * (1 - fy) +
                            v(c) * fy * (1 - fx) + v(d) * fx * fy + 0.5f;
        out |= std::uint32_t(std::clamp(value, 0.0f, 255.0f)) << shift;
    }
    return out;
}

void displace(QImage& bitmap, const std::function<QPointF(float x, float y)>& source)
{
    // Every pixel is sampled from this unchanged copy, so earlier writes in the loop never feed
    // later samples.
    const QImage copy = bitmap.copy();
    const gfx::ConstBitmapView in(copy);
    const gfx::BitmapView out(bitmap);
    for (int y = 0; y < out.height(); ++y) {
        std::uint32_t* row = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            const QPointF s = source(float(x), float(y));
            row[x] = sampleBilinear(in, float(s.x()), float(s.y()));
        }
    }
}

// Moves whole pixels: the result at (x, y) is the copy's pixel at (x + dx, y + dy), clamped.
template <typename Offset> void shiftPixels(QImage& bitmap, Offset offset)
{
    // Reads come from the copy for the same reason as in displace.
    const QImage copy = bitmap.copy();
    const gfx::ConstBitmapView in(copy);
    const gfx::BitmapView out(bitmap);
    const int w = out.width(), h = out.height();
    // Columns run in the outer loop; because jitter's offset function draws random numbers on each
    // call, this visiting order fixes its pattern.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const auto [dx, dy] = offset(x, y);
            const qint64 sx = std::clamp<qint64>(qint64(x) + dx, 0, w - 1);
            const qint64 sy = std::clamp<qint64>(qint64(y) + dy, 0, h - 1);
            out.at(x, y) = in.at(int(sx), int(sy));
        }
}

} // namespace

namespace {

// The mean of the n x n cell about each pixel, channel by channel; outside counts as 0.
QImage cellMeans(const QImage& bitmap, int n)
{
    // The window covers i - before to i + after. For example, n = 4 gives before = 1 and after =
    // 2, and a 4-wide window from i - 1 to i + 2.
    const int before = (n - 1) / 2, after = n - 1 - before;
    QImage across = bitmap.copy(), result = bitmap.copy();
    // Two one-dimensional passes, rows first and then columns, give the n x n box mean with a
    // running sum of cost O(1) per pixel.
    auto pass = [n, before, after](const gfx::ConstBitmapView in, const gfx::BitmapView out,
                                   bool horizontal) {
        const int lines = horizontal ? in.height() : in.width();
        const int length = horizontal ? in.width() : in.height();
        auto at = [&](int line, int i) { return horizontal ? in.at(i, line) : in.at(line, i); };
        for (int line = 0; line < lines; ++line) {
            std::uint32_t sums[4] = {0, 0, 0, 0};
            auto add = [&](int i, int sign) {
                if (i < 0 || i >= length)
                    return;
                const std::uint32_t p = at(line, i);
                for (int c = 0; c < 4; ++c)
                    sums[c] += std::uint32_t(sign) * ((p >> (8 * c)) & 0xFF);
            };
            // Prime the window with everything except its newest element, which the loop adds
            // before each output.
            for (int i = -before; i < after; ++i)
                add(i, 1);
            for (int i = 0; i < length; ++i) {
                add(i + after, 1);
                std::uint32_t pixel = 0;
                for (int c = 0; c < 4; ++c)
                    pixel |= ((sums[c] + std::uint32_t(n) / 2) / std::uint32_t(n)) << (8 * c);
                (horizontal ? out.at(i, line) : out.at(line, i)) = pixel;
                add(i - before, -1);
            }
        }
    };
    pass(gfx::ConstBitmapView(std::as_const(bitmap)), gfx::BitmapView(across), true);
    pass(gfx::ConstBitmapView(std::as_const(across)), gfx::BitmapView(result), false);
    return result;
}

// The kernel with its taps `n` pixels apart: the centre reads the pixel, the outer taps the
// mean of an n-wide cell (at 1, the pixel there).
void convolveTaps(QImage& bitmap, const Kernel& kernel, int n)
{
    const QImage copy = bitmap.copy();
    // With n = 1 the outer taps read the pixels themselves, so cellMeans is skipped.
    const QImage means = n > 1 ? cellMeans(copy, n) : copy;
    const gfx::ConstBitmapView in(copy), cells(means);
    const gfx::BitmapView out(bitmap);
    const int w = out.width(), h = out.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sums[3] = {0, 0, 0};
            for (int ky = -1; ky <= 1; ++ky)
                for (int kx = -1; kx <= 1; ++kx) {
                    const int nx = x + kx * n, ny = y + ky * n;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue; // outside counts as 0
                    const std::uint32_t p = kx == 0 && ky == 0 ? in.at(nx, ny) : cells.at(nx, ny);
                    const int k = kernel.k[(ky + 1) * 3 + (kx + 1)];
                    sums[0] += k * int(p & 0xFF);
                    sums[1] += k * int((p >> 8) & 0xFF);
                    sums[2] += k * int((p >> 16) & 0xFF);
                }
            // Alpha is copied through; only the three colour channels are filtered.
            std::uint32_t pixel = in.at(x, y) & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                // Integer division truncates toward zero before the offset is added.
                const int v = std::clamp(sums[c] / kernel.divisor + kernel.offset, 0, 255);
                pixel |= std::uint32_t(v) << (8 * c);
            }
            out.at(x, y) = pixel;
        }
}

// The kernel's result moved back towards its base by `weight` (0 = the base, 1 = the result).
void convolveWeakened(QImage& bitmap, const Kernel& kernel, double weight)
{
    // The weights are summed again here instead of being taken from the caller.
    int sum = 0;
    for (int k : kernel.k)
        sum += k;
    // A relief's result departs from a flat grey, the others' from the pixel itself.
    const bool relief = sum == 0;
    QImage result = bitmap.copy();
    convolveTaps(result, kernel, 1);
    const gfx::ConstBitmapView filtered(std::as_const(result));
    const gfx::BitmapView out(bitmap);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const std::uint32_t before = out.at(x, y), after = filtered.at(x, y);
            std::uint32_t pixel = before & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                // For example, a base of 100, a filtered value of 180 and a weight of 0.25 give
                // 120.
                const double base = relief ? kernel.offset : double((before >> (8 * c)) & 0xFF);
                const double value = base + weight * (double((after >> (8 * c)) & 0xFF) - base);
                pixel |= std::uint32_t(std::clamp(int(std::lround(value)), 0, 255)) << (8 * c);
            }
            out.at(x, y) = pixel;
        }
}

} // namespace

void convolve(QImage& bitmap, int type, double scale)
{
    // Type is expected to be 1 to 5; it indexes the kernel table directly.
    const Kernel& kernel = kKernels[type - 1];
    // For example, scale 2.4 gives taps 2 pixels apart, and scale 1.4 gives 1.
    const int n = int(std::lround(scale));
    if (scale >= 1.0) {
        convolveTaps(bitmap, kernel, std::max(n, 1));
    } else {
        // A first difference (the reliefs) shrinks with the reduction, a second one (sharpen,
        // smooth) with its square.
        int sum = 0;
        for (int k : kernel.k)
            sum += k;
        // For example, at scale 0.5 a relief keeps half of its effect and sharpen or smooth keeps
        // a quarter.
        convolveWeakened(bitmap, kernel, sum == 0 ? scale : scale * scale);
    }
}

void radialWarp(QImage& bitmap, float strength)
{
    // The centre is taken at half the size, so in an even-sized image it falls between pixels.
    const float cx = float(bitmap.width()) / 2, cy = float(bitmap.height()) / 2;
    displace(bitmap, [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r == 0.0f)
            return QPointF(cx, cy); // the formula divides by zero at the centre
        // The source lies at distance strength x sqrt(r) from the centre. For example, strength 2
        // and r = 16 read from distance 8, which pulls outer pixels inward.
        return QPointF(cx + dx * strength / std::sqrt(r), cy + dy * strength / std::sqrt(r));
    });
}

void swirl(QImage& bitmap, float scale)
{
    const float cx = float(bitmap.width()) / 2, cy = float(bitmap.height()) / 2;
    displace(bitmap, [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float theta = std::atan2(dy, dx);
        // The rotation grows with the radius and shrinks as scale grows. For example, r = 100 at
        // scale 1 turns the point by 10 radians.
        const float turn = 0.1f * r / scale;
        return QPointF(cx + r * std::cos(turn + theta), cy + r * std::sin(turn + theta));
    });
}

void sphere(QImage& bitmap)
{
    const float cx = float(bitmap.width()) / 2, cy = float(bitmap.height()) / 2;
    const float big = std::max(cx, cy);
    displace(bitmap, [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The source lies at distance r^2 / big. For example, r = big / 2 reads from big / 4,
        // which magnifies the middle, while r = big reads from itself.
        return QPointF(cx + dx * r / big, cy + dy * r / big);
    });
}

void wave(QImage& bitmap, float amplitude, float scale)
{
    // The amplitude and the wavelength scale together, so the wave keeps its shape at any render
    // scale.
    const float a = amplitude * scale;
    displace(bitmap, [=](float x, float y) {
        return QPointF(x + a * std::sin(0.049085937f * (y / scale)),
                       y + a * std::cos(0.049085937f * (x / scale)));
    });
}

void jitter(QImage& bitmap, std::int32_t spread)
{
    // The state starts at zero on every call, so the same bitmap size always gets the same jitter.
    std::uint32_t state = 0;
    auto next = [&state]() {
        state = state * 214013u + 2531011u;
        // Each call yields 0..32767.
        return qint64((state >> 16) & 32767u);
    };
    const qint64 a = spread;
    // The offsets are centred on 0. For example, spread 10 gives -5 when next returns 0 and 5 when
    // it returns 32767.
    const qint64 half = (a * 32767) / 2;
    shiftPixels(bitmap, [&](int, int) {
        // dx is drawn before dy for each pixel, so the order of these two calls also fixes the
        // pattern.
        const qint64 dx = (a * next() - half) / 32767;
        const qint64 dy = (a * next() - half) / 32767;
        return std::pair{dx, dy};
    });
}

void mosaic(QImage& bitmap, std::int32_t cellSize, bool grid)
{
    if (cellSize <= 0)
        return; // no cells to repeat
    const qint64 a = cellSize;
    shiftPixels(bitmap, [&](int x, int y) {
        // Every pixel of a cell reads the first column and row of the next cell. For example, with
        // a = 4, x = 4..7 all read column 8, and the last cell is clamped to the edge.
        qint64 dx = a - x % a, dy = a - y % a;
        // In grid mode each cell's first column and row read column or row 0 instead, which draws
        // lines between the cells.
        if (grid && dx == a)
            dx = -x;
        if (grid && dy == a)
            dy = -y;
        return std::pair{dx, dy};
    });
}

void invert(QImage& bitmap)
{
    // The XOR flips the three colour bytes and leaves alpha as it was.
    for (std::uint32_t& p : gfx::BitmapView(bitmap).pixels())
        p ^= 0x00FFFFFFu;
}

void mirror(QImage& bitmap, bool upsideDown, bool leftRight)
{
    gfx::flip(bitmap, leftRight, upsideDown);
}

void greyscale(QImage& bitmap)
{
    for (std::uint32_t& p : gfx::BitmapView(bitmap).pixels()) {
        const float r = float((p >> 16) & 0xFF), g = float((p >> 8) & 0xFF), b = float(p & 0xFF);
        // The weights sum to 1 and the + 0.5 rounds, so the grey value stays within 0..255.
        const std::uint32_t grey = std::uint32_t(0.299f * r + 0.587f * g + 0.114f * b + 0.5f);
        p = (p & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    }
}

namespace {

using RunFunction = void (*)(QImage& bitmap, const FilterItem& record, double scale);

// A distance of the filter's record at the render's scale, in whole pixels.
std::int32_t scaledPixels(std::int32_t pixels, double scale)
{
    // At scale 1 the value passes through exactly. Otherwise the product is clamped before
    // rounding so it fits in 32 bits; for example, 7 at scale 1.5 gives 11.
    return scale == 1.0 ? pixels : std::int32_t(std::lround(std::clamp(pixels * scale, -1e9, 1e9)));
}

// The run function of each row of kFilterTypes, in the same order.
constexpr std::array<RunFunction, kFilterTypes.size()> kRuns{{
    [](QImage& b, const FilterItem& r, double s) { convolve(b, r.type(), s); },
    [](QImage& b, const FilterItem& r, double s) { convolve(b, r.type(), s); },
    [](QImage& b, const FilterItem& r, double s) { convolve(b, r.type(), s); },
    [](QImage& b, const FilterItem& r, double s) { convolve(b, r.type(), s); },
    [](QImage& b, const FilterItem& r, double s) { convolve(b, r.type(), s); },
    // The displacement grows with the square root of the distance from the centre.
    [](QImage& b, const FilterItem& r, double s) {
        radialWarp(b, parameter<float>(r, 0) * float(std::sqrt(s)));
    },
    [](QImage& b, const FilterItem& r, double s) {
        jitter(b, scaledPixels(parameter<std::int32_t>(r, 0), s));
    },
    [](QImage& b, const FilterItem& r, double s) {
        const std::int32_t cell = parameter<std::int32_t>(r, 0);
        // A positive cell never scales below 1, so a small render scale still yields a mosaic; a
        // cell of 0 or less passes through, and mosaic then does nothing.
        mosaic(b, cell > 0 ? std::max(1, scaledPixels(cell, s)) : cell,
               parameter<std::uint8_t>(r, 4) != 0);
    },
    [](QImage& b, const FilterItem&, double s) { swirl(b, float(s)); },
    [](QImage& b, const FilterItem&, double) { sphere(b); },
    [](QImage& b, const FilterItem& r, double s) { wave(b, parameter<float>(r, 0), float(s)); },
    [](QImage& b, const FilterItem& r, double s) {
        // The radius follows the render scale; the flag at byte 4 is passed through unchanged.
        blur(b, parameter<float>(r, 0) * float(s), parameter<std::uint8_t>(r, 4) != 0);
    },
    [](QImage& b, const FilterItem& r, double s) {
        // Only the radius scales; the amount at byte 4 is used as stored.
        unsharpMask(b, parameter<float>(r, 0) * float(s), parameter<float>(r, 4));
    },
    [](QImage& b, const FilterItem&, double) { invert(b); },
    [](QImage& b, const FilterItem& r, double) {
        mirror(b, parameter<std::uint8_t>(r, 0) != 0, parameter<std::uint8_t>(r, 1) != 0);
    },
    [](QImage& b, const FilterItem&, double) { greyscale(b); },
}};

} // namespace

Outcome runFilter(QImage& bitmap, const FilterItem& record, double scale)
{
    if (bitmap.isNull())
        return fail(QStringLiteral("the filter has no bitmap to work on"));
    // Plug-in filter records succeed here with no change to the bitmap.
    if (record.type() == kPluginFilterType)
        return Outcome::success();
    const FilterTypeInfo* info = filterTypeInfo(record.type());
    if (!info)
        return fail(QStringLiteral("unknown filter type %1").arg(record.type()));
    // The row's offset in kFilterTypes selects the matching run function.
    kRuns[std::size_t(info - kFilterTypes.data())](bitmap, record, scale);
    return Outcome::success();
}
