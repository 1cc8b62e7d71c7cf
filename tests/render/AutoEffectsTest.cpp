/*
 * Tests the auto-effect routines on a blue "Logo" text object and a small loaded picture, both
 * built fresh by the helpers below for every test. The colour and geometry helpers are checked
 * first on hand-made bitmaps. Then come which effects each kind of object accepts, where in an
 * ObjectList each effect puts the object it adds, and which properties of the selected object, its
 * added copy or its shadow change. Saving a document with effect pictures and then deleting their
 * temporary files shows that those pictures travel inside the saved logo.
 */
#include "RenderTestSupport.h"

#include "document/ImageObject.h"
#include "document/ProjectFile.h"
#include "document/VectorObject.h"
#include "platform/StringTable.h"
#include "render/AutoEffects.h"

#include "support/TestFolders.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>

using namespace autoeffect;

namespace {

// A simple text "Logo", 60 pixels high, solid blue, at (100, 80).
std::unique_ptr<VectorObject> logoText()
{
    auto text = std::make_unique<VectorObject>();
    EXPECT_TRUE(text->setText(QStringLiteral("Logo")));
    text->data().textMode = std::int32_t(TextMode::Simple);
    text->data().warp.setP(1, 60.0f);
    text->properties().centreX = 100;
    text->properties().centreY = 80;
    text->properties().fill.colour1 = 0xFF2060A0u;
    text->properties().fill.colour2 = 0xFF2060A0u;
    return text;
}

// Writes a 30×20 PNG of one colour under the test root, loads it as an image object and centres it
// at (60, 40); EXPECT_TRUE records a failed load without stopping the calling test.
std::unique_ptr<ImageObject> picture()
{
    const QString path = testRoot() + QStringLiteral("/effects/photo.png");
    writeTestFile(path, pngBytes(30, 20, QColor(200, 120, 40)));
    auto image = std::make_unique<ImageObject>();
    EXPECT_TRUE(image->loadPicture(path));
    image->properties().centreX = 60;
    image->properties().centreY = 40;
    return image;
}

// Looks up the string-table entry at a fixed base plus the effect index; each added object is
// expected to carry this as its name.
QString label(int effect)
{
    return StringTable::instance().text(1776 + effect);
}

// Copies sizeof(ObjectProperties) raw bytes of the object's properties, so a test can check
// exactly which byte ranges an effect changed.
QByteArray propertyBytes(const LogoObject& object)
{
    return QByteArray(reinterpret_cast<const char*>(&object.properties()),
                      sizeof(ObjectProperties));
}

} // namespace

TEST(AutoEffects, Helpers)
{
    // brighter adds the amount to each colour channel, clamps it to 0–255 and makes the result
    // opaque: 0xF0 + 30 caps at 0xFF, 0x10 + 30 = 0x2E, 0x05 + 30 = 0x23, and alpha 0x80 becomes
    // 0xFF.
    EXPECT_EQ(brighter(0x80F01005u, 30), 0xFFFF2E23u);
    // A negative amount clamps at zero: 0x10 − 30 leaves 0 in every channel.
    EXPECT_EQ(brighter(0xFF101010u, -30), 0xFF000000u);
    EXPECT_EQ(rotatedSize(10, 20, 90), QSize(20, 10));
    // At 45 degrees each side becomes 10·cos45 + 10·sin45 ≈ 14.14, giving 14.
    EXPECT_EQ(rotatedSize(10, 10, 45), QSize(14, 14));
    // Grey stays grey under saturation; brightness 0.5 on opaque adds half of full scale.
    EXPECT_EQ(adjusted(0xFF404040u, 1.5f, 0.5f), 0xFFC0C0C0u);

    QImage bitmap = gfx::createBitmap(10, 7);
    // Row 3, column 4 of a 10-wide bitmap; every other pixel stays transparent.
    gfx::pixels(bitmap)[3 * 10 + 4] = 0xFF112233u; // one pixel left of centre
    const QImage cropped = cropTransparentBorders(bitmap);
    // The crop keeps columns 3–6 and rows 2–4, taking three columns off each side and two rows off
    // the top and bottom, so the lone pixel lands at (1, 1).
    EXPECT_EQ(cropped.size(), QSize(4, 3)); // symmetric cuts leave more than two columns and rows
    EXPECT_EQ(pixelAt(cropped, 1, 1), 0xFF112233u);

    QImage a = bitmapFrom(3, 1, {0xFF0000FFu, 0x80000000u, 0x00123456u});
    const QImage b = bitmapFrom(3, 1, {0x40000000u, 0xFF000000u, 0xFF000000u});
    // Each pixel of a keeps its colour while its alpha is multiplied by (255 − b's alpha)/255: 255
    // × 191/255 = 191 = 0xBF for the first, full alpha in b clears the second, and an already
    // transparent pixel keeps 0x123456.
    knockOut(a, b);
    EXPECT_EQ(allPixels(a), (std::vector<std::uint32_t>{0xBF0000FFu, 0x00000000u, 0x00123456u}));

    QImage unchanged = bitmapFrom(2, 2, {1, 2, 3, 4});
    // With these arguments, skew and taper leave a 2×2 bitmap exactly as it was.
    skew(unchanged, 99);
    taper(unchanged, 99, 50);
    EXPECT_EQ(allPixels(unchanged), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    QImage column = gfx::createBitmap(10, 10);
    column.fill(0xFFFFFFFFu);
    taper(column, 150, 50); // rows narrow towards the top
    // The top row loses its left edge but keeps its middle, while the bottom row keeps its full
    // width.
    EXPECT_EQ(pixelAt(column, 0, 0) >> 24, 0u);
    EXPECT_EQ(pixelAt(column, 5, 0) >> 24, 255u);
    EXPECT_EQ(pixelAt(column, 0, 9) >> 24, 255u);
}

TEST(AutoEffects, Availability)
{
    auto text = logoText();
    auto image = picture();
    // The text takes every effect, while a picture takes only effects 0 to 3.
    for (int effect = 0; effect < kAutoEffectCount; ++effect) {
        EXPECT_TRUE(isAutoEffectAvailable(*text, effect)) << effect;
        EXPECT_EQ(isAutoEffectAvailable(*image, effect), effect <= 3) << effect;
    }
    // Turning 3D on for the text keeps effect 3 but takes effect 4 away; 10 and −1 are refused as
    // well.
    text->settings3D().enabled = 1;
    EXPECT_TRUE(isAutoEffectAvailable(*text, 3));
    EXPECT_FALSE(isAutoEffectAvailable(*text, 4));
    EXPECT_FALSE(isAutoEffectAvailable(*text, 10));
    EXPECT_FALSE(isAutoEffectAvailable(*text, -1));
}

TEST(AutoEffects, EachEffectAddsTheRightObjectInTheRightPlace)
{
    // The picture sits at index 0 and the text at index 1, and the effect goes on the text. A
    // newIndex of 1 puts the new object below the text, which moves to 2. A newIndex of 2 puts it
    // above. Effect 6 adds nothing.
    const struct {
        int effect;
        int added;    // objects added
        int newIndex; // where the new one stands, -1 when none
        ObjectKind kind;
    } cases[] = {
        {0, 1, 1, ObjectKind::Image},   {1, 1, 1, ObjectKind::Image},
        {2, 1, 1, ObjectKind::Image},   {3, 1, 2, ObjectKind::Image},
        {4, 1, 2, ObjectKind::Vector},  {5, 1, 2, ObjectKind::Vector},
        {6, 0, -1, ObjectKind::Vector}, {7, 1, 1, ObjectKind::Image},
        {8, 1, 2, ObjectKind::Vector},  {9, 1, 2, ObjectKind::Vector},
    };
    for (const auto& c : cases) {
        ObjectList list;
        list.append(picture()); // something below, so indices are not trivially 0
        list.append(logoText());
        LogoObject* text = list.at(1);
        // ASSERT ends the whole test at the first effect that fails or adds the wrong number of
        // objects, since the later checks index into the list.
        ASSERT_TRUE(applyAutoEffect(testPipeline(), list, 1, c.effect)) << c.effect;
        ASSERT_EQ(list.count(), 2 + c.added) << c.effect;
        if (c.newIndex < 0)
            continue;
        LogoObject* added = list.at(c.newIndex);
        EXPECT_NE(added, text) << c.effect;
        EXPECT_EQ(added->kind(), c.kind) << c.effect;
        EXPECT_EQ(added->name(), label(c.effect)) << c.effect;
        // The text moves up one place only when the new object went in below it.
        EXPECT_EQ(list.indexOf(text), c.newIndex == 1 ? 2 : 1) << c.effect;
        // The added object must render through the pipeline on its own.
        ASSERT_TRUE(testPipeline().update(*added)) << c.effect;
        if (c.kind == ObjectKind::Image) {
            // Every effect that adds a picture must leave it embedded.
            EXPECT_TRUE(static_cast<ImageObject*>(added)->isEmbedded()) << c.effect;
        }
    }
}

TEST(AutoEffects, ShadowPicturesAndTheObjectsOwnShadow)
{
    ObjectList list;
    list.append(logoText());
    LogoObject* text = list.at(0);
    // The first shadow goes in below the text at index 0. Applying the effect again to the text,
    // now at index 1, adds a second shadow below it, so the text ends at index 2.
    ASSERT_TRUE(applyAutoEffect(testPipeline(), list, 0, int(AutoEffect::RightShadow)));
    ASSERT_TRUE(applyAutoEffect(testPipeline(), list, 1, int(AutoEffect::RightShadow)));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(2), text);
    EXPECT_FALSE(text->properties().shadow.on);
    for (int i = 0; i < 2; ++i) {
        // Both shadow pictures are stretched to twice the width and half the height, left
        // unrotated and moved right and down from the text's centre (100, 80). Their own shadow
        // stays off, though its colour and blur are set.
        const ObjectProperties& s = list.at(i)->properties();
        EXPECT_EQ(field(s.scaleX), 2.0f);
        EXPECT_EQ(field(s.scaleY), 0.5f);
        EXPECT_EQ(field(s.rotation), 0.0f);
        EXPECT_GT(field(s.centreX), 100.0f); // moved right by half the shadow's width
        EXPECT_GT(field(s.centreY), 80.0f);
        EXPECT_FALSE(s.shadow.on);
        EXPECT_EQ(field(s.shadow.colour), 0x80000000u);
        EXPECT_EQ(field(s.shadow.blurRadius), 5.5f);
    }
}

TEST(AutoEffects, MirrorCyclesFollowTheSelectionsShape)
{
    ObjectList wide;
    wide.append(logoText());
    // The wide text gets its reflection added above it, at index 1.
    ASSERT_TRUE(applyAutoEffect(testPipeline(), wide, 0, int(AutoEffect::Mirror)));
    const ObjectProperties& r = wide.at(1)->properties();
    // The reflection is flipped and faded by a linear fill from opaque white to transparent white
    // at 270 degrees, under a tint with alpha 0xC0.
    EXPECT_TRUE(r.flipVertical);
    EXPECT_EQ(field(r.colour.tint), 0xC0FFFFFFu);
    EXPECT_EQ(field(r.fill.type), std::int32_t(FillType::Linear));
    EXPECT_EQ(field(r.fill.colour1), 0xFFFFFFFFu);
    EXPECT_EQ(field(r.fill.colour2), 0x00FFFFFFu);
    EXPECT_EQ(field(r.fill.angle), 270.0f);
    EXPECT_GT(field(r.fill.cycles), 1.0f); // wider than tall: width over height
    EXPECT_EQ(wide.at(1)->filters().find(12)->size(), 13);

    ObjectList tall;
    tall.append(logoText());
    // After a 90-degree turn, cycles stay at 1 and the reflection's rotation is 270.
    tall.at(0)->properties().rotation = 90; // the selection is now taller than wide
    ASSERT_TRUE(applyAutoEffect(testPipeline(), tall, 0, int(AutoEffect::Mirror)));
    EXPECT_EQ(field(tall.at(1)->properties().fill.cycles), 1.0f);
    EXPECT_EQ(field(tall.at(1)->properties().rotation), 270.0f);
}

TEST(AutoEffects, GlowAndOutlineStrokeOnPictures)
{
    ObjectList list;
    list.append(picture());
    LogoObject* image = list.at(0);
    // Raw bytes are taken before and after, so the check covers every field and not only the named
    // ones.
    const QByteArray before = propertyBytes(*image);
    ASSERT_TRUE(applyAutoEffect(testPipeline(), list, 0, int(AutoEffect::Glow)));
    const QByteArray after = propertyBytes(*image);
    // Only the shadow settings (offsets 171 to 187) changed.
    EXPECT_EQ(after.left(171), before.left(171));
    EXPECT_EQ(after.mid(188), before.mid(188));
    EXPECT_TRUE(image->properties().shadow.on);
    EXPECT_EQ(field(image->properties().shadow.blurRadius), 12.0f);
    // Glow changes the picture's own settings and adds no object.
    EXPECT_EQ(list.count(), 1);

    const QByteArray glowing = propertyBytes(*image);
    // Outline stroke on a picture still reports success, but it adds no object and leaves every
    // property byte as the glow left it.
    EXPECT_TRUE(applyAutoEffect(testPipeline(), list, 0, int(AutoEffect::OutlineStroke)));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(propertyBytes(*image), glowing);
}

TEST(AutoEffects, EffectPicturesAreEmbeddedInSavedLogos)
{
    Document document;
    document.objects.append(logoText());
    // Front shadow adds a picture below the text. Outline stroke on the text, now at index 1, adds
    // a second one, and the reload below finds both pictures ahead of the text.
    ASSERT_TRUE(applyAutoEffect(testPipeline(), document.objects, 0, int(AutoEffect::FrontShadow)));
    ASSERT_TRUE(
        applyAutoEffect(testPipeline(), document.objects, 1, int(AutoEffect::OutlineStroke)));
    QDir().mkpath(testRoot() + QStringLiteral("/effects"));
    const QString path = testRoot() + QStringLiteral("/effects/logo.qzl");
    ASSERT_TRUE(saveProject(document, path, Embedding::Template).ok);
    // The pictures' temporary files are deleted after saving, so the reload can only get them from
    // the saved logo.
    QStringList temporary;
    for (const auto& object : document.objects)
        if (object->kind() == ObjectKind::Image)
            temporary << static_cast<ImageObject&>(*object).data().path.text();
    ASSERT_EQ(temporary.size(), 2);
    for (const QString& file : temporary)
        ASSERT_TRUE(QFile::remove(file));
    Document loaded;
    const ProjectResult result = loadProject(loaded, path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // updateAll must succeed on the loaded objects, and each picture must come back non-null and
    // not waiting for an update.
    ASSERT_TRUE(testPipeline().updateAll(loaded.objects));
    ASSERT_EQ(loaded.objects.count(), 3);
    for (int i = 0; i < 2; ++i) {
        auto* image = static_cast<ImageObject*>(loaded.objects.at(i));
        EXPECT_FALSE(image->picture().isNull()) << i;
        EXPECT_FALSE(image->needsUpdate()) << i;
    }
}

TEST(AutoEffects, StyledCopiesCarryTheirFills)
{
    // c is the fill colour logoText gives the text.
    const Argb c = 0xFF2060A0u;
    struct Expected {
        int effect;
        Argb objectColour1, objectColour2; // the object's gradient afterwards
        std::int32_t copyFillType;
        Argb copyColour1;
        float copyDx, copyDy;
        bool copyOutline;
        float copyOutlineWidth;
    };
    // For effect 4, brighter(c, 60) turns 0x20 into 0x5C, 0x60 into 0x9C and 0xA0 into 0xDC,
    // giving 0xFF5C9CDC; its copy sits at (102, 76) with an outline of width 5.
    const Expected cases[] = {
        {4, brighter(c, 60), c, 1, 0x00FFFFFFu, 2, -4, true, 5},
        {5, brighter(c, -64), brighter(c, 64), 2, brighter(c, 64), -3, 3, false, 0},
        {8, brighter(c, 80), brighter(c, -80), 2, brighter(c, -80), 2, -2, false, 5},
    };
    for (const Expected& e : cases) {
        ObjectList list;
        list.append(logoText());
        ASSERT_TRUE(applyAutoEffect(testPipeline(), list, 0, e.effect)) << e.effect;
        const auto& object = static_cast<VectorObject&>(*list.at(0));
        const auto& copy = static_cast<VectorObject&>(*list.at(1));
        // Every case turns the object's own fill into a 90-degree linear gradient between the two
        // listed colours.
        EXPECT_EQ(field(object.properties().fill.type), std::int32_t(FillType::Linear)) << e.effect;
        EXPECT_EQ(field(object.properties().fill.colour1), e.objectColour1) << e.effect;
        EXPECT_EQ(field(object.properties().fill.colour2), e.objectColour2) << e.effect;
        EXPECT_EQ(field(object.properties().fill.angle), 90.0f) << e.effect;
        EXPECT_GT(field(object.properties().fill.cycles), 1.0f) << e.effect; // wider than tall
        EXPECT_EQ(field(copy.properties().fill.type), e.copyFillType) << e.effect;
        EXPECT_EQ(field(copy.properties().fill.colour1), e.copyColour1) << e.effect;
        EXPECT_EQ(field(copy.properties().centreX), 100.0f + e.copyDx) << e.effect;
        EXPECT_EQ(field(copy.properties().centreY), 80.0f + e.copyDy) << e.effect;
        EXPECT_FALSE(copy.properties().shadow.on) << e.effect;
        EXPECT_EQ(bool(copy.data().outlineOn), e.copyOutline) << e.effect;
        // The width is checked whenever the table gives one, so effect 8's width is checked
        // although its outline is off.
        if (e.copyOutlineWidth > 0) {
            EXPECT_EQ(field(copy.data().outlineWidth), e.copyOutlineWidth) << e.effect;
        }
    }
    // 3D feel leaves the object's shadow on with its new settings; metal takes it off.
    ObjectList feel;
    feel.append(logoText());
    ASSERT_TRUE(applyAutoEffect(testPipeline(), feel, 0, int(AutoEffect::ThreeDFeel)));
    EXPECT_TRUE(feel.at(0)->properties().shadow.on);
    EXPECT_EQ(field(feel.at(0)->properties().shadow.colour), 0x96000000u);
    ObjectList raised;
    raised.append(logoText());
    ASSERT_TRUE(applyAutoEffect(testPipeline(), raised, 0, int(AutoEffect::Raised)));
    // Raised gives the object a tint with alpha 0xBE and an outline 60 levels darker than c. Its
    // copy gets an outline colour from adjusted(c, 1.5, 0.5) and sits one pixel above the text's
    // centre.
    EXPECT_EQ(field(raised.at(0)->properties().colour.tint), 0xBEFFFFFFu);
    EXPECT_EQ(field(static_cast<VectorObject&>(*raised.at(0)).data().outlineColour),
              brighter(c, -60));
    EXPECT_EQ(field(static_cast<VectorObject&>(*raised.at(1)).data().outlineColour),
              adjusted(c, 1.5f, 0.5f));
    EXPECT_EQ(field(raised.at(1)->properties().centreY), 79.0f);
}
