#pragma once

#include "Bitmap.h"

#include <QImage>

#include <cassert>
#include <cstdint>
#include <span>

// Typed access to the pixels of an engine bitmap (see Bitmap.h): the format and the stride are
// checked once when the view is made, rows and pixels are addressed by coordinates, and debug
// builds assert every coordinate. A view does not own the pixels; the bitmap must outlive it and
// keep its size.
namespace gfx {

namespace detail {
inline bool isEngineBitmap(const QImage& bitmap)
{
    return bitmap.isNull() || (bitmap.format() == QImage::Format_ARGB32 &&
                               bitmap.bytesPerLine() == qsizetype(4) * bitmap.width());
}
} // namespace detail

template <typename Pixel> class BasicBitmapView {
public:
    int width() const { return m_width; }
    int height() const { return m_height; }
    qsizetype count() const { return qsizetype(m_width) * m_height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    Pixel* row(int y) const
    {
        assert(y >= 0 && y < m_height);
        return m_pixels + qsizetype(y) * m_width;
    }
    Pixel& at(int x, int y) const
    {
        assert(contains(x, y));
        return m_pixels[qsizetype(y) * m_width + x];
    }
    // Every pixel, row after row: the rows are contiguous.
    std::span<Pixel> pixels() const { return {m_pixels, std::size_t(count())}; }

protected:
    BasicBitmapView(Pixel* pixels, int width, int height)
        : m_pixels(pixels), m_width(width), m_height(height)
    {
    }

private:
    Pixel* m_pixels;
    int m_width;
    int m_height;
};

class BitmapView : public BasicBitmapView<std::uint32_t> {
public:
    explicit BitmapView(QImage& bitmap)
        : BasicBitmapView(pixelsOf(bitmap), bitmap.width(), bitmap.height())
    {
    }

private:
    static std::uint32_t* pixelsOf(QImage& bitmap)
    {
        assert(detail::isEngineBitmap(bitmap));
        return bitmap.isNull() ? nullptr : gfx::pixels(bitmap);
    }
};

class ConstBitmapView : public BasicBitmapView<const std::uint32_t> {
public:
    explicit ConstBitmapView(const QImage& bitmap)
        : BasicBitmapView(pixelsOf(bitmap), bitmap.width(), bitmap.height())
    {
    }

private:
    static const std::uint32_t* pixelsOf(const QImage& bitmap)
    {
        assert(detail::isEngineBitmap(bitmap));
        return bitmap.isNull() ? nullptr : gfx::pixels(bitmap);
    }
};

} // namespace gfx
