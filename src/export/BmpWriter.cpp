/*
 * Encodes a picture as an uncompressed BMP at 16, 24 or 32 bits per pixel. LittleEndian builds the
 * whole header byte by byte. At 16 and 24 bits it is a 14-byte file header and a 40-byte info
 * header, with three colour masks added at 16 bits. At 32 bits it is a 124-byte V5 header carrying
 * its masks and an sRGB colour space. The pixel rows follow bottom-up, each padded to a multiple
 * of four bytes. A short write stops the loop and returns the device's error.
 */
#include "Encoders.h"

#include "gfx/Bitmap.h"

#include <cstdint>

namespace exporting {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kSrgbColourSpace = 0x73524742; // 'sRGB'
constexpr std::uint32_t kIntentImages = 4;             // LCS_GM_IMAGES

class LittleEndian {
public:
    void u16(std::uint16_t v)
    {
        m_bytes.push_back(char(v & 255));
        m_bytes.push_back(char(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(char((v >> shift) & 255));
    }
    void zeros(int count) { m_bytes.append(count, '\0'); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Scales each channel to 5 or 6 bits with rounding: red 255 gives 31, red 128 gives (3968 + 127) /
// 255 = 16, and green 128 gives 32. The parts are packed as red in bits 11 to 15, green in bits 5
// to 10 and blue in bits 0 to 4.
std::uint16_t toRgb565(std::uint32_t argb)
{
    const std::uint32_t r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    return std::uint16_t(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 |
                         (b * 31 + 127) / 255);
}

} // namespace

Outcome encodeBmp(const QImage& picture, QIODevice& device, BmpDepth depth)
{
    if (picture.isNull())
        return fail(QStringLiteral("no picture"));
    // Alpha only survives at 32 bits; the smaller depths show the picture as on white.
    const QImage source = depth == BmpDepth::Argb32 ? picture.convertToFormat(QImage::Format_ARGB32)
                                                    : flattenOnWhite(picture);
    const int width = source.width(), height = source.height();
    // The enum's value is written as the header's bit count, so dividing it by 8 gives bytes per
    // pixel.
    const std::uint32_t bytesPerPixel = std::uint32_t(depth) / 8;
    // Rounds up to a multiple of 4: width 5 at 24 bits is 15 bytes, padded to 16.
    const std::uint32_t stride = (std::uint32_t(width) * bytesPerPixel + 3) & ~3u;
    const std::uint64_t imageSize = std::uint64_t(stride) * std::uint32_t(height);
    const std::uint32_t headerSize = depth == BmpDepth::Argb32 ? kV5HeaderSize : kInfoHeaderSize;
    // A 16-bit info header is followed by its three colour masks; the V5 header holds its own.
    const std::uint32_t masksSize = depth == BmpDepth::Rgb565 ? 12 : 0;
    const std::uint32_t offset = kFileHeaderSize + headerSize + masksSize;
    // The file size field has 32 bits, so the offset plus the pixel data must fit in it.
    if (imageSize + offset > 0xFFFFFFFFull)
        return fail(QStringLiteral("picture too large for BMP"));

    const double dpm = picture.dotsPerMeterX(), dpmY = picture.dotsPerMeterY();
    LittleEndian header;
    header.u16(0x4D42); // "BM"
    header.u32(std::uint32_t(offset + imageSize));
    header.u32(0);
    header.u32(offset);
    header.u32(headerSize);
    header.u32(std::uint32_t(width));
    header.u32(std::uint32_t(height)); // positive: rows bottom-up
    header.u16(1);
    header.u16(std::uint16_t(depth));
    // 24-bit pixels are stored plainly; 16 and 32 bits use the masks written below.
    header.u32(depth == BmpDepth::Rgb24 ? kBiRgb : kBiBitFields);
    header.u32(std::uint32_t(imageSize));
    // The header fields are unsigned, so a negative resolution is written as 0.
    header.u32(std::uint32_t(std::max(0.0, dpm)));
    header.u32(std::uint32_t(std::max(0.0, dpmY)));
    // The colours-used and important-colours fields are 0, since no palette is written.
    header.u32(0);
    header.u32(0);
    if (depth == BmpDepth::Rgb565) {
        header.u32(0xF800);
        header.u32(0x07E0);
        header.u32(0x001F);
    } else if (depth == BmpDepth::Argb32) {
        header.u32(0x00FF0000);
        header.u32(0x0000FF00);
        header.u32(0x000000FF);
        header.u32(0xFF000000);
        header.u32(kSrgbColourSpace);
        header.zeros(36 + 12); // end points and gamma: unused for sRGB
        header.u32(kIntentImages);
        header.zeros(12); // no profile, reserved
    }
    // The header must end exactly where the pixels begin: 66 bytes at 16 bits, 54 at 24, 138 at
    // 32.
    Q_ASSERT(std::uint32_t(header.bytes().size()) == offset);

    bool written = device.write(header.bytes()) == header.bytes().size();
    QByteArray row(qsizetype(stride), '\0');
    for (int y = height - 1; written && y >= 0; --y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        auto* out = reinterpret_cast<unsigned char*>(row.data());
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = line[x];
            switch (depth) {
            case BmpDepth::Rgb565: {
                const std::uint16_t v = toRgb565(c);
                // The 16-bit value is stored low byte first.
                out[2 * x] = v & 255;
                out[2 * x + 1] = v >> 8;
                break;
            }
            case BmpDepth::Rgb24:
                // Channels are written blue, green, red, with alpha last at 32 bits.
                out[3 * x] = c & 255;
                out[3 * x + 1] = (c >> 8) & 255;
                out[3 * x + 2] = (c >> 16) & 255;
                break;
            case BmpDepth::Argb32:
                out[4 * x] = c & 255;
                out[4 * x + 1] = (c >> 8) & 255;
                out[4 * x + 2] = (c >> 16) & 255;
                out[4 * x + 3] = c >> 24;
                break;
            }
        }
        written = device.write(row) == row.size();
    }
    if (!written)
        return fail(device.errorString());
    return Outcome::success();
}

} // namespace exporting
