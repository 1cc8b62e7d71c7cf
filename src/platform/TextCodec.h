#pragma once

#include <QString>

#include <cstddef>

// Conversions for the fixed-size text fields of stored records: single-byte fields are
// Windows-1252, wide fields UTF-16LE. Both are zero-terminated inside their field.
namespace platform {

// Decodes up to maxBytes bytes, stopping at the first zero byte.
QString fromWindows1252(const char* data, std::size_t maxBytes);
// Characters outside Windows-1252 become '?'.
QByteArray toWindows1252(const QString& text);

// Decodes a UTF-16LE field of maxUnits units, stopping at the first zero unit.
QString fromUtf16LeField(const unsigned char* bytes, std::size_t maxUnits);
// Writes text and zero-fills the rest of the field; false (field untouched) when the text and
// its terminator do not fit.
[[nodiscard]] bool writeUtf16LeField(unsigned char* bytes, std::size_t maxUnits,
                                     const QString& text);

} // namespace platform
