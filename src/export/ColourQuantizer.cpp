/*
 * Reduces a picture to at most 256 indexed colours. quantize converts to ARGB32, treats pixels
 * with alpha below 128 as transparent, and then reserves one entry for them. When the opaque
 * colours fit within the limit they become the palette exactly. Otherwise wuPalette builds a
 * palette by repeatedly splitting the box of highest variance over cumulative colour moments.
 * ditherInto then maps the pixels to that palette with serpentine error diffusion. In both paths
 * the transparent entry is white and comes after every opaque entry.
 */
#include "ColourQuantizer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace exporting {

namespace {

// Wu's colour quantizer (Xiaolin Wu, "Efficient Statistical Computations for Optimal Color
// Quantization", Graphics Gems II, 1991): a histogram on a 32-level grid per channel turned into
// cumulative moments, so the weight, colour sum and squared sum of any box of the cube come
// from eight look-ups; the box with the largest variance is cut where the cut removes the most.
constexpr int kSide = 33; // 32 levels per channel and a zero plane for the cumulative sums

// Flat index into a 33 × 33 × 33 grid, with each coordinate in 0..32.
constexpr int at(int r, int g, int b)
{
    return (r * kSide + g) * kSide + b;
}

struct Moments {
    // Per cell: the pixel count, each channel's sum and the sum of squared channels. After the
    // cumulative pass each entry holds these totals from the origin to the cell.
    std::vector<std::int64_t> weight, red, green, blue;
    std::vector<double> squares;
    Moments()
        : weight(kSide * kSide * kSide), red(weight.size()), green(weight.size()),
          blue(weight.size()), squares(weight.size())
    {
    }
};

struct Box {
    // Lower bounds are exclusive, so the default box spans levels 1..32, the whole histogram, and
    // leaves out the zero plane.
    int r0 = 0, r1 = 32, g0 = 0, g1 = 32, b0 = 0, b1 = 32; // lower bounds exclusive
    // Counts grid cells; a volume of 1 is a single cell that cannot be split.
    int volume() const { return (r1 - r0) * (g1 - g0) * (b1 - b0); }
};

enum class Axis { Red, Green, Blue };

template <typename T> T sum(const Box& c, const std::vector<T>& m)
{
    // Inclusion and exclusion over the box's eight corners give its total from cumulative sums.
    return m[at(c.r1, c.g1, c.b1)] - m[at(c.r1, c.g1, c.b0)] - m[at(c.r1, c.g0, c.b1)] +
           m[at(c.r1, c.g0, c.b0)] - m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] +
           m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
}

// The part of sum() that does not depend on a cut position along `axis`.
template <typename T> T bottom(const Box& c, Axis axis, const std::vector<T>& m)
{
    switch (axis) {
    case Axis::Red:
        return -m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] + m[at(c.r0, c.g0, c.b1)] -
               m[at(c.r0, c.g0, c.b0)];
    case Axis::Green:
        return -m[at(c.r1, c.g0, c.b1)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g0, c.b1)] -
               m[at(c.r0, c.g0, c.b0)];
    case Axis::Blue:
        break;
    }
    return -m[at(c.r1, c.g1, c.b0)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g1, c.b0)] -
           m[at(c.r0, c.g0, c.b0)];
}

// The rest of the sum of the part of the box below the cut at `pos`.
template <typename T> T top(const Box& c, Axis axis, int pos, const std::vector<T>& m)
{
    switch (axis) {
    case Axis::Red:
        return m[at(pos, c.g1, c.b1)] - m[at(pos, c.g1, c.b0)] - m[at(pos, c.g0, c.b1)] +
               m[at(pos, c.g0, c.b0)];
    case Axis::Green:
        return m[at(c.r1, pos, c.b1)] - m[at(c.r1, pos, c.b0)] - m[at(c.r0, pos, c.b1)] +
               m[at(c.r0, pos, c.b0)];
    case Axis::Blue:
        break;
    }
    return m[at(c.r1, c.g1, pos)] - m[at(c.r1, c.g0, pos)] - m[at(c.r0, c.g1, pos)] +
           m[at(c.r0, c.g0, pos)];
}

double variance(const Box& c, const Moments& m)
{
    const double r = double(sum(c, m.red)), g = double(sum(c, m.green)), b = double(sum(c, m.blue));
    // The squared sum of the box minus the squared totals over the weight: its spread about the
    // mean, scaled by the pixel count.
    return sum(c, m.squares) - (r * r + g * g + b * b) / double(sum(c, m.weight));
}

struct Totals {
    std::int64_t r, g, b, w;
};

// The best cut along one axis: the one that maximises the summed squared means of the halves
// (which minimises their summed variance). `cut` is -1 when no cut leaves both halves filled.
double maximize(const Box& c, Axis axis, int first, int last, int& cut, const Totals& whole,
                const Moments& m)
{
    const Totals base{bottom(c, axis, m.red), bottom(c, axis, m.green), bottom(c, axis, m.blue),
                      bottom(c, axis, m.weight)};
    double best = 0.0;
    cut = -1;
    for (int i = first; i < last; ++i) {
        Totals half{base.r + top(c, axis, i, m.red), base.g + top(c, axis, i, m.green),
                    base.b + top(c, axis, i, m.blue), base.w + top(c, axis, i, m.weight)};
        // A cut that leaves either half empty is not scored, so a box holding one colour keeps
        // `cut` at -1.
        if (half.w == 0)
            continue;
        auto score = [](const Totals& t) {
            // Summed squared total over weight for both halves. The squared sum of the box is
            // fixed, so a larger score means less variance left inside the halves.
            const double r = double(t.r), g = double(t.g), b = double(t.b);
            return (r * r + g * g + b * b) / double(t.w);
        };
        double value = score(half);
        half = {whole.r - half.r, whole.g - half.g, whole.b - half.b, whole.w - half.w};
        if (half.w == 0)
            continue;
        value += score(half);
        if (value > best) {
            best = value;
            cut = i;
        }
    }
    return best;
}

bool split(Box& first, Box& second, const Moments& m)
{
    const Totals whole{sum(first, m.red), sum(first, m.green), sum(first, m.blue),
                       sum(first, m.weight)};
    int cutR = -1, cutG = -1, cutB = -1;
    // Each axis tries cuts from the lower bound plus 1 up to the upper bound minus 1; the full box
    // tries 1..31.
    const double maxR = maximize(first, Axis::Red, first.r0 + 1, first.r1, cutR, whole, m);
    const double maxG = maximize(first, Axis::Green, first.g0 + 1, first.g1, cutG, whole, m);
    const double maxB = maximize(first, Axis::Blue, first.b0 + 1, first.b1, cutB, whole, m);
    second = first;
    // Ties go to red, then green. The split fails only when red wins with no cut, which needs all
    // three scores to be 0.
    if (maxR >= maxG && maxR >= maxB) {
        if (cutR < 0)
            return false; // nothing to gain on any axis
        second.r0 = first.r1 = cutR;
    } else if (maxG >= maxR && maxG >= maxB) {
        second.g0 = first.g1 = cutG;
    } else {
        second.b0 = first.b1 = cutB;
    }
    return true;
}

std::vector<std::uint32_t> wuPalette(const QImage& picture, int colours)
{
    Moments m;
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = line[x];
            // Pixels below half alpha add nothing, matching the threshold that makes them
            // transparent.
            if ((c >> 24) < 128)
                continue;
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            // Eight values per level, shifted by one past the zero plane: value 200 falls in level
            // 25 at coordinate 26.
            const int i = at((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
            m.weight[i] += 1;
            m.red[i] += r;
            m.green[i] += g;
            m.blue[i] += b;
            m.squares[i] += double(r * r + g * g + b * b);
        }
    }
    // Cumulative moments: every entry becomes the sum over the box from the origin to it.
    for (int r = 1; r < kSide; ++r) {
        std::array<std::int64_t, kSide> areaW{}, areaR{}, areaG{}, areaB{};
        std::array<double, kSide> area2{};
        for (int g = 1; g < kSide; ++g) {
            std::int64_t lineW = 0, lineR = 0, lineG = 0, lineB = 0;
            double line2 = 0;
            for (int b = 1; b < kSide; ++b) {
                const int i = at(r, g, b), below = at(r - 1, g, b);
                lineW += m.weight[i];
                lineR += m.red[i];
                lineG += m.green[i];
                lineB += m.blue[i];
                line2 += m.squares[i];
                areaW[b] += lineW;
                areaR[b] += lineR;
                areaG[b] += lineG;
                areaB[b] += lineB;
                area2[b] += line2;
                m.weight[i] = m.weight[below] + areaW[b];
                m.red[i] = m.red[below] + areaR[b];
                m.green[i] = m.green[below] + areaG[b];
                m.blue[i] = m.blue[below] + areaB[b];
                m.squares[i] = m.squares[below] + area2[b];
            }
        }
    }

    // boxes[0] starts as the whole cube. Each successful split keeps the lower part in place and
    // puts the upper part in boxes[i].
    std::vector<Box> boxes(static_cast<std::size_t>(colours));
    std::vector<double> spread(boxes.size(), 0.0);
    int count = colours, next = 0;
    for (int i = 1; i < colours; ++i) {
        if (split(boxes[next], boxes[i], m)) {
            spread[next] = boxes[next].volume() > 1 ? variance(boxes[next], m) : 0.0;
            spread[i] = boxes[i].volume() > 1 ? variance(boxes[i], m) : 0.0;
        } else {
            spread[next] = 0.0;
            // A box that cannot be split gets spread 0 so it is not chosen again, and slot i is
            // tried again with another box.
            --i;
        }
        next = 0;
        // The next box to split is the one of largest variance among those made so far.
        for (int k = 1; k <= i; ++k)
            if (spread[k] > spread[next])
                next = k;
        // When no box has any spread left, only i + 1 boxes exist. With 4 colours and a first
        // split that fails, count becomes 1.
        if (spread[next] <= 0.0) {
            count = i + 1;
            break;
        }
    }
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < count; ++i) {
        const Box& box = boxes[i];
        const std::int64_t w = sum(box, m.weight);
        // Empty boxes give no entry, so the palette can be shorter than `colours`.
        if (w == 0)
            continue;
        // Rounded mean: a total of 5 over 2 pixels gives (5 + 1) / 2 = 3.
        auto mean = [w](std::int64_t total) { return std::uint32_t((total + w / 2) / w); };
        palette.push_back(0xFF000000u | mean(sum(box, m.red)) << 16 | mean(sum(box, m.green)) << 8 |
                          mean(sum(box, m.blue)));
    }
    return palette;
}

// The distinct opaque colours when there are at most `limit` of them.
std::optional<std::vector<std::uint32_t>> exactColours(const QImage& picture, int limit)
{
    std::unordered_map<std::uint32_t, int> seen;
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((line[x] >> 24) < 128)
                continue;
            // Alpha is forced to 255, so colours that differ only in an alpha of 128 or more count
            // as one.
            const std::uint32_t c = line[x] | 0xFF000000u;
            if (seen.emplace(c, 0).second) {
                // Gives up as soon as a colour beyond `limit` appears, before scanning the rest of
                // the picture.
                if (int(colours.size()) == limit)
                    return std::nullopt;
                colours.push_back(c);
            }
        }
    }
    return colours;
}

int nearest(const std::vector<std::uint32_t>& palette, int opaqueCount, int r, int g, int b)
{
    // Squared RGB distance; on a tie the lower index wins. Only the first opaqueCount entries are
    // searched, so the transparent entry is never chosen.
    int best = 0, bestDistance = INT32_MAX;
    for (int i = 0; i < opaqueCount; ++i) {
        const std::uint32_t c = palette[std::size_t(i)];
        const int dr = int((c >> 16) & 255) - r, dg = int((c >> 8) & 255) - g,
                  db = int(c & 255) - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void ditherInto(const QImage& picture, IndexedPicture& out, int opaqueCount)
{
    const int width = out.width;
    // Nearest entries per cell of a 64-level grid: error diffusion corrects the small error
    // of answering for the cell's centre, and the search runs once per cell instead of per pixel.
    std::vector<std::int16_t> cache(std::size_t(1) << 18, -1);
    auto lookup = [&](int r, int g, int b) {
        // Six bits per channel make the key. (200, 100, 50) falls in cell (50, 25, 12) and is
        // searched at its centre (202, 102, 50).
        const std::size_t key = std::size_t(r >> 2) << 12 | std::size_t(g >> 2) << 6 | (b >> 2);
        if (cache[key] < 0)
            cache[key] = std::int16_t(
                nearest(out.palette, opaqueCount, (r & ~3) | 2, (g & ~3) | 2, (b & ~3) | 2));
        return int(cache[key]);
    };
    // Errors in sixteenths, three channels, one pixel of margin on either side.
    std::vector<int> current(std::size_t(width + 2) * 3, 0), below(current.size(), 0);
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        std::uint8_t* row = out.indices.data() + std::size_t(y) * std::size_t(width);
        // Even rows run left to right and odd rows right to left; the error is pushed ahead in the
        // direction of travel.
        const bool forward = y % 2 == 0;
        const int step = forward ? 1 : -1;
        // Clears the next row's errors, including what the swap of the previous row brought back.
        std::fill(below.begin(), below.end(), 0);
        for (int n = 0; n < width; ++n) {
            const int x = forward ? n : width - 1 - n;
            const std::uint32_t c = line[x];
            if ((c >> 24) < 128) {
                // Transparent pixels neither take nor pass on error.
                row[x] = std::uint8_t(out.transparentIndex);
                continue;
            }
            int* error = &current[std::size_t(x + 1) * 3];
            const int want[3] = {int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)};
            int value[3];
            for (int k = 0; k < 3; ++k)
                value[k] = std::clamp(want[k] + (error[k] + (error[k] >= 0 ? 8 : -8)) / 16, 0, 255);
            const int index = lookup(value[0], value[1], value[2]);
            row[x] = std::uint8_t(index);
            const std::uint32_t chosen = out.palette[std::size_t(index)];
            const int got[3] = {int((chosen >> 16) & 255), int((chosen >> 8) & 255),
                                int(chosen & 255)};
            int* ahead = &current[std::size_t(x + 1 + step) * 3];
            int* belowBack = &below[std::size_t(x + 1 - step) * 3];
            int* belowHere = &below[std::size_t(x + 1) * 3];
            int* belowAhead = &below[std::size_t(x + 1 + step) * 3];
            for (int k = 0; k < 3; ++k) {
                const int e = value[k] - got[k];
                ahead[k] += 7 * e;
                belowBack[k] += 3 * e;
                belowHere[k] += 5 * e;
                belowAhead[k] += e;
            }
        }
        // The errors gathered for the row below become the current row's.
        std::swap(current, below);
    }
}

} // namespace

IndexedPicture quantize(const QImage& source, int maxColours)
{
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    IndexedPicture out;
    out.width = picture.width();
    out.height = picture.height();
    out.indices.resize(std::size_t(out.width) * std::size_t(out.height));
    // At least 2 colours, so one opaque entry remains beside a transparent one. At most 256, so
    // every index fits in a byte.
    maxColours = std::clamp(maxColours, 2, 256);

    bool transparent = false;
    // Scanning stops at the first pixel below half alpha.
    for (int y = 0; y < picture.height() && !transparent; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] >> 24) < 128) {
                transparent = true;
                break;
            }
    }
    const int opaqueLimit = transparent ? maxColours - 1 : maxColours;

    if (auto exact = exactColours(picture, opaqueLimit)) {
        out.palette = std::move(*exact);
        std::unordered_map<std::uint32_t, std::uint8_t> index;
        for (std::size_t i = 0; i < out.palette.size(); ++i)
            index.emplace(out.palette[i], std::uint8_t(i));
        if (transparent) {
            out.transparentIndex = int(out.palette.size());
            out.palette.push_back(0xFFFFFFFFu);
        }
        for (int y = 0; y < out.height; ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
            std::uint8_t* row = out.indices.data() + std::size_t(y) * std::size_t(out.width);
            for (int x = 0; x < out.width; ++x)
                row[x] = (line[x] >> 24) < 128 ? std::uint8_t(out.transparentIndex)
                                               : index.at(line[x] | 0xFF000000u);
        }
        return out;
    }

    // The palette may hold fewer than opaqueLimit entries when empty boxes are left out or
    // splitting stops early.
    out.palette = wuPalette(picture, opaqueLimit);
    const int opaqueCount = int(out.palette.size());
    if (transparent) {
        out.transparentIndex = opaqueCount;
        out.palette.push_back(0xFFFFFFFFu);
    }
    ditherInto(picture, out, opaqueCount);
    return out;
}

} // namespace exporting
