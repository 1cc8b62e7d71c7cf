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
        return __builtin_convertvector(__builtin_convertvector((p + forward) * splat(k.g) + splat(0.5f), i4), f4);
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

inline f4 unpack(std::uint32_t pixel)
{
    return f4{float(pixel & 0xFF), float((pixel >> 8) & 0xFF), float((pixel >> 16) & 0xFF),
              float(pixel >> 24)};
}

inline std::uint32_t pack(f4 v)
{
    return std::uint32_t(v[0]) | (std::uint32_t(v[1]) << 8) | (std::uint32_t(v[2]) << 16) |
           (std::uint32_t(v[3]) << 24);
}

// Unsharp masking leaves alpha as it was.
template <Output mode>
inline std::uint32_t keepAlphaIfSharpening(std::uint32_t written, std::uint32_t before)
{
    if constexpr (mode == Output::Sharpen)
        return (written & 0x00FFFFFFu) | (before & 0xFF000000u);
    return written;
}

// Every channel of every pixel: rows one pixel (four channels) at a time, then columns in
// strips, each column's four channels as one lane group.
template <Output mode>
void blurAllChannels(QImage& bitmap, float radius, float amount)
{
    const int w = bitmap.width(), h = bitmap.height();
    const Coefficients k = coefficients(radius);
    std::uint32_t* px = gfx::pixels(bitmap);
    std::vector<f4> forward(std::size_t(std::max(w, h)));
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = px + qsizetype(y) * w;
        blurLines<mode>(
            w, k, amount, forward.data(), [&](int i) { return unpack(row[i]); },
            [&](int i, f4 v) { row[i] = keepAlphaIfSharpening<mode>(pack(v), row[i]); });
    }
    // Columns in strips of kStrip pixels, so the forward results of a strip stay in cache.
    constexpr int kStrip = 32;
    std::vector<f4> strip(std::size_t(h) * kStrip);
    std::vector<f4> p(kStrip), original(kStrip);
    const f4 c = splat(k.c);
    for (int x0 = 0; x0 < w; x0 += kStrip) {
        const int columns = std::min(kStrip, w - x0);
        auto at = [&](int y, int j) -> std::uint32_t& { return px[qsizetype(y) * w + x0 + j]; };
        for (int j = 0; j < columns; ++j)
            p[j] = unpack(at(0, j)) * splat(k.e);
        for (int y = 0; y < h; ++y)
            for (int j = 0; j < columns; ++j) {
                p[j] = p[j] * c + unpack(at(y, j));
                strip[std::size_t(y) * kStrip + j] = p[j];
            }
        for (int j = 0; j < columns; ++j)
            p[j] = unpack(at(h - 1, j)) * splat(k.e);
        for (int y = h - 1; y >= 0; --y)
            for (int j = 0; j < columns; ++j) {
                p[j] = p[j] * c;
                std::uint32_t& pixel = at(y, j);
                const f4 before = unpack(pixel);
                pixel = keepAlphaIfSharpening<mode>(
                    pack(result<mode>(p[j], strip[std::size_t(y) * kStrip + j], before, k, amount)),
                    pixel);
                p[j] = p[j] + before;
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
        px[i] = (px[i] & 0x00FFFFFFu) | (std::uint32_t(smoothAlpha(std::uint8_t(px[i] >> 24))) << 24);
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
    std::uint32_t* px = gfx::pixels(bitmap);
    std::vector<f4> forward(std::size_t(std::max(w, h)));
    auto alpha = [](std::uint32_t pixel) { return float(pixel >> 24); };
    auto setAlpha = [](std::uint32_t& pixel, float v) {
        pixel = (pixel & 0x00FFFFFFu) | (std::uint32_t(v) << 24);
    };
    // Rows four at a time (one lane per row); a last group repeats its final row.
    for (int y = 0; y < h; y += 4) {
        std::uint32_t* rows[4];
        for (int l = 0; l < 4; ++l)
            rows[l] = px + qsizetype(std::min(y + l, h - 1)) * w;
        const int lanes = std::min(4, h - y);
        blurLines<Output::Blur>(
            w, k, 0.0f, forward.data(),
            [&](int i) {
                return f4{alpha(rows[0][i]), alpha(rows[1][i]), alpha(rows[2][i]), alpha(rows[3][i])};
            },
            [&](int i, f4 v) {
                for (int l = 0; l < lanes; ++l)
                    setAlpha(rows[l][i], v[l]);
            });
    }
    // Columns four at a time (one lane per column).
    for (int x = 0; x < w; x += 4) {
        const int lanes = std::min(4, w - x);
        auto load = [&](int y) {
            const std::uint32_t* row = px + qsizetype(y) * w + x;
            f4 v = splat(0.0f);
            for (int l = 0; l < lanes; ++l)
                v[l] = alpha(row[l]);
            return v;
        };
        blurLines<Output::Blur>(h, k, 0.0f, forward.data(), load, [&](int y, f4 v) {
            std::uint32_t* row = px + qsizetype(y) * w + x;
            for (int l = 0; l < lanes; ++l)
                setAlpha(row[l], v[l]);
        });
    }
    applySmoothAlpha(bitmap);
}
