/*
 * Builds small documents and renders each with exportPicture at 100 percent: a star read from a
 * shape file written during the test, a generated gradient photo with fills, colour changes and
 * two filters, and a rotated group of stars. Each picture is compared with its stored golden
 * picture through compareWithGolden. Input files are written under testRoot before they are
 * loaded, so every test creates what it reads.
 */
#include "Golden.h"
#include "RenderTestSupport.h"

#include "document/Document.h"
#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/Background.h"
#include "render/HitTest.h"
#include "render/ShapeFile.h"
#include "support/TestEngine.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <cstring>

// Whole objects rendered onto a small canvas and compared with the pictures kept in
// tests/data/golden (see Golden.h for the tolerance).

namespace {

// Writes a ten-point star. Angles start at -π/2, the top, and step by π/5 (36°); even points lie
// at radius 100 and odd points at 40. Point 0 is (0, -100), and point 1 sits 40 away at -54°.
QString starShape()
{
    const QString file = testRoot() + QStringLiteral("/golden/star.shp");
    QDir().mkpath(testRoot() + QStringLiteral("/golden"));
    gfx::Path star;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 ? 40 : 100;
        star.addPoint({radius * std::cos(angle), radius * std::sin(angle)},
                      i == 0 ? gfx::Start : gfx::Line);
    }
    star.closeFigure();
    // The path is written out as a shape file, and objects refer to it by its file name in their
    // text.
    EXPECT_TRUE(writeShapeFile(file, star));
    return file;
}

// Gives an empty document with the requested canvas width and height and no objects.
Document canvas(int w, int h)
{
    Document document;
    document.canvas.settings.width = w;
    document.canvas.settings.height = h;
    return document;
}

} // namespace

TEST(Golden, StarWithRadialGradientOutlineAndShadow)
{
    Document document = canvas(260, 240);
    auto star = std::make_unique<VectorObject>();
    star->data().isShape = 1;
    star->data().textMode = 1;
    star->data().warp.setP(1, 180.0f);
    ASSERT_TRUE(star->data().text.setText(starShape()));
    auto& p = star->properties();
    p.centreX = 125;
    p.centreY = 115;
    p.rotation = 12;
    p.fill.type = std::int32_t(FillType::Radial);
    p.fill.colour1 = 0xFFFFD54Fu;
    p.fill.colour2 = 0xFFE65100u;
    p.fill.cycles = 1.0f;
    p.shadow.on = 1;
    p.shadow.colour = 0x80000000u;
    p.shadow.offsetX = 8;
    p.shadow.offsetY = 8;
    p.shadow.blurRadius = 6;
    star->data().outlineOn = 1;
    star->data().outlineColour = 0xFF5D2C00u;
    star->data().outlineWidth = 4;
    document.objects.append(std::move(star));
    std::vector<DrawFailure> failures;
    const QImage picture = exportPicture(document, false, 100.0f, &failures);
    // The message, with its call to failures.front(), is evaluated only when the assertion fails,
    // which is when failures is not empty.
    ASSERT_TRUE(failures.empty()) << failures.front().reason.toStdString();
    compareWithGolden(picture, "star-radial-shadow");
}

TEST(Golden, PictureColourisedBlurredWavedAndFlipped)
{
    // A 40 × 30 gradient: red is x × 6 (at most 234), green is y × 8 (at most 232) and blue is
    // 0x40, so every value fits in a byte.
    QImage photo = gfx::createBitmap(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            gfx::pixels(photo)[y * 40 + x] =
                0xFF000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 8) << 8 | 0x40;
    const QString path = testRoot() + QStringLiteral("/golden/photo.png");
    QDir().mkpath(testRoot() + QStringLiteral("/golden"));
    ASSERT_TRUE(gfx::writePng(photo, path));

    Document document = canvas(200, 160);
    document.canvas.settings.background = 0xFFE0F0FFu;
    auto image = std::make_unique<ImageObject>();
    ASSERT_TRUE(image->loadPicture(path));
    auto& p = image->properties();
    p.centreX = 100;
    p.centreY = 80;
    p.scaleX = 3.5f;
    p.scaleY = 3.5f;
    p.flipHorizontal = 1;
    p.fill.type = std::int32_t(FillType::Solid);
    p.fill.colour1 = 0xFF2E7D32u;
    p.fill.colourise = 1;
    p.colour.contrast = 1.3f;
    p.colour.tint = 0xC0FFFFFFu;
    // Each filter here takes a float in its first four parameter bytes: 3 for type 12 and 4 for
    // type 11. findOrAdd adds the item when the image does not already have it.
    FilterItem* blur = image->filters().findOrAdd(12);
    const float radius = 3.0f;
    std::memcpy(blur->parameters(), &radius, 4);
    FilterItem* wave = image->filters().findOrAdd(11);
    const float amplitude = 4.0f;
    std::memcpy(wave->parameters(), &amplitude, 4);
    document.objects.append(std::move(image));
    const QImage picture = exportPicture(document, false, 100.0f);
    compareWithGolden(picture, "picture-colourise-blur");
}

TEST(Golden, GroupOfRotatedShapesWithLinearGradient)
{
    Document document = canvas(240, 200);
    // The background colour has alpha 0, so the group is drawn over a transparent canvas.
    document.canvas.settings.background = 0x00FFFFFFu;
    auto group = std::make_unique<GroupObject>();
    const QString star = starShape();
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_unique<VectorObject>();
        child->data().isShape = 1;
        child->data().textMode = 1;
        child->data().warp.setP(1, 70.0f);
        ASSERT_TRUE(child->data().text.setText(star));
        child->properties().centreX = float(50 + 60 * i);
        child->properties().centreY = float(60 + 20 * i);
        child->properties().rotation = float(25 * i);
        // The added 0x300000 × i changes only the red byte. For i = 2 it adds 0x60 to red 0x15,
        // giving 0x75, with no carry into alpha.
        child->properties().fill.colour1 = 0xFF1565C0u + std::uint32_t(0x300000 * i);
        group->children().append(std::move(child));
    }
    auto& p = group->properties();
    p.centreX = 120;
    p.centreY = 100;
    p.rotation = -10;
    p.fill.type = std::int32_t(FillType::Linear);
    p.fill.colour1 = 0xFFFFFFFFu;
    p.fill.colour2 = 0xFF80CBC4u;
    p.fill.angle = 45;
    p.fill.cycles = 1;
    document.objects.append(std::move(group));
    const QImage picture = exportPicture(document, false, 100.0f);
    compareWithGolden(picture, "group-linear");
}
