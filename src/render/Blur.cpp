#include "Blur.h"

#include "gfx/Bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Four lanes in one register: four channels of a pixel, or one channel of four lines. Every
// lane runs exactly the scalar arithmetic, in the same order, so results do not depend on
// how lines are grouped.
using f4 = float __attribute__((vector_size(16)));
using i4 = std::int32_t __attribute__((vector_size(16)));

struct Coefficients {
    float c, g, e;
};

Coefficients coefficients(float radius)
{
    const float c = std::exp(-1.0f / radius);
    return {c, (1.0f - c) / (1.0f + c), 1.0f / (1.0f - c)};
}

inline f4 splat(float v)
{
    return f4{v, v, v, v};
}

// How a pass writes its result: the blurred value, or the unsharp mask's sharpened one.
enum class Output { Blur, Sharpen };

template <Output mode>
inline f4 result(f4 p, f4 forward, f4 original, const Coefficients& k, float amount)
{
    if constexpr (mode == Output::Blur) {
        return __builtin_convertvector(
            __builtin_convertvector((p + forward) * splat(k.g) + splat(0.5f), i4), f4);
    } else {
        const f4 blurred = (p + forward) * splat(k.g);
        f4 v = original + (original - blurred) * splat(amount) + splat(0.5f);
        for (int i = 0; i < 4; ++i)
            v[i] = std::clamp(std::floor(v[i]), 0.0f, 255.0f);
        return v;
    }
}

// Runs both recursions over n values of 4 lanes. `load(k)` and `store(k, v)` read and write
// the values; `forward` holds n entries.
template <Output mode, typename Load, typename Store>
inline void blurLines(int n, const Coefficients& k, float amount, f4* forward, Load load,
                      Store store)
{
    const f4 c = splat(k.c);
    f4 p = load(0) * splat(k.e);
    for (int i = 0; i < n; ++i) {
        p = p * c + load(i);
        forward[i] = p;
    }
    p = load(n - 1) * splat(k.e);
    for (int i = n - 1; i >= 0; --i) {
        p = p * c;
        const f4 original = load(i);
        store(i, result<mode>(p, forward[i], original, k, amount));
        p = p + original;
    }
}

using u8x4 = std::uint8_t __attribute__((vector_size(4)));

inline f4 unpack(std::uint32_t pixel)
{
    u8x4 bytes;
    std::memcpy(&bytes, &pixel, 4);
    return __builtin_convertvector(bytes, f4);
}

inline std::uint32_t pack(f4 v)
{
    const u8x4 bytes = __builtin_convertvector(__builtin_convertvector(v, i4), u8x4);
    std::uint32_t pixel;
    std::memcpy(&pixel, &bytes, 4);
    return pixel;
}

// Unsharp masking leaves alpha as it was.
template <Output mode>
inline std::uint32_t keepAlphaIfSharpening(std::uint32_t written, std::uint32_t before)
{
    if constexpr (mode == Output::Sharpen)
        return (written & 0x00FFFFFFu) | (before & 0xFF000000u);
    return written;
}

// Rows are blurred kRows at a time: their recursions are independent, so running them side by
// side keeps the floating-point units busy instead of waiting on one chain.
constexpr int kRows = 4;
// Columns are blurred in strips of kStrip pixels walked row by row, which reads memory in
// order and keeps a strip's forward results in cache.
constexpr int kStrip = 32;

template <Output mode> void blurAllChannels(QImage& bitmap, float radius, float amount)
{
    const int w = bitmap.width(), h = bitmap.height();
    const Coefficients k = coefficients(radius);
    const f4 c = splat(k.c), e = splat(k.e);
    std::uint32_t* px = gfx::pixels(bitmap);

    std::vector<f4> forward(std::size_t(w) * kRows);
    for (int y0 = 0; y0 < h; y0 += kRows) {
        const int rows = std::min(kRows, h - y0);
        std::uint32_t* row[kRows];
        for (int r = 0; r < kRows; ++r)
            row[r] = px + qsizetype(y0 + std::min(r, rows - 1)) * w;
        f4 p[kRows];
        for (int r = 0; r < kRows; ++r)
            p[r] = unpack(row[r][0]) * e;
        for (int i = 0; i < w; ++i)
            for (int r = 0; r < kRows; ++r) {
                p[r] = p[r] * c + unpack(row[r][i]);
                forward[std::size_t(i) * kRows + r] = p[r];
            }
        for (int r = 0; r < kRows; ++r)
            p[r] = unpack(row[r][w - 1]) * e;
        for (int i = w - 1; i >= 0; --i) {
            std::uint32_t out[kRows];
            for (int r = 0; r < kRows; ++r) {
                p[r] = p[r] * c;
                const f4 original = unpack(row[r][i]);
                out[r] = keepAlphaIfSharpening<mode>(
                    pack(result<mode>(p[r], forward[std::size_t(i) * kRows + r], original, k,
                                      amount)),
                    row[r][i]);
                p[r] = p[r] + original;
            }
            // Rows repeated to fill the group are computed but not written.
            for (int r = 0; r < rows; ++r)
                row[r][i] = out[r];
        }
    }

    std::vector<f4> strip(std::size_t(h) * kStrip);
    f4 p[kStrip];
    for (int x0 = 0; x0 < w; x0 += kStrip) {
        const int columns = std::min(kStrip, w - x0);
        auto line = [&](int y) { return px + qsizetype(y) * w + x0; };
        for (int j = 0; j < columns; ++j)
            p[j] = unpack(line(0)[j]) * e;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* in = line(y);
            f4* f = strip.data() + std::size_t(y) * kStrip;
            for (int j = 0; j < columns; ++j) {
                p[j] = p[j] * c + unpack(in[j]);
                f[j] = p[j];
            }
        }
        for (int j = 0; j < columns; ++j)
            p[j] = unpack(line(h - 1)[j]) * e;
        for (int y = h - 1; y >= 0; --y) {
            std::uint32_t* io = line(y);
            const f4* f = strip.data() + std::size_t(y) * kStrip;
            for (int j = 0; j < columns; ++j) {
                p[j] = p[j] * c;
                const f4 before = unpack(io[j]);
                io[j] = keepAlphaIfSharpening<mode>(
                    pack(result<mode>(p[j], f[j], before, k, amount)), io[j]);
                p[j] = p[j] + before;
            }
        }
    }
}

} // namespace

std::uint8_t smoothAlpha(std::uint8_t alpha)
{
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int a = 0; a < 256; ++a) {
            const double v = a / 255.0;
            t[std::size_t(a)] = std::uint8_t(std::lround(255.0 * (3 * v * v - 2 * v * v * v)));
        }
        return t;
    }();
    return table[alpha];
}

void applySmoothAlpha(QImage& bitmap)
{
    std::uint32_t* px = gfx::pixels(bitmap);
    const qsizetype n = gfx::pixelCount(bitmap);
    for (qsizetype i = 0; i < n; ++i)
        px[i] =
            (px[i] & 0x00FFFFFFu) | (std::uint32_t(smoothAlpha(std::uint8_t(px[i] >> 24))) << 24);
}

void blur(QImage& bitmap, float radius, bool softEdge)
{
    if (!(radius > 0.0f) || bitmap.isNull())
        return;
    blurAllChannels<Output::Blur>(bitmap, radius, 0.0f);
    if (softEdge)
        applySmoothAlpha(bitmap);
}

void unsharpMask(QImage& bitmap, float radius, float amount)
{
    if (!(radius > 0.0f) || bitmap.isNull())
        return;
    blurAllChannels<Output::Sharpen>(bitmap, radius, amount);
}

void blurAlpha(QImage& bitmap, float radius)
{
    if (!(radius > 0.0f) || bitmap.isNull())
        return;
    const int w = bitmap.width(), h = bitmap.height();
    const Coefficients k = coefficients(radius);
    const f4 c = splat(k.c), e = splat(k.e), g = splat(k.g), half = splat(0.5f);
    std::uint8_t* bytes = bitmap.bits();
    auto alphaAt = [&](int x, int y) -> std::uint8_t& {
        return bytes[(qsizetype(y) * w + x) * 4 + 3];
    };

    // Rows: one lane per row, four lanes per vector, kGroups vectors side by side.
    constexpr int kGroups = 4;
    constexpr int kBlock = 4 * kGroups;
    std::vector<f4> forward(std::size_t(w) * kGroups);
    for (int y0 = 0; y0 < h; y0 += kBlock) {
        const int rows = std::min(kBlock, h - y0);
        auto load = [&](int i, int group) {
            f4 v;
            for (int l = 0; l < 4; ++l)
                v[l] = float(alphaAt(i, y0 + std::min(group * 4 + l, rows - 1)));
            return v;
        };
        f4 p[kGroups];
        for (int gi = 0; gi < kGroups; ++gi)
            p[gi] = load(0, gi) * e;
        for (int i = 0; i < w; ++i)
            for (int gi = 0; gi < kGroups; ++gi) {
                p[gi] = p[gi] * c + load(i, gi);
                forward[std::size_t(i) * kGroups + gi] = p[gi];
            }
        for (int gi = 0; gi < kGroups; ++gi)
            p[gi] = load(w - 1, gi) * e;
        for (int i = w - 1; i >= 0; --i) {
            f4 out[kGroups];
            for (int gi = 0; gi < kGroups; ++gi) {
                p[gi] = p[gi] * c;
                const f4 original = load(i, gi);
                out[gi] = __builtin_convertvector(
                    __builtin_convertvector(
                        (p[gi] + forward[std::size_t(i) * kGroups + gi]) * g + half, i4),
                    f4);
                p[gi] = p[gi] + original;
            }
            for (int r = 0; r < rows; ++r)
                alphaAt(i, y0 + r) = std::uint8_t(out[r / 4][r % 4]);
        }
    }

    // Columns: strips of 4 x kStrip columns walked row by row.
    constexpr int kColumns = 4 * kStrip;
    std::vector<f4> strip(std::size_t(h) * kStrip);
    f4 p[kStrip];
    for (int x0 = 0; x0 < w; x0 += kColumns) {
        const int columns = std::min(kColumns, w - x0);
        const int groups = (columns + 3) / 4;
        auto load = [&](int y, int group) {
            f4 v = splat(0.0f);
            for (int l = 0; l < 4 && group * 4 + l < columns; ++l)
                v[l] = float(alphaAt(x0 + group * 4 + l, y));
            return v;
        };
        for (int gi = 0; gi < groups; ++gi)
            p[gi] = load(0, gi) * e;
        for (int y = 0; y < h; ++y)
            for (int gi = 0; gi < groups; ++gi) {
                p[gi] = p[gi] * c + load(y, gi);
                strip[std::size_t(y) * kStrip + gi] = p[gi];
            }
        for (int gi = 0; gi < groups; ++gi)
            p[gi] = load(h - 1, gi) * e;
        for (int y = h - 1; y >= 0; --y)
            for (int gi = 0; gi < groups; ++gi) {
                p[gi] = p[gi] * c;
                const f4 original = load(y, gi);
                const f4 out = __builtin_convertvector(
                    __builtin_convertvector(
                        (p[gi] + strip[std::size_t(y) * kStrip + gi]) * g + half, i4),
                    f4);
                for (int l = 0; l < 4 && gi * 4 + l < columns; ++l)
                    alphaAt(x0 + gi * 4 + l, y) = std::uint8_t(out[l]);
                p[gi] = p[gi] + original;
            }
    }
    applySmoothAlpha(bitmap);
}
