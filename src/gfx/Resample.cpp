#include "Resample.h"

#include "Bitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx {

namespace {

// One destination index: the first source index and the weights of consecutive sources.
struct Taps {
    int first = 0;
    int count = 0;
    int offset = 0; // into the weight array
};

struct Filter {
    std::vector<Taps> taps;
    std::vector<float> weights;
};

float triangle(float x)
{
    x = std::fabs(x);
    return x < 1.0f ? 1.0f - x : 0.0f;
}

// Cubic convolution with a = -0.5 (Keys).
float cubic(float x)
{
    x = std::fabs(x);
    if (x < 1.0f)
        return (1.5f * x - 2.5f) * x * x + 1.0f;
    if (x < 2.0f)
        return ((-0.5f * x + 2.5f) * x - 4.0f) * x + 2.0f;
    return 0.0f;
}

Filter makeFilter(int sourceLength, int destinationLength, Interpolation mode)
{
    Filter filter;
    filter.taps.resize(std::size_t(destinationLength));
    const float ratio = float(sourceLength) / float(destinationLength);
    const bool highQuality =
        mode == Interpolation::HighQualityBilinear || mode == Interpolation::HighQualityBicubic;
    const bool bicubic =
        mode == Interpolation::Bicubic || mode == Interpolation::HighQualityBicubic;
    const float stretch = highQuality && ratio > 1.0f ? ratio : 1.0f;
    const float radius = (bicubic ? 2.0f : 1.0f) * stretch;
    for (int d = 0; d < destinationLength; ++d) {
        const float centre = (float(d) + 0.5f) * ratio - 0.5f;
        Taps& taps = filter.taps[std::size_t(d)];
        taps.offset = int(filter.weights.size());
        if (mode == Interpolation::NearestNeighbour) {
            taps.first = std::clamp(int(std::floor(centre + 0.5f)), 0, sourceLength - 1);
            taps.count = 1;
            filter.weights.push_back(1.0f);
            continue;
        }
        // Taps beyond the edges are left out and the rest renormalised, so an edge pixel does
        // not gain the weight of the pixels missing beyond it.
        const int low = std::max(int(std::floor(centre - radius)) + 1, 0);
        const int high = std::min(int(std::floor(centre + radius)), sourceLength - 1);
        taps.first = std::min(low, sourceLength - 1);
        taps.count = std::max(high - taps.first + 1, 1);
        filter.weights.resize(filter.weights.size() + std::size_t(taps.count), 0.0f);
        float sum = 0.0f;
        for (int s = taps.first; s < taps.first + taps.count; ++s) {
            const float x = (float(s) - centre) / stretch;
            const float w = bicubic ? cubic(x) : triangle(x);
            filter.weights[std::size_t(taps.offset + s - taps.first)] = w;
            sum += w;
        }
        if (sum == 0.0f) { // every tap fell on a zero of the kernel: take the nearest pixel
            filter.weights[std::size_t(taps.offset)] = 1.0f;
            sum = 1.0f;
        }
        if (sum != 0.0f)
            for (int i = 0; i < taps.count; ++i)
                filter.weights[std::size_t(taps.offset + i)] /= sum;
    }
    return filter;
}

struct Premultiplied {
    float b, g, r, a;
};

} // namespace

qint64 resampleBytes(QSize source, QSize size)
{
    const qint64 w = std::max(size.width(), 1), h = std::max(size.height(), 1);
    // A destination row reads at most twice the filter's radius in source rows: 2 for bicubic,
    // widened by the reduction in the high-quality modes.
    const qint64 window = 4 * std::max<qint64>(1, (source.height() + h - 1) / h) + 2;
    return 4 * w * h + qint64(sizeof(Premultiplied)) * (w * window + std::max(source.width(), 0));
}

QImage resample(const QImage& source, QSize size, Interpolation mode)
{
    QImage destination = createBitmap(size);
    if (destination.isNull() || source.isNull())
        return {};
    const QImage input = source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_ARGB32);
    const int sw = input.width(), sh = input.height();
    const int dw = size.width(), dh = size.height();
    const Filter across = makeFilter(sw, dw, mode);
    const Filter down = makeFilter(sh, dh, mode);

    // Horizontal pass into premultiplied floats, a source row when the vertical pass first
    // reads it. Only as many rows as one destination row reads are kept, in a ring, so a picture
    // scaled to a large size needs no float copy of its whole height.
    int window = 1;
    for (const Taps& t : down.taps)
        window = std::max(window, t.count);
    std::vector<Premultiplied> rows(std::size_t(dw) * std::size_t(window));
    std::vector<int> held(std::size_t(window), -1);
    std::vector<Premultiplied> line(static_cast<std::size_t>(sw));
    auto sourceRow = [&](int y) -> const Premultiplied* {
        Premultiplied* out = rows.data() + std::size_t(y % window) * std::size_t(dw);
        if (held[std::size_t(y % window)] == y)
            return out;
        held[std::size_t(y % window)] = y;
        const std::uint32_t* in = pixels(input) + qsizetype(y) * sw;
        for (int x = 0; x < sw; ++x) {
            const std::uint32_t p = in[x];
            const float a = float(p >> 24);
            const float k = a / 255.0f;
            line[std::size_t(x)] = {float(p & 0xFF) * k, float((p >> 8) & 0xFF) * k,
                                    float((p >> 16) & 0xFF) * k, a};
        }
        for (int x = 0; x < dw; ++x) {
            const Taps& t = across.taps[std::size_t(x)];
            const float* w = across.weights.data() + t.offset;
            Premultiplied sum{0, 0, 0, 0};
            for (int i = 0; i < t.count; ++i) {
                const Premultiplied& s = line[std::size_t(t.first + i)];
                sum.b += s.b * w[i];
                sum.g += s.g * w[i];
                sum.r += s.r * w[i];
                sum.a += s.a * w[i];
            }
            out[x] = sum;
        }
        return out;
    };

    std::vector<Premultiplied> column(static_cast<std::size_t>(dw));
    for (int y = 0; y < dh; ++y) {
        const Taps& t = down.taps[std::size_t(y)];
        const float* w = down.weights.data() + t.offset;
        std::fill(column.begin(), column.end(), Premultiplied{0, 0, 0, 0});
        for (int i = 0; i < t.count; ++i) {
            const Premultiplied* row = sourceRow(t.first + i);
            const float weight = w[i];
            for (int x = 0; x < dw; ++x) {
                column[std::size_t(x)].b += row[x].b * weight;
                column[std::size_t(x)].g += row[x].g * weight;
                column[std::size_t(x)].r += row[x].r * weight;
                column[std::size_t(x)].a += row[x].a * weight;
            }
        }
        std::uint32_t* out = pixels(destination) + qsizetype(y) * dw;
        for (int x = 0; x < dw; ++x) {
            const Premultiplied& s = column[std::size_t(x)];
            const float a = std::clamp(s.a, 0.0f, 255.0f);
            const std::uint32_t alpha = std::uint32_t(a + 0.5f);
            if (alpha == 0) {
                out[x] = 0;
                continue;
            }
            const float unpremultiply = 255.0f / a;
            auto channel = [&](float v) {
                return std::uint32_t(std::clamp(v * unpremultiply, 0.0f, 255.0f) + 0.5f);
            };
            out[x] = (alpha << 24) | (channel(s.r) << 16) | (channel(s.g) << 8) | channel(s.b);
        }
    }
    return destination;
}

} // namespace gfx
