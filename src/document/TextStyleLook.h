#pragma once

#include "VectorObject.h"

// The look the text styles of the library share: their thumbnails are drawn with it and a text
// added from the library gets it, so that what is dropped on the canvas looks like what was
// picked. The face is one of the program's own fonts; where it is missing the text falls back
// like any other.
inline constexpr const char* kTextStyleFace = "League Spartan";

inline void applyTextStyleLook(VectorObject& object)
{
    LogFont font = object.data().font;
    (void)font.faceName.setText(QString::fromLatin1(kTextStyleFace));
    font.weight = 700;
    object.setFont(font);
    FillSettings fill = object.properties().fill;
    fill.type = std::int32_t(FillType::Linear);
    fill.colour1 = makeArgb(255, 0xF7, 0x25, 0x85);
    fill.colour2 = makeArgb(255, 0x3A, 0x0C, 0xA3);
    fill.angle = 90;
    fill.cycles = 1;
    object.setFill(fill);
}
