/*
 * Tests conversion between QString and Windows-1252 bytes, and reading and writing fixed-size
 * zero-terminated fields in single-byte and UTF-16 little-endian form.
 */
#include "platform/TextCodec.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextCodec, Windows1252BothWays)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Logo"), "Logo"},
        {QStringLiteral("caf\u00e9"), "caf\xe9"},
        {QStringLiteral("\u20ac5 \u2014 \u0178"), "\x80"
                                                  "5 \x97 \x9f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWindows1252(c.text), c.bytes);
        EXPECT_EQ(fromWindows1252(c.bytes.constData(), std::size_t(c.bytes.size())), c.text);
    }
}

// A character outside the code page becomes one question mark, even one stored as a surrogate pair
// of two UTF-16 units.
TEST(TextCodec, UnmappableCharactersBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u6f22b")), QByteArray("a?b"));
    EXPECT_EQ(toWindows1252(QString::fromUcs4(U"x\U0001F600y")), QByteArray("x?y"));
}

// Decoding stops at the first zero byte or at the given length, whichever comes first, so a field
// filled to its end needs no terminator.
TEST(TextCodec, DecodingStopsAtTheTerminatorOrTheFieldEnd)
{
    const char field[4] = {'a', 'b', 0, 'c'};
    EXPECT_EQ(fromWindows1252(field, 4), QStringLiteral("ab"));
    const char full[3] = {'x', 'y', 'z'};
    EXPECT_EQ(fromWindows1252(full, 3), QStringLiteral("xyz"));
}

// The size counts UTF-16 units. The text is written low byte first and the rest of the field is
// zeroed. A text that leaves no unit for the terminator is refused without touching the field.
TEST(TextCodec, Utf16FieldsAreLittleEndianAndZeroFilled)
{
    unsigned char field[8];
    std::fill(std::begin(field), std::end(field), 0xAA);
    ASSERT_TRUE(writeUtf16LeField(field, 4, QStringLiteral("\u20acb")));
    const unsigned char expected[8] = {0xAC, 0x20, 'b', 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(field, field + 8, expected));
    EXPECT_EQ(fromUtf16LeField(field, 4), QStringLiteral("\u20acb"));
    EXPECT_FALSE(writeUtf16LeField(field, 4, QStringLiteral("abcd"))); // no room for the terminator
    EXPECT_EQ(fromUtf16LeField(field, 4), QStringLiteral("\u20acb"));
}
