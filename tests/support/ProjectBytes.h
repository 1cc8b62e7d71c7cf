#pragma once

// Builds project files byte by byte from the documented offsets, independently of the records
// the program uses, so tests can check the reader and writer against the format itself.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

namespace projectbytes {

inline void putInt(QByteArray& block, int offset, std::int32_t value)
{
    std::memcpy(block.data() + offset, &value, 4);
}
inline void putFloat(QByteArray& block, int offset, float value)
{
    std::memcpy(block.data() + offset, &value, 4);
}
inline void putDouble(QByteArray& block, int offset, double value)
{
    std::memcpy(block.data() + offset, &value, 8);
}
inline void putByte(QByteArray& block, int offset, int value)
{
    block[offset] = char(value);
}
inline void putAnsi(QByteArray& block, int offset, const char* text)
{
    std::memcpy(block.data() + offset, text, std::strlen(text));
}
inline void putUtf16(QByteArray& block, int offset, const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        block[offset + 2 * i] = char(text[i].unicode() & 0xFF);
        block[offset + 2 * i + 1] = char(text[i].unicode() >> 8);
    }
}
inline std::int32_t getInt(const QByteArray& block, int offset)
{
    std::int32_t value;
    std::memcpy(&value, block.constData() + offset, 4);
    return value;
}
inline float getFloat(const QByteArray& block, int offset)
{
    float value;
    std::memcpy(&value, block.constData() + offset, 4);
    return value;
}
inline QByteArray int32(std::int32_t value)
{
    QByteArray bytes(4, '\0');
    putInt(bytes, 0, value);
    return bytes;
}

// A canvas record as a new logo of w x h pixels has it.
inline QByteArray canvasRecord(int width = 800, int height = 600)
{
    QByteArray block(866, '\0');
    putInt(block, 0, width);
    putInt(block, 4, height);
    putInt(block, 9, 40);
    putInt(block, 14, std::int32_t(0xFFFFFFFF));
    putInt(block, 18, std::int32_t(0xFFAAAAAA));
    putByte(block, 547, 1);
    putDouble(block, 550 + 4, 300.0);
    return block;
}

// A property block with the defaults of a fresh object of that kind.
inline QByteArray propertiesRecord(int kind, const char* name)
{
    QByteArray block(765, '\0');
    putInt(block, 0, kind);
    putAnsi(block, 7, name);
    putInt(block, 139, std::int32_t(0xFFFFFFFF));
    putFloat(block, 143, 1.0f);
    putFloat(block, 151, 1.0f);
    putFloat(block, 188, 100.0f);
    putFloat(block, 192, 50.0f);
    putFloat(block, 208, 1.0f);
    putFloat(block, 212, 1.0f);
    putInt(block, 218, kind == 1 ? 1 : 0);
    putFloat(block, 224, 1.0f);
    const std::int32_t colour = kind == 1 ? std::int32_t(0xFF000000) : std::int32_t(0xFFFFFFFF);
    putInt(block, 232, colour);
    putInt(block, 236, colour);
    return block;
}

inline QByteArray textRecord(const QString& text, int mode)
{
    QByteArray block(1162, '\0');
    putUtf16(block, 0, text);
    putInt(block, 1050, std::int32_t(0xFFFF0000));
    // Height -2048: drawing the outline writes it into the record, as saved files then hold.
    putInt(block, 1058, -2048);
    putInt(block, 1058 + 16, 400);
    putByte(block, 1058 + 24, 1);
    putByte(block, 1058 + 25, 2);
    putByte(block, 1058 + 26, 1);
    putByte(block, 1058 + 27, 22);
    putAnsi(block, 1058 + 28, "Arial");
    putInt(block, 1118, mode);
    return block;
}

inline QByteArray threeDRecord(bool enabled)
{
    QByteArray block(580, '\0');
    putInt(block, 0, enabled ? 1 : 0);
    const float values[] = {45, 30, 15, 15, -175, 30, 50, 50};
    for (int i = 0; i < 8; ++i)
        putFloat(block, 4 + 4 * i, values[i]);
    putInt(block, 48, 0xFFFFFF);
    putInt(block, 52, 0xFFFFFF);
    return block;
}

inline QByteArray noFilters()
{
    return int32(0);
}

} // namespace projectbytes
