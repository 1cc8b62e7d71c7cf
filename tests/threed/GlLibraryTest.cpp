/*
 * Tests the runtime loader for the off-screen GL library and GLU. The libraries loaded by the
 * process must expose their entry points. A file that cannot be opened fails with a reason naming
 * the file, and a library that opens but lacks the required functions is refused with a reason
 * naming the missing function.
 */
#include "threed/GlLibrary.h"

#include <gtest/gtest.h>

using namespace threed;

TEST(GlLibrary, TheProcessLibrariesOpenWithEveryEntryPoint)
{
    const OsMesaLibrary* osMesaTable = osMesa();
    ASSERT_NE(osMesaTable, nullptr);
    EXPECT_NE(osMesaTable->OSMesaCreateContextExt, nullptr);
    EXPECT_NE(osMesaTable->OSMesaGetProcAddress, nullptr);
    const GluLibrary* gluTable = glu();
    ASSERT_NE(gluTable, nullptr);
    EXPECT_NE(gluTable->gluNewTess, nullptr);
    EXPECT_NE(gluTable->gluTessEndPolygon, nullptr);
}

TEST(GlLibrary, AMissingLibraryIsACleanFailureWithTheReason)
{
    QString why;
    EXPECT_FALSE(openOsMesa(QStringLiteral("libemblemist-no-such-gl.so.1"), &why));
    EXPECT_TRUE(why.contains(QLatin1String("libemblemist-no-such-gl.so.1"))) << why.toStdString();
    why.clear();
    EXPECT_FALSE(openGlu(QStringLiteral("libemblemist-no-such-glu.so.1"), &why));
    EXPECT_TRUE(why.contains(QLatin1String("libemblemist-no-such-glu.so.1"))) << why.toStdString();
}

TEST(GlLibrary, ALibraryWithoutTheEntryPointsIsRefusedNamingThem)
{
    // GLU has none of the off-screen library's functions, and the other way round.
    QString why;
    // The GLU file exists and opens, so this failure comes from the entry-point check rather than
    // from loading.
    EXPECT_FALSE(openOsMesa(gluFileName(), &why));
    EXPECT_TRUE(why.contains(QLatin1String("OSMesaCreateContextExt"))) << why.toStdString();
    why.clear();
    EXPECT_FALSE(openGlu(osMesaFileName(), &why));
    EXPECT_TRUE(why.contains(QLatin1String("gluNewTess"))) << why.toStdString();
}
