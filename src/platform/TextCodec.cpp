/*
 * Converts text between QString and the fixed-size byte fields of stored records. Single-byte
 * fields map bytes below 0x80 and from 0xA0 to 0xFF straight to the same code point, and bytes
 * 0x80 to 0x9F through a 32-entry table; encoding searches that same table. Wide fields are read
 * and written as little-endian 16-bit units. Both decoders stop at a zero or at the field's end.
 * The wide writer refuses text that leaves no room for a terminator.
 */
#include "TextCodec.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Code points of bytes 0x80 to 0x9F; the five bytes Windows leaves undefined map to the C1
// control with the same value, as the platform's own conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Units that map straight are returned as their own byte value. Any other unit is searched for in
// the table, and entry i gives byte 0x80 + i. A unit found in neither place becomes '?'.
char encodeUnit(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QString fromWindows1252(const char* data, std::size_t maxBytes)
{
    QString text;
    // The loop also stops at maxBytes, so a field filled to its end with no zero byte is still
    // read in full.
    for (std::size_t i = 0; i < maxBytes && data[i] != 0; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(kHighControls[byte - 0x80]) : QChar(byte));
    }
    return text;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character outside the code page: one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        // For a surrogate pair only the high unit reaches encodeUnit. It lies outside both ranges
        // and the table, so the pair gives a single '?'.
        bytes.append(encodeUnit(c.unicode()));
    }
    return bytes;
}

QString fromUtf16LeField(const unsigned char* bytes, std::size_t maxUnits)
{
    QString text;
    for (std::size_t i = 0; i < maxUnits; ++i) {
        // Low byte first: bytes 0x41 0x00 give unit 0x0041. At most 2 * maxUnits bytes are read.
        const char16_t unit = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

bool writeUtf16LeField(unsigned char* bytes, std::size_t maxUnits, const QString& text)
{
    // The size is counted in UTF-16 units, and one unit is kept for the terminator: with maxUnits
    // 4, at most 3 units fit.
    if (std::size_t(text.size()) >= maxUnits)
        return false;
    // The whole field is zeroed first, so the terminator and all trailing units end up zero.
    std::fill(bytes, bytes + 2 * maxUnits, static_cast<unsigned char>(0));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        bytes[2 * i] = static_cast<unsigned char>(unit);
        bytes[2 * i + 1] = static_cast<unsigned char>(unit >> 8);
    }
    return true;
}

} // namespace platform
