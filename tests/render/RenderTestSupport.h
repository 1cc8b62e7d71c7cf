/*
 * Pixel helpers shared by the render tests, which read bitmaps from gfx::createBitmap as 32-bit
 * 0xAARRGGBB values in rows packed width pixels apart, plus a rectangle shape file cached by name.
 */
#pragma once

#include "gfx/Bitmap.h"
#include "render/ShapeFile.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QImage>

#include <cstdint>
#include <initializer_list>
#include <vector>

// A bitmap of w x h from rows of 0xAARRGGBB values.
inline QImage bitmapFrom(int w, int h, std::initializer_list<std::uint32_t> values)
{
    QImage bitmap = gfx::createBitmap(w, h);
    std::uint32_t* p = gfx::pixels(bitmap);
    int i = 0;
    // Values go in row-major order, left to right and then down; a list shorter than w * h leaves
    // the remaining pixels as createBitmap made them.
    for (std::uint32_t v : values)
        p[i++] = v;
    return bitmap;
}

inline std::uint32_t pixelAt(const QImage& bitmap, int x, int y)
{
    // The index is widened to qsizetype before multiplying, so large bitmaps do not overflow int.
    return gfx::pixels(bitmap)[qsizetype(y) * bitmap.width() + x];
}

inline std::vector<std::uint32_t> allPixels(const QImage& bitmap)
{
    return std::vector<std::uint32_t>(gfx::pixels(bitmap),
                                      gfx::pixels(bitmap) + gfx::pixelCount(bitmap));
}

inline int channel(std::uint32_t pixel, int shift)
{
    // Shift 0 gives blue, 8 green, 16 red and 24 alpha.
    return int((pixel >> shift) & 0xFF);
}

// A shape file whose outline is a w x h rectangle, written once under the test folder.
inline QString rectangleShapeFile(const QString& name, double w, double h)
{
    const QString file = testRoot() + QStringLiteral("/shapes/") + name + QStringLiteral(".shp");
    // The file is made once per name, so a later call with the same name but another size gets the
    // first outline back.
    if (QFile::exists(file))
        return file;
    QDir().mkpath(testRoot() + QStringLiteral("/shapes"));
    gfx::Path path;
    path.addPoint({0, 0}, gfx::Start);
    path.addPoint({w, 0}, gfx::Line);
    path.addPoint({w, h}, gfx::Line);
    path.addPoint({0, h}, gfx::Line | gfx::CloseFlag);
    EXPECT_TRUE(writeShapeFile(file, path));
    return file;
}
