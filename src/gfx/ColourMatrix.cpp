#include "ColourMatrix.h"

#include "Bitmap.h"
#include "Compose.h"

#include <algorithm>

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

inline std::uint32_t toByte(float value)
{
    return std::uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

void drawThroughMatrix(QImage& destination, QPoint at, const QImage& source, const ColourMatrix& m)
{
    const QRect area = QRect(at, source.size()).intersected(destination.rect());
    if (area.isEmpty())
        return;
    constexpr float k = 1.0f / 255.0f;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint32_t* in =
            pixels(source) + qsizetype(y - at.y()) * source.width() + (area.left() - at.x());
        std::uint32_t* out = pixels(destination) + qsizetype(y) * destination.width() + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const std::uint32_t p = in[x];
            const float r = float((p >> 16) & 0xFF) * k, g = float((p >> 8) & 0xFF) * k,
                        b = float(p & 0xFF) * k, a = float(p >> 24) * k;
            const float nr = r * m[0] + g * m[5] + b * m[10] + a * m[15] + m[20];
            const float ng = r * m[1] + g * m[6] + b * m[11] + a * m[16] + m[21];
            const float nb = r * m[2] + g * m[7] + b * m[12] + a * m[17] + m[22];
            const float na = r * m[3] + g * m[8] + b * m[13] + a * m[18] + m[23];
            const std::uint32_t mapped =
                (toByte(na) << 24) | (toByte(nr) << 16) | (toByte(ng) << 8) | toByte(nb);
            out[x] = sourceOver(out[x], mapped);
        }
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
