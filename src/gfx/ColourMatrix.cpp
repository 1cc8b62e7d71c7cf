#include "ColourMatrix.h"

#include "Bitmap.h"
#include "Compose.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gfx {

ColourMatrix multiply(const ColourMatrix& a, const ColourMatrix& b)
{
    ColourMatrix result{};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 5; ++k)
                sum += a[row * 5 + k] * b[k * 5 + column];
            result[row * 5 + column] = sum;
        }
    return result;
}

namespace {

// clamp(value, 0, 1) x 255 + 0.5, truncated; written so that it vectorises (the value is at
// most 255.5, so the signed conversion truncates as the unsigned one would).
inline std::uint32_t toByte(float value)
{
    const float clamped = std::min(std::max(value, 0.0f), 1.0f); // std::clamp, branch-free
    return std::uint32_t(std::int32_t(clamped * 255.0f + 0.5f));
}

// One row through the matrix: every pixel's arithmetic exactly as written, in single precision
// and the same order, laid out so that several pixels run per instruction. Built for processors
// with and without AVX2, chosen at run time; the lanes' arithmetic is the same either way.
__attribute__((target_clones("avx2", "default"))) void
mapRow(const std::uint32_t* in, std::uint32_t* mapped, int n, const ColourMatrix& matrix)
{
    constexpr float k = 1.0f / 255.0f;
    const ColourMatrix m = matrix;
    for (int x = 0; x < n; ++x) {
        const std::uint32_t p = in[x];
        const float r = float(std::int32_t((p >> 16) & 0xFF)) * k,
                    g = float(std::int32_t((p >> 8) & 0xFF)) * k,
                    b = float(std::int32_t(p & 0xFF)) * k, a = float(std::int32_t(p >> 24)) * k;
        const float nr = r * m[0] + g * m[5] + b * m[10] + a * m[15] + m[20];
        const float ng = r * m[1] + g * m[6] + b * m[11] + a * m[16] + m[21];
        const float nb = r * m[2] + g * m[7] + b * m[12] + a * m[17] + m[22];
        const float na = r * m[3] + g * m[8] + b * m[13] + a * m[18] + m[23];
        mapped[x] = (toByte(na) << 24) | (toByte(nr) << 16) | (toByte(ng) << 8) | toByte(nb);
    }
}

} // namespace

void drawThroughMatrix(QImage& destination, QPoint at, const QImage& source, const ColourMatrix& m)
{
    const QRect area = QRect(at, source.size()).intersected(destination.rect());
    if (area.isEmpty())
        return;
    std::vector<std::uint32_t> mapped(std::size_t(area.width()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint32_t* in =
            pixels(source) + qsizetype(y - at.y()) * source.width() + (area.left() - at.x());
        std::uint32_t* out = pixels(destination) + qsizetype(y) * destination.width() + area.left();
        mapRow(in, mapped.data(), area.width(), m);
        for (int x = 0; x < area.width(); ++x)
            out[x] = sourceOver(out[x], mapped[std::size_t(x)]);
    }
}

std::array<std::uint8_t, 256> scaledAlphaTable(float scale)
{
    ColourMatrix m = identityMatrix();
    m[18] = scale;
    constexpr float k = 1.0f / 255.0f;
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        // The alpha column of the draw's arithmetic, term for term; the colour terms are zero
        // whatever the colour.
        const float r = 0.0f, g = 0.0f, b = 0.0f, a = float(v) * k;
        const float na = r * m[3] + g * m[8] + b * m[13] + a * m[18] + m[23];
        table[std::size_t(v)] = std::uint8_t(toByte(na));
    }
    return table;
}

} // namespace gfx
