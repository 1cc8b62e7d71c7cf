/*
 * Covers the layer that turns panel values into object changes. applyProperty writes a code's
 * PanelState fields into the selected objects of an ObjectList, and beginRecordFor picks the undo
 * record to push first. It also covers the range checks, publishing object values back into the
 * panel, and resetting effect groups. Helpers build texts in each warp mode and an image with a
 * picture fill, all with dirty flags cleared, so a test can see which render stage a change
 * raises. storedBytes flattens an object's stored state, so "nothing changed" is checked byte for
 * byte. A table of code cases drives the main test: each case sets one panel field, applies its
 * code, checks the value and stage, then applies it again to show a repeat changes nothing.
 */
#include "editor/PropertyChanges.h"
#include "editor/EffectGroups.h"
#include "editor/Publish.h"
#include "editor/SharedBuffers.h"
#include "editor/undo/UndoRecorder.h"

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/ObjectList.h"
#include "document/VectorObject.h"
#include "support/TestEngine.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace editor;
using namespace editor::property;

namespace {

// A text in the mode with the starting warp the creating command gives it, dirty flags clear.
std::unique_ptr<VectorObject> textObject(TextMode mode = TextMode::Simple)
{
    auto text = std::make_unique<VectorObject>();
    // A failed setText is recorded as a test failure, but the object is still returned.
    EXPECT_TRUE(text->setText(QStringLiteral("Logo")));
    text->setTextMode(mode);
    // Simple and any other mode keep an all-zero warp.
    WarpParams warp{};
    if (mode == TextMode::Circular) {
        warp.setP(0, 150.0f);
        warp.setP(1, 60.0f);
    } else if (mode == TextMode::Wavy) {
        warp.setP(1, 60.0f);
        warp.setP(2, 1.0f);
        warp.setP(4, 0.5f);
    } else if (mode == TextMode::Concave) {
        warp.setP(0, 300.0f);
        warp.setP(1, 100.0f);
        warp.setP(2, -0.5f);
    }
    text->setWarp(warp);
    text->setCentre(200, 150);
    // Clearing the flags last hides the stages the setters above raised.
    text->dirty().clearAll();
    return text;
}

// An image with no picture loaded, centred at (100, 100), dirty flags clear.
std::unique_ptr<ImageObject> imageObject()
{
    auto image = std::make_unique<ImageObject>();
    image->setCentre(100, 100);
    image->dirty().clearAll();
    return image;
}

// A readable picture file for the picture fill.
QString picturePath()
{
    // Each call rewrites the same 8 × 8 file, so two calls in one case yield equal paths.
    const QString path = testRoot() + QStringLiteral("/properties/fill.png");
    writeTestFile(path, pngBytes(8, 8, Qt::blue));
    return path;
}

// The object is selected before it is appended; the list owns it through the unique_ptr, so the
// returned reference holds while it stays in the list.
LogoObject& addSelected(ObjectList& list, std::unique_ptr<LogoObject> object)
{
    object->setSelected(true);
    LogoObject& added = *object;
    list.append(std::move(object));
    return added;
}

// Every stored byte of an object: the property block, filter records and, for vector objects,
// the vector and 3D blocks. The selected flag is not part of what a property change may touch,
// but is included: no change may touch it either.
QByteArray storedBytes(const LogoObject& object)
{
    QByteArray bytes(reinterpret_cast<const char*>(&object.properties()), sizeof(ObjectProperties));
    for (int i = 0; i < object.filters().count(); ++i)
        bytes += object.filters().at(i).bytes();
    // Only vector objects carry the vector and 3D blocks.
    if (object.kind() == ObjectKind::Vector) {
        const auto& vector = static_cast<const VectorObject&>(object);
        bytes += QByteArray(reinterpret_cast<const char*>(&vector.data()), sizeof(VectorData));
        bytes += QByteArray(reinterpret_cast<const char*>(&vector.settings3D()),
                            sizeof(Object3DSettings));
    }
    return bytes;
}

// Gives -1 when there is no blur filter, otherwise the float at the start of its parameters.
float blurRadius(const LogoObject& object)
{
    const FilterItem* blur = object.filters().find(FilterType::Blur);
    if (!blur)
        return -1;
    float radius;
    // memcpy reads the float from the byte buffer without casting the pointer.
    std::memcpy(&radius, blur->parameters(), sizeof radius);
    return radius;
}

enum class Target { Simple, Circular, Concave, Wavy, Image };

// Builds a fresh object for a case's target with its dirty flags clear.
std::unique_ptr<LogoObject> make(Target target)
{
    switch (target) {
    case Target::Circular:
        return textObject(TextMode::Circular);
    case Target::Concave:
        return textObject(TextMode::Concave);
    case Target::Wavy:
        return textObject(TextMode::Wavy);
    case Target::Image: {
        auto image = imageObject();
        FillSettings fill = image->properties().fill;
        fill.type = std::int32_t(FillType::Picture);
        // Setting the fill raises a stage, so the flags are cleared again below.
        image->setFill(fill);
        image->dirty().clearAll();
        return image;
    }
    case Target::Simple:
        break;
    }
    // Simple falls through to a plain text.
    return textObject();
}

// Unchecked downcast; every case that calls it has a text target.
const VectorObject& vec(const LogoObject& object)
{
    return static_cast<const VectorObject&>(object);
}

// One property code under test: a trace label, the code, the object it runs on, how it fills the
// panel, what the object must then hold, and the stage it must raise.
struct CodeCase {
    const char* what;
    int code;
    Target target;
    std::function<void(PanelState&)> set;
    std::function<bool(const LogoObject&)> written;
    std::optional<Dirty> dirty; // rotation feeds no render stage
};

const std::vector<CodeCase>& codeCases()
{
    // Worked examples include the following: opacity 128 becomes the top byte of the tint
    // (0x80FFFFFF), tint red 10 the second byte (0xFF0AFFFF), and tint blue 0 the low byte.
    // Contrast 50 becomes 1.5, brightness -20 becomes -0.2 and saturation -100 becomes 0.0.
    // Frequency 150 is stored as 1.5 and amplitude -30 as -0.3, while phase is kept as 90.
    static const std::vector<CodeCase> cases{
        {"opacity", kOpacity, Target::Simple, [](PanelState& s) { s.object.opacity = 128; },
         [](const LogoObject& o) { return o.properties().colour.tint == 0x80FFFFFFu; },
         Dirty::Colour},
        {"rotation", kRotation, Target::Simple, [](PanelState& s) { s.object.rotation = 45; },
         [](const LogoObject& o) { return o.properties().rotation == 45.0f; }, std::nullopt},
        {"flip horizontally", kFlipHorizontal, Target::Image,
         [](PanelState& s) { s.object.flipHorizontal = 1; },
         [](const LogoObject& o) {
             // Flipping one axis leaves the other at 0.
             return o.properties().flipHorizontal == 1 && o.properties().flipVertical == 0;
         },
         Dirty::Flip},
        {"flip vertically", kFlipVertical, Target::Simple,
         [](PanelState& s) { s.object.flipVertical = 1; },
         [](const LogoObject& o) { return o.properties().flipVertical == 1; }, Dirty::Flip},
        {"font", kFont, Target::Simple,
         [](PanelState& s) {
             // Starts from the default font so only the face and italic differ.
             setDefaultFont(s.object.font);
             ASSERT_TRUE(s.object.font.faceName.setText(QStringLiteral("Liberation Serif")));
             s.object.font.italic = 1;
         },
         [](const LogoObject& o) {
             return vec(o).data().font.faceName.text() == QStringLiteral("Liberation Serif") &&
                    vec(o).data().font.italic == 1;
         },
         Dirty::Outline},
        {"text", kText, Target::Simple,
         [](PanelState& s) { ASSERT_TRUE(s.object.text.setText(QStringLiteral("Café"))); },
         [](const LogoObject& o) { return vec(o).data().text.text() == QStringLiteral("Café"); },
         Dirty::Outline},
        {"character spacing", kCharSpacing, Target::Wavy,
         [](PanelState& s) { s.text.charSpacing = 40; },
         [](const LogoObject& o) { return vec(o).data().charSpacing == 40; }, Dirty::Outline},
        {"character rotation", kCharRotation, Target::Simple,
         [](PanelState& s) { s.text.charRotation = 30; },
         [](const LogoObject& o) { return vec(o).data().charRotation == 30.0f; }, Dirty::Outline},
        {"radius is P0 + 600", kRadius, Target::Circular,
         [](PanelState& s) { s.text.radius = 450; },
         [](const LogoObject& o) { return vec(o).data().warp.p(0) == -150.0f; }, Dirty::Warp},
        {"concavity and edge", kConcavity, Target::Concave,
         [](PanelState& s) {
             // Concavity -40 is stored as -0.4 in P2, and the bottom edge as integer 2 in slot 3.
             s.text.concavity = -40;
             s.text.edgeMode = kEdgeBottom;
         },
         [](const LogoObject& o) {
             return vec(o).data().warp.p(2) == -0.4f && vec(o).data().warp.pInt(3) == 2;
         },
         Dirty::Warp},
        {"frequency", kFrequency, Target::Wavy, [](PanelState& s) { s.text.frequency = 150; },
         [](const LogoObject& o) { return vec(o).data().warp.p(2) == 1.5f; }, Dirty::Warp},
        {"phase", kPhase, Target::Wavy, [](PanelState& s) { s.text.phase = 90; },
         [](const LogoObject& o) { return vec(o).data().warp.p(3) == 90.0f; }, Dirty::Warp},
        {"amplitude", kAmplitude, Target::Wavy, [](PanelState& s) { s.text.amplitude = -30; },
         [](const LogoObject& o) { return vec(o).data().warp.p(4) == -0.3f; }, Dirty::Warp},
        {"vertical wave", kVerticalWave, Target::Wavy,
         [](PanelState& s) { s.text.verticalWave = 1; },
         [](const LogoObject& o) { return vec(o).data().warp.pInt(5) == 1; }, Dirty::Warp},
        {"contrast", kContrast, Target::Image, [](PanelState& s) { s.adjust.contrast = 50; },
         [](const LogoObject& o) { return o.properties().colour.contrast == 1.5f; }, Dirty::Colour},
        {"brightness", kBrightness, Target::Simple,
         [](PanelState& s) { s.adjust.brightness = -20; },
         [](const LogoObject& o) { return o.properties().colour.brightness == -0.2f; },
         Dirty::Colour},
        {"saturation", kSaturation, Target::Simple,
         [](PanelState& s) { s.adjust.saturation = -100; },
         [](const LogoObject& o) { return o.properties().colour.saturation == 0.0f; },
         Dirty::Colour},
        {"hue", kHue, Target::Simple, [](PanelState& s) { s.adjust.hue = -90; },
         [](const LogoObject& o) { return o.properties().colour.hue == -90.0f; }, Dirty::Colour},
        {"tint red keeps the opacity", kTintRed, Target::Simple,
         [](PanelState& s) { s.adjust.tintRed = 10; },
         [](const LogoObject& o) { return o.properties().colour.tint == 0xFF0AFFFFu; },
         Dirty::Colour},
        {"tint blue", kTintBlue, Target::Simple, [](PanelState& s) { s.adjust.tintBlue = 0; },
         [](const LogoObject& o) { return o.properties().colour.tint == 0xFFFFFF00u; },
         Dirty::Colour},
        {"gradient", 127, Target::Image,
         [](PanelState& s) {
             // Panel colour 0x0000FF with alpha 128 is stored as 0x80FF0000: alpha goes to the top
             // byte and the outer colour bytes swap. A cycles value of 250 is stored as 2.5.
             s.gradient = {0x0000FF, 128, 0x00FF00, 255, 30, 250, 1, 1, kModeAdjust};
         },
         [](const LogoObject& o) {
             const FillSettings& f = o.properties().fill;
             // In adjust mode the colour hue stays 0 even though a gradient is written.
             return f.type == 3 && f.colour1 == 0x80FF0000u && f.colour2 == 0xFF00FF00u &&
                    f.angle == 30.0f && f.cycles == 2.5f && f.gammaCorrection == 1 &&
                    f.colourise == 0 && o.properties().colour.hue == 0.0f;
         },
         Dirty::Fill},
        {"gradient start colour takes the hue", kGradientFirst, Target::Simple,
         [](PanelState& s) {
             // Cycles 100 give 1.0; colourise mode copies the panel hue of 40 into the object.
             s.gradient = {0x000000, 255, 0xFFFFFF, 255, 0, 100, 0, 0, kModeColourise};
             s.adjust.hue = 40;
         },
         [](const LogoObject& o) {
             const FillSettings& f = o.properties().fill;
             return f.type == 2 && f.colour2 == 0xFFFFFFFFu && f.cycles == 1.0f &&
                    f.colourise == 1 && o.properties().colour.hue == 40.0f;
         },
         Dirty::Fill},
        {"solid colour takes the hue", kSolidColour, Target::Image,
         [](PanelState& s) {
             // 0xFF0000 with alpha 200 gives 0xC80000FF, since 200 is 0xC8 and the outer colour
             // bytes swap.
             s.solid = {0xFF0000, 200, kModeColourise};
             s.adjust.hue = 10;
         },
         [](const LogoObject& o) {
             const FillSettings& f = o.properties().fill;
             return f.type == 1 && f.colour1 == 0xC80000FFu && f.colourise == 1 &&
                    o.properties().colour.hue == 10.0f;
         },
         Dirty::Fill},
        {"solid alpha keeps the hue", 133, Target::Simple,
         [](PanelState& s) {
             // Alpha 20 is 0x14, giving 0x1400FF00; adjust mode leaves the hue at 0 despite the
             // panel's 10.
             s.solid = {0x00FF00, 20, kModeAdjust};
             s.adjust.hue = 10;
         },
         [](const LogoObject& o) {
             return o.properties().fill.colour1 == 0x1400FF00u && o.properties().colour.hue == 0.0f;
         },
         Dirty::Fill},
        {"picture fill", kPictureFill, Target::Simple,
         [](PanelState& s) { ASSERT_TRUE(s.pictureFill.path.setText(picturePath())); },
         [](const LogoObject& o) {
             // The path is compared with a second call that writes the same file again.
             return o.properties().fill.type == 4 &&
                    o.properties().fill.picturePath.text() == picturePath();
         },
         Dirty::Fill},
        {"picture tiling", kPictureTile, Target::Image,
         [](PanelState& s) {
             // The image's fill is already a picture, so only the tiling and the mode change.
             s.pictureFill = {{}, 1, kModeColourise};
         },
         [](const LogoObject& o) {
             return o.properties().fill.pictureTiled == 1 && o.properties().fill.colourise == 1;
         },
         Dirty::Fill},
        {"shadow", kShadowColour, Target::Image,
         [](PanelState& s) {
             // Blur 10 is stored as a radius of 2.5, a quarter, and colour 0x0000FF with alpha 128
             // as 0x80FF0000.
             s.shadow = {0x0000FF, 128, 5, -6, 10};
         },
         [](const LogoObject& o) {
             const ShadowSettings& sh = o.properties().shadow;
             return sh.on == 1 && sh.colour == 0x80FF0000u && sh.offsetX == 5.0f &&
                    sh.offsetY == -6.0f && sh.blurRadius == 2.5f;
         },
         Dirty::Shadow},
        {"shadow opacity 0 switches it off", 137, Target::Simple,
         [](PanelState& s) {
             // Zero opacity through this code turns the shadow off even with non-zero offsets.
             s.shadow = {0, 0, 5, 5, 10};
         },
         [](const LogoObject& o) { return o.properties().shadow.on == 0; }, Dirty::Shadow},
        {"shadow offset switches it on", kShadowOffsetY, Target::Simple,
         [](PanelState& s) {
             // Through the offset code the same zero opacity leaves the shadow on, with offsets 3
             // and 4 written.
             s.shadow = {0, 0, 3, 4, 0};
         },
         [](const LogoObject& o) {
             const ShadowSettings& sh = o.properties().shadow;
             return sh.on == 1 && sh.offsetX == 3.0f && sh.offsetY == 4.0f;
         },
         Dirty::Shadow},
        {"blur is a quarter of the amount", kBlur, Target::Image,
         [](PanelState& s) { s.blur.amount = 20; },
         [](const LogoObject& o) {
             const FilterItem* blur = o.filters().find(FilterType::Blur);
             // An amount of 20 gives a radius of 5; the byte after the float is checked to be 1.
             return blurRadius(o) == 5.0f && blur->parameters()[4] == 1;
         },
         Dirty::Filters},
        {"outline", 144, Target::Wavy,
         [](PanelState& s) {
             // A non-zero width turns the outline on; 0x0000FF with alpha 255 is stored as
             // 0xFFFF0000.
             s.outline = {0x0000FF, 255, 3};
         },
         [](const LogoObject& o) {
             const VectorData& d = vec(o).data();
             return d.outlineOn == 1 && d.outlineColour == 0xFFFF0000u && d.outlineWidth == 3.0f;
         },
         Dirty::Outline},
        {"outline of width 0 is off", 143, Target::Simple,
         [](PanelState& s) {
             // A width of 0 turns the outline off but still writes the colour.
             s.outline = {0x00FF00, 255, 0};
         },
         [](const LogoObject& o) {
             const VectorData& d = vec(o).data();
             return d.outlineOn == 0 && d.outlineColour == 0xFF00FF00u;
         },
         Dirty::Outline},
        {"average 3 x 3 adds type 1", 145, Target::Image,
         [](PanelState& s) { s.filters.average = 1; },
         [](const LogoObject& o) {
             // The flag adds exactly one filter record.
             return o.filters().count() == 1 && o.filters().contains(FilterType::Sharpen8);
         },
         Dirty::Filters},
        {"edge 3 x 3 adds type 5", 148, Target::Simple, [](PanelState& s) { s.filters.edge = 1; },
         [](const LogoObject& o) { return o.filters().contains(FilterType::HorizontalRelief); },
         Dirty::Filters},
        {"greyscale adds type 16", 150, Target::Simple,
         [](PanelState& s) { s.filters.greyscale = 1; },
         [](const LogoObject& o) { return o.filters().contains(FilterType::Greyscale); },
         Dirty::Filters},
        {"sphere switches over", kSphere, Target::Simple, [](PanelState&) {},
         [](const LogoObject& o) { return o.filters().contains(FilterType::Sphere); },
         Dirty::Filters},
        {"view angle switches 3D on", kViewAngle, Target::Simple,
         [](PanelState& s) { s.threeD.viewAngle = 90.0f; },
         [](const LogoObject& o) {
             // Setting a 3D value also turns 3D on.
             return vec(o).settings3D().viewAngle == 90.0f && vec(o).settings3D().enabled == 1;
         },
         Dirty::Outline},
        {"3D slider 37 is stored as 37.0", kDepth, Target::Wavy,
         [](PanelState& s) { s.threeD.depth = 37; },
         [](const LogoObject& o) {
             return vec(o).settings3D().depth == 37.0f && vec(o).settings3D().enabled == 1;
         },
         Dirty::Outline},
        {"light vertical", kLightVertical, Target::Simple,
         [](PanelState& s) { s.threeD.lightVertical = -90; },
         [](const LogoObject& o) { return vec(o).settings3D().lightVertical == -90.0f; },
         Dirty::Outline},
        {"side texture", kSideTexture, Target::Simple,
         [](PanelState& s) {
             // Turning the side texture on needs a path, so one is set with it.
             s.threeD.sideTextureOn = 1;
             ASSERT_TRUE(s.threeD.texturePath.setText(QStringLiteral("/pictures/wood.png")));
         },
         [](const LogoObject& o) {
             const Object3DSettings& d = vec(o).settings3D();
             return d.sideTextureOn == 1 &&
                    d.texturePath.text() == QStringLiteral("/pictures/wood.png") && d.enabled == 1;
         },
         Dirty::Outline},
        {"light colour", kLightColour, Target::Simple,
         [](PanelState& s) { s.threeD.lightColour = 0x123456; },
         [](const LogoObject& o) { return vec(o).settings3D().lightColour == 0x123456u; },
         Dirty::Outline},
    };
    return cases;
}

} // namespace

TEST(PanelState, StartsZeroButForTheFontDefaults)
{
    const PanelState state = defaultPanelState();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&state);
    // The font's place inside PanelState, computed from two offsetof values, so the loop can skip
    // exactly that range.
    constexpr std::size_t fontStart =
        offsetof(PanelState, object) + offsetof(PanelObjectBlock, font);
    for (std::size_t i = 0; i < sizeof state; ++i)
        if (i < fontStart || i >= fontStart + sizeof(LogFont)) {
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
    const LogFont& font = state.object.font;
    EXPECT_EQ(field(font.height), 30);
    EXPECT_EQ(field(font.width), 0);
    EXPECT_EQ(field(font.weight), 400);
    EXPECT_EQ(font.italic + font.underline + font.strikeOut + font.charSet, 0);
    EXPECT_EQ(font.outPrecision, 1);
    EXPECT_EQ(font.clipPrecision, 2);
    EXPECT_EQ(font.quality, 1);
    EXPECT_EQ(font.pitchAndFamily, 22);
    EXPECT_EQ(font.faceName.text(), QStringLiteral("Arial"));

    // The shared buffers start with empty paths and a panel equal to the default state.
    const SharedBuffers buffers;
    EXPECT_TRUE(buffers.documentPath.isEmpty() && buffers.dropPath.isEmpty() &&
                buffers.newText.isEmpty());
    EXPECT_EQ(std::memcmp(&buffers.panel, &state, sizeof state), 0);
    EXPECT_EQ(field(buffers.canvasSetup.width), 1200.0);
}

TEST(PropertyChanges, EachCodeWritesItsValueAndRaisesItsStage)
{
    for (const CodeCase& c : codeCases()) {
        SCOPED_TRACE(c.what);
        ObjectList list;
        // A fresh list per case with a single selected object.
        LogoObject& object = addSelected(list, make(c.target));
        PanelState state = defaultPanelState();
        c.set(state);
        ASSERT_TRUE(isPropertyCode(c.code));
        // With one selection, rotation asks for a positions record and every other code for a copy
        // of the changed object.
        EXPECT_EQ(beginRecordFor(c.code, state, list),
                  c.code == kRotation ? BeginRecord::Positions : BeginRecord::ChangedObject);
        PropertyContext context;
        ASSERT_TRUE(applyProperty(c.code, state, list, context));
        EXPECT_TRUE(c.written(object));
        if (c.dirty) {
            EXPECT_TRUE(object.dirty().test(*c.dirty));
        }
        // No change may touch the selection.
        EXPECT_TRUE(object.isSelected());

        // The same value again changes nothing and raises nothing (the sphere's code switches).
        if (c.code != kSphere) {
            // Clearing the flags lets the repeat show that it raises no stage.
            object.dirty().clearAll();
            EXPECT_FALSE(applyProperty(c.code, state, list, context));
            EXPECT_FALSE(object.dirty().any());
        }
    }
}

// Bottom and top are selected and the middle text is not. Opacity is written to every selected
// object, while character spacing and the 3D turn are written only to the first selected, the
// lowest in the list.
TEST(PropertyChanges, AllSelectedOrFirstSelectedAsTheCodeSays)
{
    ObjectList list;
    LogoObject& bottom = addSelected(list, textObject());
    list.append(textObject());
    LogoObject& top = addSelected(list, textObject());
    PanelState state = defaultPanelState();
    state.object.opacity = 50;
    state.text.charSpacing = 12;
    state.threeD.turn = -45;

    // Two selected objects need a snapshot of the list for an opacity change.
    EXPECT_EQ(beginRecordFor(kOpacity, state, list), BeginRecord::ListSnapshot);
    EXPECT_EQ(beginRecordFor(kRotation, state, list), BeginRecord::Positions);
    PropertyContext context;
    ASSERT_TRUE(applyProperty(kOpacity, state, list, context));
    ASSERT_TRUE(applyProperty(kCharSpacing, state, list, context));
    ASSERT_TRUE(applyProperty(kTurn, state, list, context));
    EXPECT_EQ(alphaOf(bottom.properties().colour.tint), 50);
    EXPECT_EQ(alphaOf(top.properties().colour.tint), 50);
    // The unselected middle text keeps full opacity.
    EXPECT_EQ(alphaOf(list.at(1)->properties().colour.tint), 255);
    EXPECT_EQ(field(vec(bottom).data().charSpacing), 12);
    EXPECT_EQ(field(vec(top).data().charSpacing), 0);
    EXPECT_EQ(field(vec(bottom).settings3D().turn), -45.0f);
    // The top text never got the turn, so its 3D stays off.
    EXPECT_EQ(field(vec(top).settings3D().enabled), 0);
}

TEST(PropertyChanges, BeginPushesNothingForCodesWithoutAStepOrWithoutASelection)
{
    ObjectList list;
    list.append(textObject());
    const PanelState state = defaultPanelState();
    // With nothing selected no record is asked for.
    EXPECT_EQ(beginRecordFor(kOpacity, state, list), BeginRecord::None);
    list.at(0)->setSelected(true);
    // These codes never ask for a record, even with a selection; 101 and 111 also apply nothing.
    for (int code : {101, 111, kPlugin})
        EXPECT_EQ(beginRecordFor(code, state, list), BeginRecord::None) << code;
    PropertyContext context;
    EXPECT_FALSE(applyProperty(101, state, list, context));
    EXPECT_FALSE(applyProperty(111, state, list, context));
}

TEST(PropertyChanges, BeginPushesTheRecordItNames)
{
    // Records each push; the snapshot push returns false to show that pushBeginRecord passes the
    // failure on.
    struct Recorder final : UndoRecorder {
        std::vector<std::pair<BeginRecord, int>> pushed;
        bool pushPositions(const ObjectList&, float angle) override
        {
            pushed.emplace_back(BeginRecord::Positions, int(angle));
            return true;
        }
        bool pushChangedObject(const ObjectList&, int index) override
        {
            pushed.emplace_back(BeginRecord::ChangedObject, index);
            return true;
        }
        bool pushListSnapshot(const ObjectList&) override
        {
            pushed.emplace_back(BeginRecord::ListSnapshot, 0);
            return false;
        }
    } recorder;
    ObjectList list;
    list.append(textObject());
    addSelected(list, textObject());
    // None pushes nothing and still succeeds.
    EXPECT_TRUE(pushBeginRecord(BeginRecord::None, list, 0, recorder));
    // The changed object is pushed by its index, 1, the selected one.
    EXPECT_TRUE(pushBeginRecord(BeginRecord::ChangedObject, list, 0, recorder));
    EXPECT_TRUE(pushBeginRecord(BeginRecord::Positions, list, 30, recorder));
    EXPECT_FALSE(pushBeginRecord(BeginRecord::ListSnapshot, list, 0, recorder));
    const std::vector<std::pair<BeginRecord, int>> expected{{BeginRecord::ChangedObject, 1},
                                                            {BeginRecord::Positions, 30},
                                                            {BeginRecord::ListSnapshot, 0}};
    EXPECT_EQ(recorder.pushed, expected);
}

TEST(PropertyChanges, RotationInMultiSelectionTurnsTheArrangementOnce)
{
    // Three images at (100, 100), (300, 100) and (200, 300), each turned by 10.
    ObjectList list;
    const QPointF centres[] = {{100, 100}, {300, 100}, {200, 300}};
    for (QPointF c : centres) {
        LogoObject& object = addSelected(list, imageObject());
        object.setCentre(float(c.x()), float(c.y()));
        object.setRotation(10);
    }
    PanelState state = defaultPanelState();
    state.object.rotation = 90;
    PropertyContext context;
    context.multiSelection = true;
    context.groupCentre = {200, 200};
    // In a multi-selection, panel rotation 90 turns the arrangement about the group centre (200,
    // 200) by the change from groupAngle 0 to 90, and adds the same 90 to each object.
    ASSERT_TRUE(applyProperty(kRotation, state, list, context));
    EXPECT_EQ(context.groupAngle, 90.0f);
    // Clockwise on screen: the top-left object goes to the top right.
    const QPointF turned[] = {{300, 100}, {300, 300}, {100, 200}};
    for (int i = 0; i < 3; ++i) {
        const ObjectProperties& p = list.at(i)->properties();
        EXPECT_NEAR(p.centreX, turned[i].x(), 1e-3) << i;
        EXPECT_NEAR(p.centreY, turned[i].y(), 1e-3) << i;
        // Each object's own turn goes from 10 to 100.
        EXPECT_EQ(p.rotation, 100.0f) << i;
    }
    QByteArray before;
    for (const auto& object : list)
        before += storedBytes(*object);
    // groupAngle is already 90, so the same panel value turns nothing.
    EXPECT_FALSE(applyProperty(kRotation, state, list, context));
    QByteArray after;
    for (const auto& object : list)
        after += storedBytes(*object);
    EXPECT_EQ(before, after);
    EXPECT_EQ(context.groupAngle, 90.0f);
}

TEST(PropertyChanges, ValuesOutsideTheirRangeAndUnknownCodesChangeNothing)
{
    struct Refused {
        const char* what;
        int code;
        std::function<void(PanelState&)> set;
    };
    // NaN fails every comparison, so a depth of NaN must be refused as well as one just out of
    // range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Refused> refused{
        {"opacity 256", kOpacity, [](PanelState& s) { s.object.opacity = 256; }},
        {"opacity -1", kOpacity, [](PanelState& s) { s.object.opacity = -1; }},
        {"rotation 360", kRotation, [](PanelState& s) { s.object.rotation = 360; }},
        {"flip 2", kFlipHorizontal, [](PanelState& s) { s.object.flipHorizontal = 2; }},
        {"empty face", kFont, [](PanelState& s) { s.object.font.faceName.clear(); }},
        {"empty text", kText, [](PanelState&) {}},
        {"unterminated text", kText,
         [](PanelState& s) { std::memset(s.object.text.bytes, 'a', sizeof s.object.text.bytes); }},
        {"spacing 801", kCharSpacing, [](PanelState& s) { s.text.charSpacing = 801; }},
        {"radius 0", kRadius, [](PanelState& s) { s.text.radius = 0; }},
        {"concavity -91", kConcavity, [](PanelState& s) { s.text.concavity = -91; }},
        {"edge mode 3", kEdgeMode, [](PanelState& s) { s.text.edgeMode = 3; }},
        {"amplitude 101", kAmplitude, [](PanelState& s) { s.text.amplitude = 101; }},
        {"contrast 101", kContrast, [](PanelState& s) { s.adjust.contrast = 101; }},
        {"hue -181", kHue, [](PanelState& s) { s.adjust.hue = -181; }},
        {"tint 300", kTintGreen, [](PanelState& s) { s.adjust.tintGreen = 300; }},
        {"cycles 0", 128, [](PanelState& s) { s.gradient.alpha1 = 255; }},
        {"gradient alpha 256", 124,
         [](PanelState& s) { s.gradient = {0, 256, 0, 255, 0, 100, 0, 0, 0}; }},
        {"gradient hue 200", kGradientFirst,
         [](PanelState& s) {
             s.gradient = {0, 255, 0, 255, 0, 100, 0, 0, 0};
             s.adjust.hue = 200;
         }},
        {"solid mode 2", kSolidMode,
         [](PanelState& s) {
             s.solid = {0, 255, 2};
         }},
        {"no picture", kPictureFill,
         [](PanelState& s) {
             // A file named as a PNG that holds text, which cannot be loaded as a picture.
             const QString path = testRoot() + QStringLiteral("/properties/not-a-picture.png");
             writeTestFile(path, "not a picture");
             ASSERT_TRUE(s.pictureFill.path.setText(path));
         }},
        {"shadow radius 151", 140,
         [](PanelState& s) {
             s.shadow = {0, 255, 0, 0, 151};
         }},
        {"shadow offset 101", kShadowOffsetX, [](PanelState& s) { s.shadow.offsetX = 101; }},
        {"blur 101", kBlur, [](PanelState& s) { s.blur.amount = 101; }},
        {"outline width 17", 144,
         [](PanelState& s) {
             s.outline = {0, 255, 17};
         }},
        {"filter flag 2", 147, [](PanelState& s) { s.filters.emboss = 2; }},
        {"view angle 60", kViewAngle, [](PanelState& s) { s.threeD.viewAngle = 60; }},
        {"depth 100.5", kDepth, [](PanelState& s) { s.threeD.depth = 100.5f; }},
        {"depth NaN", kDepth, [nan](PanelState& s) { s.threeD.depth = nan; }},
        {"texture on without a path", kSideTexture,
         [](PanelState& s) { s.threeD.sideTextureOn = 1; }},
        {"unknown 99", 99, [](PanelState&) {}},
        {"reset code 157", 157, [](PanelState&) {}},
        {"layer code 170", 170, [](PanelState&) {}},
        {"unused 179", 179, [](PanelState&) {}},
        {"3D reset 189", 189, [](PanelState&) {}},
        {"unknown 192", 192, [](PanelState&) {}},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        ObjectList list;
        // One text and one image are selected, so codes for either kind meet an object they could
        // change.
        LogoObject& text = addSelected(list, textObject(TextMode::Wavy));
        LogoObject& image = addSelected(list, make(Target::Image));
        const QByteArray textBefore = storedBytes(text), imageBefore = storedBytes(image);
        PanelState state = defaultPanelState();
        r.set(state);
        EXPECT_FALSE(valuesInRange(r.code, state));
        EXPECT_EQ(beginRecordFor(r.code, state, list), BeginRecord::None);
        PropertyContext context;
        // With a multi-selection the rotation case takes the group path, yet groupAngle must stay
        // 0.
        context.multiSelection = true;
        EXPECT_FALSE(applyProperty(r.code, state, list, context));
        EXPECT_EQ(storedBytes(text), textBefore);
        EXPECT_EQ(storedBytes(image), imageBefore);
        EXPECT_FALSE(text.dirty().any() || image.dirty().any());
        EXPECT_EQ(context.groupAngle, 0.0f);
    }
}

TEST(PropertyChanges, CodesForAnotherTextModeOrKindLeaveTheObjectAlone)
{
    PanelState state = defaultPanelState();
    // Values that would change a text in any mode, so only the mode or kind check can stop them.
    state.text = {10, 20, 700, 50, kEdgeTop, 50, 20, 20, 1};
    state.outline = {0, 255, 4};
    state.threeD.depth = 50;
    state.object.text.setTextTruncated(QStringLiteral("Other"));
    const std::vector<std::pair<Target, std::vector<int>>> cases{
        {Target::Simple, {kRadius, kConcavity, kFrequency, kVerticalWave}},
        {Target::Circular, {kEdgeMode, kAmplitude}},
        {Target::Wavy, {kRadius, kConcavity}},
        {Target::Image, {kText, kCharSpacing, kFont, 142, kDepth, kRadius}},
    };
    // Each target is given codes that belong to another text mode or to texts only.
    for (const auto& [target, codes] : cases)
        for (int code : codes) {
            SCOPED_TRACE(code);
            ObjectList list;
            LogoObject& object = addSelected(list, make(target));
            const QByteArray before = storedBytes(object);
            PropertyContext context;
            EXPECT_FALSE(applyProperty(code, state, list, context));
            EXPECT_EQ(storedBytes(object), before);
        }
}

TEST(PropertyChanges, FiltersAndOutlinesAreBroughtUpToDateAtOnce)
{
    const QString path = testRoot() + QStringLiteral("/properties/picture.png");
    writeTestFile(path, {});
    // The left 10 × 10 is opaque red and the rest transparent, so a blur visibly changes the edge.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixel(x, y, qRgba(200, 0, 0, 255));
    ASSERT_TRUE(picture.save(path, "PNG"));
    ObjectList list;
    auto image = imageObject();
    ASSERT_TRUE(image->loadPicture(path));
    LogoObject& object = addSelected(list, std::move(image));
    PropertyContext context;
    context.pipeline = &testPipeline();
    // Marking every stage dirty makes prepare build the full display once, as the sharp reference.
    object.dirty().setAll();
    const Outcome prepared = context.pipeline->prepare(object);
    ASSERT_TRUE(prepared) << prepared.reason().toStdString();
    const QImage sharp = object.cache().display.copy();

    PanelState state = defaultPanelState();
    state.blur.amount = 8;
    // Amount 8 gives a radius of 2, and with a pipeline in the context the display is rebuilt
    // within the call, so no update is left pending.
    ASSERT_TRUE(applyProperty(kBlur, state, list, context));
    EXPECT_EQ(blurRadius(object), 2.0f);
    EXPECT_FALSE(object.needsUpdate());
    EXPECT_NE(object.cache().display, sharp);

    // An amount of 0 removes the blur filter, and the display goes back to exactly the sharp
    // picture.
    state.blur.amount = 0;
    ASSERT_TRUE(applyProperty(kBlur, state, list, context));
    EXPECT_FALSE(object.filters().contains(FilterType::Blur));
    EXPECT_FALSE(object.needsUpdate());
    EXPECT_EQ(object.cache().display, sharp);
}

TEST(PropertyChanges, NewTextIsKeptOnTheCanvasAndPluginsGoThroughTheHook)
{
    ObjectList list;
    list.append(imageObject());
    // The text is second in the list behind an unselected image.
    LogoObject& text = addSelected(list, textObject());
    PanelState state = defaultPanelState();
    ASSERT_TRUE(state.object.text.setText(QStringLiteral("Longer text")));
    PropertyContext context;
    const LogoObject* kept = nullptr;
    context.keepOnCanvas = [&](LogoObject& object) { kept = &object; };
    // A text change hands the changed object to the keepOnCanvas hook.
    ASSERT_TRUE(applyProperty(kText, state, list, context));
    EXPECT_EQ(kept, &text);

    // Without a plugin hook the plugin code does nothing.
    EXPECT_FALSE(applyProperty(kPlugin, state, list, context));
    int pluginIndex = -1;
    context.plugin = [&](ObjectList&, int index, const PanelState&) {
        pluginIndex = index;
        return true;
    };
    EXPECT_TRUE(applyProperty(kPlugin, state, list, context));
    // The hook receives the index of the selected object.
    EXPECT_EQ(pluginIndex, 1);
}

TEST(Publish, SelectionKindByTheSelectedObject)
{
    const auto kindOf = [](std::unique_ptr<LogoObject> object) {
        ObjectList list;
        addSelected(list, std::move(object));
        return selectionKind(list);
    };
    // An image gives 0; the text modes give 1 to 5, with Elliptical counted as 1. A shape gives 6
    // and a group 7.
    EXPECT_EQ(kindOf(imageObject()), 0);
    EXPECT_EQ(kindOf(textObject(TextMode::Simple)), 1);
    EXPECT_EQ(kindOf(textObject(TextMode::Projective)), 2);
    EXPECT_EQ(kindOf(textObject(TextMode::Circular)), 3);
    EXPECT_EQ(kindOf(textObject(TextMode::Concave)), 4);
    EXPECT_EQ(kindOf(textObject(TextMode::Wavy)), 5);
    EXPECT_EQ(kindOf(textObject(TextMode::Elliptical)), 1);
    auto shape = std::make_unique<VectorObject>();
    shape->data().isShape = 1;
    EXPECT_EQ(kindOf(std::move(shape)), 6);
    EXPECT_EQ(kindOf(std::make_unique<GroupObject>()), 7);

    ObjectList list;
    list.append(imageObject());
    // Nothing selected gives 8 and more than one selected gives 9.
    EXPECT_EQ(selectionKind(list), 8);
    addSelected(list, imageObject());
    addSelected(list, textObject());
    EXPECT_EQ(selectionKind(list), 9);
}

// Styles objects by applying every code from a full panel, publishes them into a fresh panel, then
// applies every code from that panel: if every published value matches what is stored, nothing may
// change and no stage may be raised.
TEST(Publish, PublishedValuesApplyBackWithoutAChange)
{
    // Objects styled through the panel, one per fill section, each with the codes that edit it.
    PanelState styled = defaultPanelState();
    styled.object = {200, 30, 1, 0, {}, {}};
    setDefaultFont(styled.object.font);
    ASSERT_TRUE(styled.object.text.setText(QStringLiteral("Emblem")));
    styled.text = {40, 350, 750, -40, kEdgeBottom, 150, 90, -30, 1};
    styled.adjust = {20, -10, 30, 15, 100, 200, 50};
    styled.gradient = {0x102030, 90, 0x405060, 200, 45, 250, 1, 1, kModeColourise};
    styled.solid = {0x0000FF, 180, kModeAdjust};
    ASSERT_TRUE(styled.pictureFill.path.setText(picturePath()));
    styled.pictureFill.tile = 1;
    styled.shadow = {0x00FF00, 100, 4, -3, 12};
    styled.blur.amount = 20;
    styled.outline = {0xFF0000, 255, 3};
    styled.filters = {1, 0, 0, 0, 1, 0};
    styled.threeD = {90, 37, 30, -20, 120, -45, 80, 60, 0x00FFFF, 0xFF00FF, 1, 0, 1, {}};

    // The sphere code switches rather than sets, the plugin code needs a hook, and 101 and 111
    // apply nothing; the fill sections are left out here and added per target.
    std::vector<int> common;
    for (int code = kOpacity; code <= 191; ++code)
        if (isPropertyCode(code) && code != kSphere && code != kPlugin && code != 101 &&
            code != 111 && !(code >= kGradientFirst && code <= 134) && code != 154 && code != 155 &&
            code != 156)
            common.push_back(code);
    const std::vector<int> gradient{123, 124, 125, 126, 127, 128, 129, 130, 131, 154};
    const std::vector<int> solid{132, 133, 155};
    const std::vector<int> picture{134, 135, 156};

    struct Styled {
        Target target;
        std::vector<int> fill;
    };
    // Each target is styled through one fill section.
    for (const Styled& s : {Styled{Target::Wavy, solid}, Styled{Target::Circular, gradient},
                            Styled{Target::Concave, solid}, Styled{Target::Image, picture}}) {
        SCOPED_TRACE(int(s.target));
        ObjectList list;
        LogoObject& object = addSelected(list, make(s.target));
        PropertyContext context;
        std::vector<int> codes = common;
        codes.insert(codes.end(), s.fill.begin(), s.fill.end());
        for (int code : codes)
            (void)applyProperty(code, styled, list, context);
        // Styling must really change the object, or the round trip would prove nothing.
        ASSERT_NE(storedBytes(object), storedBytes(*make(s.target)));

        PanelState published = defaultPanelState();
        publishObject(object, published);
        const QByteArray before = storedBytes(object);
        // Cleared so the reapply is shown to raise no stage.
        object.dirty().clearAll();
        for (int code : codes)
            EXPECT_FALSE(applyProperty(code, published, list, context)) << code;
        EXPECT_EQ(storedBytes(object), before);
        EXPECT_FALSE(object.dirty().any());
        if (s.target == Target::Circular) {
            // Radius and concavity come back as styled for the modes that use them.
            EXPECT_EQ(field(published.text.radius), 750);
        }
        if (s.target == Target::Concave) {
            EXPECT_EQ(field(published.text.concavity), -40);
        }
        EXPECT_EQ(field(published.object.opacity), 200);
        EXPECT_EQ(field(published.adjust.contrast), 20);
    }
}

TEST(Publish, ValuesOutsideThePanelsRangesAreHeldInside)
{
    auto text = textObject(TextMode::Circular);
    // Each value below lies outside its panel range, to show how publishing holds it inside.
    text->setRotation(-90.4f);
    WarpParams warp = text->data().warp;
    warp.setP(0, 900.0f);
    text->setWarp(warp);
    ShadowSettings shadow = text->properties().shadow;
    shadow.offsetX = 250.0f;
    shadow.blurRadius = std::numeric_limits<float>::quiet_NaN();
    text->setShadow(shadow);
    Object3DSettings settings = text->settings3D();
    settings.turn = 400.0f;
    text->setSettings3D(settings);
    PanelState state = defaultPanelState();
    state.control = {1, -1};
    ASSERT_TRUE(state.pluginName.setText(QStringLiteral("Sepia")));
    publishObject(*text, state);
    // A rotation of -90.4 is published as 270.
    EXPECT_EQ(field(state.object.rotation), 270);
    // P0 900 plus 600 is 1500, held to 1200.
    EXPECT_EQ(field(state.text.radius), 1200);
    EXPECT_EQ(field(state.shadow.offsetX), 100);
    // A NaN shadow radius is published as 0, a 250 offset as 100 and a turn of 400 as 180.
    EXPECT_EQ(field(state.shadow.radius), 0);
    EXPECT_EQ(field(state.threeD.turn), 180.0f);
    // Publishing leaves the control fields and the plugin name as they were.
    EXPECT_EQ(field(state.control.changeBegins), 1);
    EXPECT_EQ(field(state.control.pageSelector), -1);
    EXPECT_EQ(state.pluginName.text(), QStringLiteral("Sepia"));
}

TEST(Publish, TheTopMostSelectedObjectAndTheGroupAngleInMultiSelection)
{
    ObjectList list;
    LogoObject& bottom = addSelected(list, imageObject());
    list.append(textObject());
    LogoObject& top = addSelected(list, textObject(TextMode::Circular));
    bottom.setRotation(10);
    top.setRotation(20);
    ColourAdjust colour = top.properties().colour;
    colour.tint = withAlpha(colour.tint, 77);
    top.setColourAdjust(colour);

    PanelState state = defaultPanelState();
    // With two selected the kind is 9 and the values come from the topmost selected object:
    // opacity 77 and rotation 20.
    EXPECT_EQ(publishSelection(list, state), 9);
    EXPECT_EQ(field(state.object.opacity), 77);
    EXPECT_EQ(field(state.object.rotation), 20);
    // A given group angle replaces the published rotation.
    EXPECT_EQ(publishSelection(list, state, 30.0f), 9);
    EXPECT_EQ(field(state.object.rotation), 30);

    list.selectAll(false);
    state.object.opacity = 5;
    // With nothing selected the kind is 8 and the panel keeps its values.
    EXPECT_EQ(publishSelection(list, state), 8);
    EXPECT_EQ(field(state.object.opacity), 5);
}

TEST(Publish, PageAfterANewObjectOrARememberedReset)
{
    struct Case {
        std::int32_t before;
        bool newObject;
        int kind;
        std::int32_t after;
    };
    // A new text or shape (kinds 1, 5, 6) gives page 2 and a new image or group gives 4, whatever
    // the page was. Without a new object, -1 becomes 1 for any kind, and 3 stays 3.
    const Case cases[] = {
        {0, true, 1, 2}, {0, true, 6, 2},   {-1, true, 5, 2},  {0, true, 0, 4},
        {3, true, 7, 4}, {-1, false, 0, 1}, {-1, false, 9, 1}, {3, false, 1, 3},
    };
    for (const Case& c : cases) {
        PanelState state = defaultPanelState();
        state.control.pageSelector = c.before;
        selectPanelPage(state, c.newObject, c.kind, PanelPage::Gradient);
        EXPECT_EQ(field(state.control.pageSelector), c.after)
            << c.before << " " << c.newObject << " " << c.kind;
    }
}

TEST(EffectGroups, EachResetBringsItsGroupToDefaultAndRaisesItsStage)
{
    // One effect group: its reset code, a change that takes it off default, the stage a reset must
    // raise, and the page it leaves remembered, if any.
    struct Group {
        int code;
        std::function<void(VectorObject&)> change;
        Dirty dirty;
        std::optional<PanelPage> page;
    };
    const std::vector<Group> groups{
        {effect::kGeometry, [](VectorObject& o) { o.setCharSpacing(30); }, Dirty::Outline,
         std::nullopt},
        {effect::kColour,
         [](VectorObject& o) {
             ColourAdjust c = o.properties().colour;
             c.hue = 30;
             o.setColourAdjust(c);
         },
         Dirty::Colour, PanelPage::ColourAdjust},
        {effect::kSolidColour,
         [](VectorObject& o) {
             FillSettings f = o.properties().fill;
             f.colour1 = kOpaqueRed;
             o.setFill(f);
         },
         Dirty::Fill, PanelPage::SolidColour},
        {effect::kGradient,
         [](VectorObject& o) {
             FillSettings f = o.properties().fill;
             f.type = std::int32_t(FillType::Radial);
             o.setFill(f);
         },
         Dirty::Fill, PanelPage::Gradient},
        {effect::kFill,
         [](VectorObject& o) {
             ColourAdjust c = o.properties().colour;
             c.contrast = 2;
             o.setColourAdjust(c);
         },
         Dirty::Colour, PanelPage::PictureFill},
        {effect::kShadow,
         [](VectorObject& o) {
             ShadowSettings s = o.properties().shadow;
             s.on = 1;
             o.setShadow(s);
         },
         Dirty::Shadow, std::nullopt},
        {effect::kBlur,
         [](VectorObject& o) {
             FilterItem* blur = o.changeFilters().findOrAdd(FilterType::Blur);
             const float radius = 3;
             std::memcpy(blur->parameters(), &radius, sizeof radius);
         },
         Dirty::Filters, std::nullopt},
        {effect::kOutline, [](VectorObject& o) { o.setOutlinePen(true, kOpaqueRed, 2); },
         Dirty::Outline, std::nullopt},
        {effect::kFilters,
         [](VectorObject& o) { (void)o.changeFilters().findOrAdd(FilterType::Invert); },
         Dirty::Filters, std::nullopt},
        {effect::kPlugins,
         [](VectorObject& o) {
             ASSERT_TRUE(o.changeFilters().setPlugin(QStringLiteral("Sepia"), "x"));
         },
         Dirty::Filters, std::nullopt},
        {effect::k3D,
         [](VectorObject& o) {
             Object3DSettings s = o.settings3D();
             s.enabled = 1;
             s.depth = 80;
             o.setSettings3D(s);
         },
         Dirty::Outline, std::nullopt},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.code);
        auto text = textObject(TextMode::Wavy);
        ASSERT_TRUE(isEffectGroupCode(g.code));
        // A new text's outline (off, width 0) already counts as changed.
        EXPECT_EQ(isEffectGroupDefault(g.code, *text), g.code != effect::kOutline);
        g.change(*text);
        EXPECT_FALSE(isEffectGroupDefault(g.code, *text));
        // Cleared so the reset is shown to raise its own stage.
        text->dirty().clearAll();
        ASSERT_TRUE(resetEffectGroup(g.code, *text));
        EXPECT_TRUE(isEffectGroupDefault(g.code, *text));
        EXPECT_TRUE(text->dirty().test(g.dirty));
        // Groups with no page give no remembered page.
        EXPECT_EQ(rememberedPage(g.code), g.page);
    }
    // A new text starts with a 3D depth of 30.
    EXPECT_EQ(field(vec(*textObject()).settings3D().depth), 30.0f);
}

TEST(EffectGroups, GroupsAnObjectDoesNotHaveAreDefaultAndNotReset)
{
    auto image = imageObject();
    // An image has no outline and no 3D; these codes count as default, and resetting them changes
    // nothing and raises no stage.
    for (int code : {effect::kOutline, effect::k3D, 156, 167, 190}) {
        EXPECT_TRUE(isEffectGroupDefault(code, *image)) << code;
        EXPECT_FALSE(resetEffectGroup(code, *image)) << code;
    }
    EXPECT_FALSE(image->dirty().any());
}

TEST(EffectGroups, AutoEffectsNeedExactlyOneObjectAndOutlinesWithout3D)
{
    ObjectList list;
    LogoObject& image = addSelected(list, imageObject());
    auto made = textObject();
    VectorObject& text = *made;
    list.append(std::move(made));
    // A lone selected image can take types 0 to 3 only.
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(autoEffectAvailable(list, type), type <= 3) << type;
    // Types outside 0 to 9 are never available.
    EXPECT_FALSE(autoEffectAvailable(list, 10));
    EXPECT_FALSE(autoEffectAvailable(list, -1));

    image.setSelected(false);
    text.setSelected(true);
    // A lone text takes type 9.
    EXPECT_TRUE(autoEffectAvailable(list, 9));
    Object3DSettings settings = text.settings3D();
    settings.enabled = 1;
    text.setSettings3D(settings);
    // With 3D on, type 4 is refused while type 3 stays available.
    EXPECT_FALSE(autoEffectAvailable(list, 4));
    EXPECT_TRUE(autoEffectAvailable(list, 3));

    image.setSelected(true);
    // Two selected or none: nothing is available.
    EXPECT_FALSE(autoEffectAvailable(list, 0));
    list.selectAll(false);
    EXPECT_FALSE(autoEffectAvailable(list, 0));
}
