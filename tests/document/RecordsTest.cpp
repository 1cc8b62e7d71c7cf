/*
 * Checks that the records behind vector, image and group objects, and the canvas settings, start
 * with the expected defaults at fixed byte offsets. Each record's raw bytes are copied and ints
 * and floats are read back with the project byte helpers. It also checks both colour conversions,
 * and that the float, int and byte warp accessors write into the same four-byte slots.
 */
#include "document/CanvasRecords.h"
#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"

#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

using namespace projectbytes;

namespace {

// Copies the record byte for byte, so a read at an offset sees its memory layout exactly; offsets
// such as 139 and 143 show fields are read at unaligned positions.
template <typename T> QByteArray bytesOf(const T& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof(T));
}

} // namespace

// The defaults land at the documented offsets: read the blocks back as raw bytes.
TEST(Records, VectorDefaultsAtTheirOffsets)
{
    VectorObject object;
    // The value at offset 0 of the properties block is 1 for a vector object, against 2 for images
    // and 3 for groups below.
    const QByteArray p = bytesOf(object.properties());
    EXPECT_EQ(getInt(p, 0), 1);
    EXPECT_EQ(std::uint32_t(getInt(p, 139)), 0xFFFFFFFFu);
    EXPECT_EQ(getFloat(p, 143), 1.0f);
    EXPECT_EQ(getFloat(p, 147), 0.0f);
    EXPECT_EQ(getFloat(p, 151), 1.0f);
    EXPECT_EQ(getFloat(p, 208), 1.0f);
    EXPECT_EQ(getFloat(p, 212), 1.0f);
    EXPECT_EQ(getInt(p, 218), 1);
    EXPECT_EQ(getFloat(p, 224), 1.0f);
    EXPECT_EQ(std::uint32_t(getInt(p, 232)), 0xFF000000u);
    EXPECT_EQ(std::uint32_t(getInt(p, 236)), 0xFF000000u);

    // Offset 1082 is compared as four literal bytes and 1086 as a six-byte string that includes
    // its terminating zero.
    const QByteArray v = bytesOf(object.data());
    EXPECT_EQ(std::uint32_t(getInt(v, 1050)), 0xFFFF0000u);
    EXPECT_EQ(getInt(v, 1058), 30);
    EXPECT_EQ(getInt(v, 1074), 400);
    EXPECT_EQ(v.mid(1082, 4), QByteArray("\x01\x02\x01\x16", 4));
    EXPECT_EQ(v.mid(1086, 6), QByteArray("Arial\0", 6));
    EXPECT_EQ(getInt(v, 1118), 0);

    const QByteArray d = bytesOf(object.settings3D());
    // Eight consecutive four-byte floats start at offset 4; streaming i into the failure message
    // names the one that differs.
    const float expected[] = {45, 30, 15, 15, -175, 30, 50, 50};
    EXPECT_EQ(getInt(d, 0), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(getFloat(d, 4 + 4 * i), expected[i]) << i;
    EXPECT_EQ(getInt(d, 48), 0xFFFFFF);
    EXPECT_EQ(getInt(d, 52), 0xFFFFFF);
}

TEST(Records, ImageAndGroupDefaults)
{
    ImageObject image;
    GroupObject group;
    // Both kinds go through the LogoObject base so one loop checks their shared defaults, which
    // differ from the vector defaults at 218, 232 and 236.
    for (const LogoObject* object :
         {static_cast<const LogoObject*>(&image), static_cast<const LogoObject*>(&group)}) {
        const QByteArray p = bytesOf(object->properties());
        EXPECT_EQ(getInt(p, 218), 0);
        EXPECT_EQ(std::uint32_t(getInt(p, 232)), 0xFFFFFFFFu);
        EXPECT_EQ(std::uint32_t(getInt(p, 236)), 0xFFFFFFFFu);
    }
    EXPECT_EQ(getInt(bytesOf(image.properties()), 0), 2);
    EXPECT_EQ(getInt(bytesOf(group.properties()), 0), 3);
    EXPECT_FALSE(image.isEmbedded());
}

TEST(Records, CanvasDefaultsAndColourConversion)
{
    const QByteArray c = bytesOf(defaultCanvasSettings());
    EXPECT_EQ(getInt(c, 0), 610);
    EXPECT_EQ(getInt(c, 4), 2600);
    EXPECT_EQ(getInt(c, 9), 40);
    EXPECT_EQ(std::uint32_t(getInt(c, 14)), 0xFFFFFFFFu);
    EXPECT_EQ(std::uint32_t(getInt(c, 18)), 0xFFAAAAAAu);
    EXPECT_EQ(c[547], 1);
    // The bytes from 550 to the end are 316 zeros, so the record is 866 bytes long.
    EXPECT_EQ(c.mid(550), QByteArray(316, '\0'));

    // The first and third bytes swap places, 0x11 and 0x33, and alpha is forced to 0xFF; the next
    // check shows the input's high byte is ignored.
    EXPECT_EQ(argbFromColourRef(0x00332211), 0xFF112233u);
    EXPECT_EQ(argbFromColourRef(0xAB332211), 0xFF112233u); // high byte ignored
    // The reverse drops alpha to zero: 0x80112233 gives 0x00332211.
    EXPECT_EQ(colourRefFromArgb(0x80112233), 0x00332211u);
}

TEST(Records, WarpParametersShareTheirSlots)
{
    // Value-initialised so every byte not set below is zero, which lets the byte written at index
    // 5 read back as the whole int 1.
    WarpParams warp{};
    warp.setP(2, -0.5f);
    warp.setPInt(3, 7);
    warp.setPByte(5, 1);
    const QByteArray bytes = bytesOf(warp);
    // Index i lives at byte 4 * i whichever accessor writes it: 2 at 8, 3 at 12, 5 at 20.
    EXPECT_EQ(getFloat(bytes, 8), -0.5f);
    EXPECT_EQ(getInt(bytes, 12), 7);
    EXPECT_EQ(getInt(bytes, 20), 1);
}
