#include "threed/GlLibrary.h"

#include <gtest/gtest.h>

using namespace threed;

TEST(GlLibrary, TheProcessLibrariesOpenWithEveryEntryPoint)
{
    ASSERT_TRUE(osMesa()) << osMesa().reason().toStdString();
    const OsMesaLibrary* osMesaTable = &*osMesa();
    EXPECT_NE(osMesaTable->OSMesaCreateContextExt, nullptr);
    EXPECT_NE(osMesaTable->OSMesaGetProcAddress, nullptr);
    ASSERT_TRUE(glu()) << glu().reason().toStdString();
    const GluLibrary* gluTable = &*glu();
    EXPECT_NE(gluTable->gluNewTess, nullptr);
    EXPECT_NE(gluTable->gluTessEndPolygon, nullptr);
}

TEST(GlLibrary, AMissingLibraryIsACleanFailureWithTheReason)
{
    const auto osMesaTable = openOsMesa(QStringLiteral("libemblemist-no-such-gl.so.1"));
    EXPECT_FALSE(osMesaTable);
    EXPECT_TRUE(osMesaTable.reason().contains(QLatin1String("libemblemist-no-such-gl.so.1")))
        << osMesaTable.reason().toStdString();
    const auto gluTable = openGlu(QStringLiteral("libemblemist-no-such-glu.so.1"));
    EXPECT_FALSE(gluTable);
    EXPECT_TRUE(gluTable.reason().contains(QLatin1String("libemblemist-no-such-glu.so.1")))
        << gluTable.reason().toStdString();
}

TEST(GlLibrary, ALibraryWithoutTheEntryPointsIsRefusedNamingThem)
{
    // GLU has none of the off-screen library's functions, and the other way round.
    const auto osMesaTable = openOsMesa(gluFileName());
    EXPECT_FALSE(osMesaTable);
    EXPECT_TRUE(osMesaTable.reason().contains(QLatin1String("OSMesaCreateContextExt")))
        << osMesaTable.reason().toStdString();
    const auto gluTable = openGlu(osMesaFileName());
    EXPECT_FALSE(gluTable);
    EXPECT_TRUE(gluTable.reason().contains(QLatin1String("gluNewTess")))
        << gluTable.reason().toStdString();
}
