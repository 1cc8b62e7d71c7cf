#pragma once

#include <QColor>

#include <cstdint>

namespace ui {

// A colour as 0x00BBGGRR, the form the theme, the colour pickers and the drawing helpers pass
// around. -1 (all bits set) means "no colour" where an operation allows it.
using ColourRef = std::uint32_t;
inline constexpr ColourRef kNoColour = 0xFFFFFFFF;

constexpr ColourRef rgb(int red, int green, int blue)
{
    return ColourRef(red & 0xFF) | ColourRef(green & 0xFF) << 8 | ColourRef(blue & 0xFF) << 16;
}
constexpr int redOf(ColourRef colour)
{
    return int(colour & 0xFF);
}
constexpr int greenOf(ColourRef colour)
{
    return int(colour >> 8 & 0xFF);
}
constexpr int blueOf(ColourRef colour)
{
    return int(colour >> 16 & 0xFF);
}
inline QColor toQColor(ColourRef colour)
{
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}
inline ColourRef fromQColor(const QColor& colour)
{
    return rgb(colour.red(), colour.green(), colour.blue());
}

} // namespace ui
