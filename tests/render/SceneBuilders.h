/*
 * Each builder returns a freshly made object or document for the caller to append to or export;
 * rectangle and text set only the height and the centre, so the Simple mode's aspect rule gives
 * the width.
 */
#pragma once

#include "RenderTestSupport.h"

#include "document/Document.h"
#include "document/VectorObject.h"

#include <memory>

// Small scenes for render tests: a solid-filled object, a rectangle shape, a simple text and a
// canvas of that size on a light background.
inline void fillSolid(LogoObject& object, Argb colour)
{
    // Starts from the object's current fill, so only the type and the first colour change; every
    // other fill field keeps its value.
    FillSettings fill = object.properties().fill;
    fill.type = std::int32_t(FillType::Solid);
    fill.colour1 = colour;
    object.setFill(fill);
}

inline std::unique_ptr<VectorObject> rectangle(float x, float y, float height, Argb colour)
{
    auto object = std::make_unique<VectorObject>();
    object->data().isShape = 1;
    object->data().textMode = std::int32_t(TextMode::Simple);
    // Only the height (warp parameter 1) is set, and in Simple mode the width follows the shape's
    // 2 : 1 aspect, so a height of 40 gives a width of 80.
    object->data().warp.setP(1, height);
    EXPECT_TRUE(object->data().text.setText(rectangleShapeFile(QStringLiteral("rect"), 100, 50)));
    object->setCentre(x, y);
    fillSolid(*object, colour);
    return object;
}

inline std::unique_ptr<VectorObject> text(const QString& words, float x, float y, float height)
{
    auto object = std::make_unique<VectorObject>();
    EXPECT_TRUE(object->setText(words));
    object->data().textMode = std::int32_t(TextMode::Simple);
    object->data().warp.setP(1, height);
    object->setCentre(x, y);
    // Red channel 0x20 against the background's 0xF0 is the contrast ScaleTest measures ink by.
    fillSolid(*object, 0xFF202060u);
    return object;
}

inline Document canvas(int w, int h)
{
    Document document;
    document.canvas.settings.width = w;
    document.canvas.settings.height = h;
    // Opaque background whose red channel, 0xF0, is the paper level in ScaleTest.
    document.canvas.settings.background = 0xFFF0E8D0u;
    return document;
}
