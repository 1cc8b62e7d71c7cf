#include "Blur.h"

#include "gfx/Bitmap.h"
#include "gfx/BitmapView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    const gfx::BitmapView view(bitmap);

    std::vector<f4> forward(std::size_t(w) * kRows);
    for (int y0 = 0; y0 < h; y0 += kRows) {
        const int rows = std::min(kRows, h - y0);
        std::uint32_t* row[kRows];
        for (int r = 0; r < kRows; ++r)
            row[r] = view.row(y0 + std::min(r, rows - 1));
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
        auto line = [&](int y) { return view.row(y) + x0; };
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

namespace {

// Blurs every column of a w x h byte plane, kPlaneStrip columns at a time walked row by row:
// memory is read in order and each strip's forward results stay in cache. The arithmetic per
// column is exactly the scalar recursion; the compiler spreads the columns over vector lanes.
constexpr int kPlaneStrip = 128;

// Built twice, for processors with and without AVX2, and chosen at run time: the wider vectors
// change how many columns run at once, never the arithmetic of one column.
// `plane` addresses the first of `w` columns of rows `stride` bytes apart; `forward` holds
// h x kPlaneStrip floats.
__attribute__((target_clones("avx2", "default"))) void
blurPlaneBand(std::uint8_t* plane, int w, int stride, int h, const Coefficients& k, float* forward)
{
    float p[kPlaneStrip];
    for (int x0 = 0; x0 < w; x0 += kPlaneStrip) {
        const int n = std::min(kPlaneStrip, w - x0);
        auto row = [&](int y) { return plane + qsizetype(y) * stride + x0; };
        const std::uint8_t* first = row(0);
        for (int j = 0; j < n; ++j)
            p[j] = float(first[j]) * k.e;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* in = row(y);
            float* f = forward + std::size_t(y) * kPlaneStrip;
            for (int j = 0; j < n; ++j) {
                p[j] = p[j] * k.c + float(in[j]);
                f[j] = p[j];
            }
        }
        const std::uint8_t* last = row(h - 1);
        for (int j = 0; j < n; ++j)
            p[j] = float(last[j]) * k.e;
        for (int y = h - 1; y >= 0; --y) {
            std::uint8_t* io = row(y);
            const float* f = forward + std::size_t(y) * kPlaneStrip;
            for (int j = 0; j < n; ++j) {
                p[j] = p[j] * k.c;
                const float original = float(io[j]);
                io[j] = std::uint8_t(int((p[j] + f[j]) * k.g + 0.5f));
                p[j] = p[j] + original;
            }
        }
    }
}

// out (h x w) = in (w x h) transposed, in cache-sized tiles.
// Planes from this size on are blurred by several threads: a drag of the blur or shadow
// slider redraws a large object many times a second. Each thread takes a band of whole strips;
// the strips never touch each other, so the result is the same however many threads run.
constexpr qint64 kParallelPlaneBytes = qint64(1) << 20;
constexpr int kMaxBlurThreads = 8;

void blurPlaneColumns(std::uint8_t* plane, int w, int h, const Coefficients& k)
{
    const int strips = (w + kPlaneStrip - 1) / kPlaneStrip;
    const int threads = qint64(w) * h < kParallelPlaneBytes
                            ? 1
                            : std::clamp(int(std::thread::hardware_concurrency()), 1,
                                         std::min(strips, kMaxBlurThreads));
    // Every band's memory is had before any thread starts, so running out of it fails here
    // as the single-threaded blur would.
    const std::size_t scratch = std::size_t(h) * kPlaneStrip;
    std::vector<float> forward(scratch * std::size_t(threads));
    std::vector<std::thread> helpers;
    int done = 0;
    for (int t = 0; t < threads; ++t) {
        const int first = done;
        done = int(qint64(strips) * (t + 1) / threads);
        const int x0 = first * kPlaneStrip, x1 = std::min(w, done * kPlaneStrip);
        float* own = forward.data() + scratch * std::size_t(t);
        const auto band = [=, &k] { blurPlaneBand(plane + x0, x1 - x0, w, h, k, own); };
        if (t == threads - 1) {
            band();
            break;
        }
        try {
            helpers.emplace_back(band);
        } catch (const std::system_error&) {
            band(); // no thread to be had: this one does the band itself
        }
    }
    for (std::thread& helper : helpers)
        helper.join();
}

template <typename T> void transpose(const T* in, T* out, int w, int h)
{
    constexpr int kTile = 64;
    for (int y0 = 0; y0 < h; y0 += kTile)
        for (int x0 = 0; x0 < w; x0 += kTile)
            for (int y = y0; y < std::min(y0 + kTile, h); ++y)
                for (int x = x0; x < std::min(x0 + kTile, w); ++x)
                    out[qsizetype(x) * h + y] = in[qsizetype(y) * w + x];
}

#ifdef __SSE2__
// Sixteen rows of sixteen bytes, transposed in registers: four rounds of interleaving row k
// with row k + 8 move every byte to its place.
inline void transposeRegisters(__m128i (&r)[16])
{
    for (int round = 0; round < 4; ++round) {
        __m128i t[16];
        for (int k = 0; k < 8; ++k) {
            t[2 * k] = _mm_unpacklo_epi8(r[k], r[k + 8]);
            t[2 * k + 1] = _mm_unpackhi_epi8(r[k], r[k + 8]);
        }
        for (int k = 0; k < 16; ++k)
            r[k] = t[k];
    }
}

inline void storeTransposed(__m128i (&r)[16], std::uint8_t* out, int x0, int y0, int h)
{
    transposeRegisters(r);
    for (int i = 0; i < 16; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + qsizetype(x0 + i) * h + y0), r[i]);
}
#endif

// The blocks of 16 x 16 that fit are moved by `block`, the rest byte by byte with `at`.
template <typename Block, typename At>
void transposeInBlocks(std::uint8_t* out, int w, int h, Block block, At at)
{
    int fullW = 0, fullH = 0;
#ifdef __SSE2__
    fullW = w - w % 16;
    fullH = h - h % 16;
    for (int y0 = 0; y0 < fullH; y0 += 16)
        for (int x0 = 0; x0 < fullW; x0 += 16)
            block(x0, y0);
#endif
    for (int y = 0; y < h; ++y)
        for (int x = y < fullH ? fullW : 0; x < w; ++x)
            out[qsizetype(x) * h + y] = at(x, y);
}

// out (h x w) = the byte plane in (w x h) transposed.
void transposeBytes(const std::uint8_t* in, std::uint8_t* out, int w, int h)
{
    transposeInBlocks(
        out, w, h,
        [&](int x0, int y0) {
#ifdef __SSE2__
            __m128i r[16];
            for (int i = 0; i < 16; ++i)
                r[i] = _mm_loadu_si128(
                    reinterpret_cast<const __m128i*>(in + qsizetype(y0 + i) * w + x0));
            storeTransposed(r, out, x0, y0, h);
#endif
        },
        [&](int x, int y) { return in[qsizetype(y) * w + x]; });
}

// out (h x w) = the alpha bytes of the pixels in (w x h), transposed: extracted and turned in
// one pass.
void transposeAlpha(const std::uint32_t* in, std::uint8_t* out, int w, int h)
{
    transposeInBlocks(
        out, w, h,
        [&](int x0, int y0) {
#ifdef __SSE2__
            __m128i r[16];
            for (int i = 0; i < 16; ++i) {
                const auto* row = reinterpret_cast<const __m128i*>(in + qsizetype(y0 + i) * w + x0);
                __m128i q[4];
                for (int j = 0; j < 4; ++j)
                    q[j] = _mm_srli_epi32(_mm_loadu_si128(row + j), 24);
                r[i] = _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
            }
            storeTransposed(r, out, x0, y0, h);
#endif
        },
        [&](int x, int y) { return std::uint8_t(in[qsizetype(y) * w + x] >> 24); });
}

const std::array<std::uint8_t, 256>& smoothTable()
{
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int a = 0; a < 256; ++a) {
            const double v = a / 255.0;
            t[std::size_t(a)] = std::uint8_t(std::lround(255.0 * (3 * v * v - 2 * v * v * v)));
        }
        return t;
    }();
    return table;
}

} // namespace

std::uint8_t smoothAlpha(std::uint8_t alpha)
{
    return smoothTable()[alpha];
}

void applySmoothAlpha(QImage& bitmap)
{
    const auto& smooth = smoothTable();
    for (std::uint32_t& p : gfx::BitmapView(bitmap).pixels())
        p = (p & 0x00FFFFFFu) | (std::uint32_t(smooth[p >> 24]) << 24);
}

void blur(QImage& bitmap, float radius, bool softEdge)
{
    if (!(radius > 0.0f) || bitmap.isNull())
        return;
    const int w = bitmap.width(), h = bitmap.height();
    const Coefficients k = coefficients(radius);
    // Each channel of each pixel is one column of the bitmap seen as a byte plane 4 x w wide,
    // so the column pass blurs all four channels at once; the rows are blurred as columns of
    // the transposed bitmap.
    std::vector<std::uint32_t> transposed(static_cast<std::size_t>(gfx::pixelCount(bitmap)));
    transpose(gfx::pixels(bitmap), transposed.data(), w, h);
    blurPlaneColumns(reinterpret_cast<std::uint8_t*>(transposed.data()), 4 * h, w, k);
    transpose(transposed.data(), gfx::pixels(bitmap), h, w);
    blurPlaneColumns(bitmap.bits(), 4 * w, h, k);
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
    const std::size_t n = std::size_t(gfx::pixelCount(bitmap));
    // Rows are blurred as the columns of the transposed alpha plane, then transposed back for
    // the column pass: both passes then read memory in order. The planes are written whole
    // before they are read, so they start uninitialised.
    const std::unique_ptr<std::uint8_t[]> alpha(new std::uint8_t[n]),
        transposed(new std::uint8_t[n]);
    transposeAlpha(px, transposed.get(), w, h);
    blurPlaneColumns(transposed.get(), h, w, k);
    transposeBytes(transposed.get(), alpha.get(), h, w);
    blurPlaneColumns(alpha.get(), w, h, k);
    const auto& smooth = smoothTable();
    for (std::size_t i = 0; i < n; ++i)
        px[i] = (px[i] & 0x00FFFFFFu) | (std::uint32_t(smooth[alpha[i]]) << 24);
}
