/*
 * Walks a JPEG's marker segments from the start-of-image marker up to the first scan, collecting
 * the frame's size and component count, the JFIF resolution and whether an Adobe segment is
 * present. Any malformed or unsupported structure gives nothing at all rather than partial
 * information.
 */
#include "JpegInfo.h"

namespace {

// Big-endian 16-bit field; the caller keeps at + 1 inside bytes.
int be16(std::string_view bytes, std::size_t at)
{
    return int(std::uint8_t(bytes[at])) << 8 | int(std::uint8_t(bytes[at + 1]));
}

} // namespace

std::optional<JpegInfo> readJpegInfo(std::string_view bytes)
{
    if (bytes.size() < 4 || std::uint8_t(bytes[0]) != 0xFF || std::uint8_t(bytes[1]) != 0xD8)
        return std::nullopt;
    JpegInfo info;
    bool haveFrame = false;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (std::uint8_t(bytes[at]) != 0xFF)
            return std::nullopt;
        const int marker = std::uint8_t(bytes[at + 1]);
        // Skipping one byte makes the next 0xFF the marker's prefix.
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        // The length counts its own two bytes, so the payload is length - 2.
        const std::size_t length = std::size_t(be16(bytes, at + 2));
        if (length < 2 || at + 2 + length > bytes.size())
            return std::nullopt;
        const std::string_view segment = bytes.substr(at + 4, length - 2);
        if (marker == 0xDA || marker == 0xD9) // start of scan or end: the header is over
            break;
        if (marker == 0xE0 && segment.size() >= 12 &&
            segment.substr(0, 5) == std::string_view("JFIF\0", 5)) {
            const int units = std::uint8_t(segment[7]);
            const int x = be16(segment, 8), y = be16(segment, 10);
            if (x > 0 && y > 0 && (units == 1 || units == 2)) {
                // Units 2 are dots per centimetre: 118 becomes 299.72 dpi.
                const double scale = units == 2 ? 2.54 : 1.0;
                info.dpiX = x * scale;
                info.dpiY = y * scale;
            }
        } else if (marker == 0xEE && segment.size() >= 12 && segment.substr(0, 5) == "Adobe") {
            info.adobeCmyk = true;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC) {
            // PDF's DCTDecode takes Huffman-coded baseline, extended and progressive frames.
            if (marker > 0xC2 || segment.size() < 6 || haveFrame)
                return std::nullopt;
            if (std::uint8_t(segment[0]) != 8)
                return std::nullopt;
            info.height = be16(segment, 1);
            info.width = be16(segment, 3);
            info.components = std::uint8_t(segment[5]);
            haveFrame = true;
        }
        at += 2 + length;
    }
    if (!haveFrame || info.width == 0 || info.height == 0 ||
        !(info.components == 1 || info.components == 3 || info.components == 4))
        return std::nullopt;
    // The Adobe flag only matters for four components; otherwise it is dropped.
    info.adobeCmyk = info.adobeCmyk && info.components == 4;
    return info;
}
