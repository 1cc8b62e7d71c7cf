#pragma once

#include "platform/TextCodec.h"

#include <QString>

#include <algorithm>
#include <cstddef>

// Fixed-size, zero-terminated text fields of stored records. They are plain bytes, so records
// holding them keep their exact layout. Setting a text zero-fills the rest of the field.

template <std::size_t N> struct AnsiField {
    char bytes[N];

    QString text() const { return platform::fromWindows1252(bytes, N); }
    bool isEmpty() const { return bytes[0] == 0; }
    void clear() { std::fill(bytes, bytes + N, char(0)); }
    // Fails, leaving the field as it was, when the text does not fit with its terminator.
    [[nodiscard]] bool setText(const QString& text)
    {
        const QByteArray encoded = platform::toWindows1252(text);
        if (std::size_t(encoded.size()) >= N)
            return false;
        clear();
        std::copy(encoded.begin(), encoded.end(), bytes);
        return true;
    }
    // Like a C string copy into a fixed buffer: cuts what does not fit.
    void setTextTruncated(const QString& text) { (void)setText(text.left(qsizetype(N) - 1)); }
};

// Held as bytes, not char16_t, so the field has alignment 1 and may sit at any offset of a
// packed record.
template <std::size_t N> struct Utf16Field {
    unsigned char bytes[2 * N];

    QString text() const { return platform::fromUtf16LeField(bytes, N); }
    bool isEmpty() const { return bytes[0] == 0 && bytes[1] == 0; }
    void clear() { std::fill(bytes, bytes + 2 * N, static_cast<unsigned char>(0)); }
    [[nodiscard]] bool setText(const QString& text)
    {
        return platform::writeUtf16LeField(bytes, N, text);
    }
    void setTextTruncated(const QString& text) { (void)setText(text.left(qsizetype(N) - 1)); }
    bool operator==(const Utf16Field& other) const
    {
        return std::equal(bytes, bytes + 2 * N, other.bytes);
    }
};

using PathField = Utf16Field<260>;
