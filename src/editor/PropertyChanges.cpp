/*
 * Validates one panel property code and applies it to the selected objects, reading its value from
 * the shared PanelState record. applyProperty checks the code and the block fields it will read
 * against their ranges, then routes it by group. Colour, fill, shadow, outline, filter and flip
 * edits go to every selected object, while font, text, spacing, warp and 3D edits touch only the
 * first selected one. Most edits copy the object's record, change the copy and call the setter
 * only when the bytes differ, so the result says whether anything changed. beginRecordFor repeats
 * the same checks to choose the undo record a change needs, and pushBeginRecord pushes it.
 */
#include "PropertyChanges.h"

#include "editor/undo/UndoRecorder.h"

#include "document/ObjectList.h"
#include "document/VectorObject.h"
#include "gfx/Picture.h"
#include "render/RenderPipeline.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace editor {

using namespace property;

namespace {

bool inRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

// NaN is refused with everything else outside the range.
bool inRange(float value, float low, float high)
{
    return value >= low && value <= high;
}

bool isFlag(std::int32_t value)
{
    return value == 0 || value == 1;
}

bool isOpacity(std::int32_t value)
{
    return inRange(value, 0, 255);
}

template <std::size_t N> bool isTerminated(const AnsiField<N>& field)
{
    // A field must hold a zero byte somewhere in its N bytes; one filled to the end has no
    // terminator and is refused.
    return std::memchr(field.bytes, 0, N) != nullptr;
}

template <std::size_t N> bool hasText(const AnsiField<N>& field)
{
    // Terminated and not empty, for values that must name something such as a font face, a text or
    // a picture path.
    return isTerminated(field) && !field.isEmpty();
}

bool isGradientCode(int code)
{
    return (code >= kGradientFirst && code <= 131) || code == kGradientMode;
}

bool isSolidCode(int code)
{
    return code == kSolidColour || code == 133 || code == kSolidMode;
}

bool isShadowCode(int code)
{
    return code == kShadowColour || code == 137 || code == 140;
}

bool isOutlineCode(int code)
{
    return code >= kOutlineColour && code <= 144;
}

bool is3DCode(int code)
{
    return (code >= kViewAngle && code <= kLightVertical) ||
           (code >= kSideTexture && code <= kDepth) || code == kTextureOrientation ||
           code == kLightIntensity || code == kLightColour;
}

// The filter type each check box of the filters section adds, in the order of codes 145-150.
constexpr std::array<FilterType, 6> kCheckBoxFilters{
    FilterType::Sharpen8,         FilterType::Sharpen4, FilterType::DiagonalRelief,
    FilterType::HorizontalRelief, FilterType::Invert,   FilterType::Greyscale,
};

std::int32_t filterFlag(const PanelFilterBlock& filters, int index)
{
    // Index i reads the flag in position i, which pairs with the filter type at the same position
    // in kCheckBoxFilters; callers pass only 0-5, the check-box codes from kFirstFilter below
    // kSphere.
    const std::array<std::int32_t, 6> flags{filters.average, filters.sharpen, filters.emboss,
                                            filters.edge,    filters.invert,  filters.greyscale};
    return flags[std::size_t(index)];
}

float hundredths(std::int32_t value)
{
    // 150 becomes 1.5.
    return float(double(value) / 100.0);
}

Argb panelColour(ColourRef colour, std::int32_t alpha)
{
    // alpha is cut to a byte; every caller's value was checked as 0-255 by valuesInRange first.
    return withAlpha(argbFromColourRef(colour), std::uint8_t(alpha));
}

template <typename T> bool sameBytes(const T& a, const T& b)
{
    // Compares raw bytes, so padding counts, a float 0.0 differs from -0.0 and two identical NaN
    // patterns match.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Each edit works on a copy of the record and goes through the object's setter only when the
// copy differs, so an unchanged value raises no dirty flag and causes no render.
template <typename Edit> bool editColour(LogoObject& object, Edit edit)
{
    ColourAdjust colour = object.properties().colour;
    edit(colour);
    if (sameBytes(colour, object.properties().colour))
        return false;
    object.setColourAdjust(colour);
    return true;
}

template <typename Edit> bool editFill(LogoObject& object, Edit edit)
{
    FillSettings fill = object.properties().fill;
    edit(fill);
    if (sameBytes(fill, object.properties().fill))
        return false;
    object.setFill(fill);
    return true;
}

template <typename Edit> bool editShadow(LogoObject& object, Edit edit)
{
    ShadowSettings shadow = object.properties().shadow;
    edit(shadow);
    if (sameBytes(shadow, object.properties().shadow))
        return false;
    object.setShadow(shadow);
    return true;
}

template <typename Edit> bool editWarp(VectorObject& object, Edit edit)
{
    WarpParams warp = object.data().warp;
    edit(warp);
    if (sameBytes(warp, object.data().warp))
        return false;
    object.setWarp(warp);
    return true;
}

// Every 3D edit also switches the effect on.
template <typename Edit> bool edit3D(VectorObject& object, Edit edit)
{
    Object3DSettings settings = object.settings3D();
    edit(settings);
    // enabled is forced before the comparison, so any edit on an object whose 3D was off reports a
    // change even when the edited value stayed the same.
    settings.enabled = 1;
    if (sameBytes(settings, object.settings3D()))
        return false;
    object.setSettings3D(settings);
    return true;
}

VectorObject* asVector(LogoObject& object)
{
    return object.kind() == ObjectKind::Vector ? static_cast<VectorObject*>(&object) : nullptr;
}

// A text object: shapes keep their file path where texts keep their text.
VectorObject* asText(LogoObject& object)
{
    VectorObject* vector = asVector(object);
    return vector && !vector->isShape() ? vector : nullptr;
}

// A text whose warp parameters mean what the code writes; others keep theirs.
VectorObject* asTextInMode(LogoObject& object, TextMode mode)
{
    VectorObject* text = asText(object);
    return text && text->textMode() == mode ? text : nullptr;
}

void bringUpToDate(LogoObject& object, const PropertyContext& context)
{
    if (context.pipeline && object.needsUpdate())
        (void)context.pipeline->prepare(object);
}

template <typename Edit> bool forAll(const std::vector<LogoObject*>& objects, Edit edit)
{
    bool changed = false;
    for (LogoObject* object : objects)
        changed = edit(*object) || changed;
    return changed;
}

QPointF rotatedAbout(QPointF point, QPointF centre, double degrees)
{
    // Plane rotation of point about centre; e.g. (10, 0) about the origin by 90 degrees gives (0,
    // 10).
    const double r = degrees * std::numbers::pi / 180.0;
    const QPointF d = point - centre;
    return centre + QPointF(d.x() * std::cos(r) - d.y() * std::sin(r),
                            d.x() * std::sin(r) + d.y() * std::cos(r));
}

bool applyRotation(const PanelState& state, const std::vector<LogoObject*>& selected,
                   PropertyContext& context)
{
    const float value = float(state.object.rotation);
    // Without a multi-selection each selected object simply takes the panel value as its rotation.
    if (!context.multiSelection)
        return forAll(selected, [&](LogoObject& object) {
            if (object.properties().rotation == value)
                return false;
            object.setRotation(value);
            return true;
        });
    // The arrangement turns by the change of the group angle, so the same value twice turns it
    // once. Rotations are not normalised: every object turns by the same amount.
    const float delta = value - context.groupAngle;
    context.groupAngle = value;
    if (delta == 0.0f)
        return false;
    for (LogoObject* object : selected) {
        const ObjectProperties& p = object->properties();
        const QPointF moved =
            rotatedAbout(QPointF(p.centreX, p.centreY), context.groupCentre, delta);
        object->setCentre(float(moved.x()), float(moved.y()));
        object->setRotation(p.rotation + delta);
    }
    return true;
}

bool applyFont(const PanelState& state, LogoObject& first, const PropertyContext& context)
{
    VectorObject* text = asText(first);
    // Only the first selected object takes the font, and only if it is a text; a shape or picture
    // refuses it.
    if (!text || sameBytes(text->data().font, state.object.font))
        return false;
    text->setFont(state.object.font);
    bringUpToDate(*text, context);
    return true;
}

bool applyText(const PanelState& state, LogoObject& first, const PropertyContext& context)
{
    VectorObject* text = asText(first);
    const QString value = state.object.text.text();
    // Identical text is skipped before the setter, and a text the setter refuses reports no
    // change.
    if (!text || text->data().text.text() == value || !text->setText(value))
        return false;
    bringUpToDate(*text, context);
    // A new text can change the object's extent, so the optional keepOnCanvas callback pulls it
    // back inside.
    if (context.keepOnCanvas)
        context.keepOnCanvas(*text);
    return true;
}

bool applyBlur(std::int32_t amount, LogoObject& object, const PropertyContext& context)
{
    constexpr int kParameters = 5; // float radius, byte soften-edge
    const FilterItem* blur = object.filters().find(FilterType::Blur);
    // Amount 0 removes every blur record and reports a change only if one existed.
    if (amount == 0) {
        if (!blur)
            return false;
        while (object.changeFilters().remove(FilterType::Blur)) {
        }
    } else {
        char wanted[kParameters];
        // The radius is in quarters of a pixel, so an amount of 10 gives 2.5, followed by the
        // soften-edge byte 1.
        const float radius = float(double(amount) / 4.0);
        std::memcpy(wanted, &radius, sizeof radius);
        wanted[4] = 1;
        // A record whose first five bytes already match counts as unchanged, and changeFilters is
        // never called.
        if (blur && blur->parameterSize() >= kParameters &&
            std::memcmp(blur->parameters(), wanted, kParameters) == 0)
            return false;
        FilterList& filters = object.changeFilters();
        // A record too short for its parameters (a damaged file) is made again.
        if (blur && blur->parameterSize() < kParameters)
            (void)filters.remove(FilterType::Blur);
        // The blur record found or added receives the five bytes at the start of its parameters.
        FilterItem* item = filters.findOrAdd(FilterType::Blur);
        std::memcpy(item->parameters(), wanted, kParameters);
    }
    bringUpToDate(object, context);
    return true;
}

// Off removes every record of the type, so that a file holding two leaves the box clear.
bool switchFilter(FilterType type, bool on, LogoObject& object, const PropertyContext& context)
{
    // Nothing happens when the filter's presence already matches the wanted state.
    if (object.filters().contains(type) == on)
        return false;
    if (on)
        (void)object.changeFilters().findOrAdd(type);
    else
        while (object.changeFilters().remove(type)) {
        }
    bringUpToDate(object, context);
    return true;
}

bool applyOutline(const PanelOutlineBlock& outline, LogoObject& object,
                  const PropertyContext& context)
{
    VectorObject* vector = asVector(object);
    if (!vector)
        return false;
    // The block has no switch of its own: the pen is on while it can be seen.
    const bool on = outline.opacity > 0 && outline.width > 0;
    const Argb colour = panelColour(outline.colour, outline.opacity);
    const float width = float(outline.width);
    const VectorData& data = vector->data();
    // Colour and width are compared too, so with opacity 0 and width 5 the pen goes off but width
    // 5 is still stored.
    if (bool(data.outlineOn) == on && data.outlineColour == colour && data.outlineWidth == width)
        return false;
    vector->setOutlinePen(on, colour, width);
    bringUpToDate(*vector, context);
    return true;
}

bool apply3D(int code, const Panel3DBlock& d, LogoObject& first)
{
    VectorObject* vector = asVector(first);
    if (!vector)
        return false;
    // Only the first selected vector object takes the change; codes reach here only after
    // valuesInRange3D accepted them.
    return edit3D(*vector, [&](Object3DSettings& s) {
        switch (code) {
        case kViewAngle:
            s.viewAngle = d.viewAngle;
            break;
        case kTurn:
            s.turn = d.turn;
            break;
        case kTilt:
            s.tilt = d.tilt;
            break;
        case kLightHorizontal:
            s.lightHorizontal = d.lightHorizontal;
            break;
        case kLightVertical:
            s.lightVertical = d.lightVertical;
            break;
        case kSideTexture:
            // The texture switch also copies the picker's path, truncated to the 3D record's
            // field.
            s.sideTextureOn = d.sideTextureOn;
            s.texturePath.setTextTruncated(d.texturePath.text());
            break;
        case kShininess:
            s.shininess = d.shininess;
            break;
        case kSideColourOn:
            s.sideColourOn = d.sideColourOn;
            break;
        case kSideColour:
            s.sideColour = d.sideColour;
            break;
        case kDepth:
            s.depth = d.depth;
            break;
        case kTextureOrientation:
            s.sideTextureTop = d.sideTextureTop;
            break;
        case kLightIntensity:
            s.lightIntensity = d.lightIntensity;
            break;
        case kLightColour:
            s.lightColour = d.lightColour;
            break;
        }
    });
}

bool valuesInRange3D(int code, const Panel3DBlock& d)
{
    switch (code) {
    case kViewAngle:
        // Only the four view angles are accepted, compared exactly.
        return d.viewAngle == 0.0f || d.viewAngle == 45.0f || d.viewAngle == 90.0f ||
               d.viewAngle == 135.0f;
    case kTurn:
        return inRange(d.turn, -180.0f, 180.0f);
    case kTilt:
        return inRange(d.tilt, -180.0f, 180.0f);
    case kLightHorizontal:
        return inRange(d.lightHorizontal, -180.0f, 180.0f);
    case kLightVertical:
        return inRange(d.lightVertical, -90.0f, 90.0f);
    case kSideTexture:
        // Switching the texture on needs a picture; off, the picker's path is emptied.
        return isFlag(d.sideTextureOn) &&
               (d.sideTextureOn ? hasText(d.texturePath) : isTerminated(d.texturePath));
    case kShininess:
        return inRange(d.shininess, 0.0f, 100.0f);
    case kSideColourOn:
        return isFlag(d.sideColourOn);
    case kDepth:
        return inRange(d.depth, 0.0f, 100.0f);
    case kTextureOrientation:
        return isFlag(d.sideTextureTop);
    case kLightIntensity:
        return inRange(d.lightIntensity, 0.0f, 100.0f);
    case kSideColour:
    case kLightColour:
        // Colours take any value.
        return true;
    }
    // A code outside the 3D set is refused.
    return false;
}

} // namespace

bool isPropertyCode(int code)
{
    return (code >= kOpacity && code <= kPictureMode) || is3DCode(code);
}

bool valuesInRange(int code, const PanelState& s)
{
    // Every gradient code writes the whole gradient block, so every field is checked whatever the
    // code; only the two colour codes also write the hue, so only they check it.
    if (isGradientCode(code)) {
        const PanelGradientBlock& g = s.gradient;
        const bool hue =
            (code != kGradientFirst && code != kGradientSecond) || inRange(s.adjust.hue, -180, 180);
        return hue && isOpacity(g.alpha1) && isOpacity(g.alpha2) && inRange(g.angle, 0, 359) &&
               inRange(g.cycles, 1, 400) && isFlag(g.radial) && isFlag(g.gammaCorrection) &&
               isFlag(g.mode);
    }
    // Solid codes likewise check the whole solid block, and the hue only for kSolidColour.
    if (isSolidCode(code))
        return (code != kSolidColour || inRange(s.adjust.hue, -180, 180)) &&
               isOpacity(s.solid.alpha) && isFlag(s.solid.mode);
    // Each shadow code writes all four shadow values, so all four are checked.
    if (isShadowCode(code))
        return isOpacity(s.shadow.opacity) && inRange(s.shadow.offsetX, -100, 100) &&
               inRange(s.shadow.offsetY, -100, 100) && inRange(s.shadow.radius, 0, 150);
    if (isOutlineCode(code))
        return isOpacity(s.outline.opacity) && inRange(s.outline.width, 0, 16);
    // kSphere is left to the switch below, where it is accepted unchecked.
    if (code >= kFirstFilter && code < kSphere)
        return isFlag(filterFlag(s.filters, code - kFirstFilter));
    if (is3DCode(code))
        return valuesInRange3D(code, s.threeD);
    switch (code) {
    case kOpacity:
        return isOpacity(s.object.opacity);
    case kRotation:
        return inRange(s.object.rotation, 0, 359);
    case kFlipHorizontal:
        return isFlag(s.object.flipHorizontal);
    case kFlipVertical:
        return isFlag(s.object.flipVertical);
    case kFont:
        return hasText(s.object.font.faceName);
    case kText:
        return hasText(s.object.text);
    case kCharSpacing:
        return inRange(s.text.charSpacing, 0, 800);
    case kCharRotation:
        return inRange(s.text.charRotation, 0, 359);
    case kRadius:
        return inRange(s.text.radius, 1, 1200);
    case kConcavity:
    case kEdgeMode:
        // Both values go into the warp together, so both must be in range for either code.
        return inRange(s.text.concavity, -90, 200) && inRange(s.text.edgeMode, 0, 2);
    case kFrequency:
        return inRange(s.text.frequency, 0, 200);
    case kPhase:
        return inRange(s.text.phase, 0, 359);
    case kAmplitude:
        return inRange(s.text.amplitude, -100, 100);
    case kVerticalWave:
        return isFlag(s.text.verticalWave);
    case kContrast:
        return inRange(s.adjust.contrast, -100, 100);
    case kBrightness:
        return inRange(s.adjust.brightness, -100, 100);
    case kSaturation:
        return inRange(s.adjust.saturation, -100, 100);
    case kHue:
        return inRange(s.adjust.hue, -180, 180);
    case kTintRed:
        return isOpacity(s.adjust.tintRed);
    case kTintGreen:
        return isOpacity(s.adjust.tintGreen);
    case kTintBlue:
        return isOpacity(s.adjust.tintBlue);
    case kPictureFill:
        // A path that names no picture would leave the objects unable to draw.
        return hasText(s.pictureFill.path) && gfx::pictureSize(s.pictureFill.path.text()).ok();
    case kPictureTile:
    case kPictureMode:
        // Tile and mode are written together, so both are checked.
        return isFlag(s.pictureFill.tile) && isFlag(s.pictureFill.mode);
    case kShadowOffsetX:
    case kShadowOffsetY:
        return inRange(s.shadow.offsetX, -100, 100) && inRange(s.shadow.offsetY, -100, 100);
    case kBlur:
        return inRange(s.blur.amount, 0, 100);
    // These read no field here: 101 and 111 change nothing, the sphere flips, and the plug-in
    // callback takes the whole record.
    case 101:
    case 111:
    case kSphere:
    case kPlugin:
        return true;
    }
    // Any other code is refused.
    return false;
}

BeginRecord beginRecordFor(int code, const PanelState& state, const ObjectList& objects)
{
    // 101 and 111 change nothing, so they leave no step to undo; the plug-in host records its
    // own.
    if (!isPropertyCode(code) || code == 101 || code == 111 || code == kPlugin ||
        !valuesInRange(code, state))
        return BeginRecord::None;
    // With nothing selected applyProperty refuses too, so no record is made.
    const std::size_t selected = objects.selected().size();
    if (selected == 0)
        return BeginRecord::None;
    // Rotation moves centres as well as angles, so it records positions and the group angle even
    // for a single object.
    if (code == kRotation)
        return BeginRecord::Positions;
    // One object is recorded alone; several take a snapshot of the whole list.
    return selected == 1 ? BeginRecord::ChangedObject : BeginRecord::ListSnapshot;
}

bool pushBeginRecord(BeginRecord record, const ObjectList& objects, float groupAngle,
                     UndoRecorder& undo)
{
    switch (record) {
    case BeginRecord::None:
        // Needing no record counts as success.
        return true;
    case BeginRecord::ChangedObject:
        return undo.pushChangedObject(objects, objects.firstSelected());
    case BeginRecord::ListSnapshot:
        return undo.pushListSnapshot(objects);
    case BeginRecord::Positions:
        return undo.pushPositions(objects, groupAngle);
    }
    // Only a value outside the enum reaches here.
    return false;
}

bool applyProperty(int code, const PanelState& s, ObjectList& objects, PropertyContext& context)
{
    if (!isPropertyCode(code) || !valuesInRange(code, s))
        return false;
    const std::vector<LogoObject*> selected = objects.selected();
    if (selected.empty())
        return false;
    LogoObject& first = *selected.front();

    if (isGradientCode(code)) {
        // Gradient codes set the fill type from radial and write every gradient field; e.g. cycles
        // 250 becomes 2.5, and mode kModeAdjust clears colourise.
        const PanelGradientBlock& g = s.gradient;
        const bool hue = code == kGradientFirst || code == kGradientSecond;
        return forAll(selected, [&](LogoObject& object) {
            const bool fill = editFill(object, [&](FillSettings& f) {
                f.type = std::int32_t(g.radial ? FillType::Radial : FillType::Linear);
                f.colour1 = panelColour(g.colour1, g.alpha1);
                f.colour2 = panelColour(g.colour2, g.alpha2);
                f.angle = float(g.angle);
                f.cycles = hundredths(g.cycles);
                f.gammaCorrection = g.gammaCorrection ? 1 : 0;
                f.colourise = g.mode != kModeAdjust ? 1 : 0;
            });
            const bool colour =
                hue && editColour(object, [&](ColourAdjust& c) { c.hue = float(s.adjust.hue); });
            return fill || colour;
        });
    }
    if (isSolidCode(code))
        return forAll(selected, [&](LogoObject& object) {
            // A solid fill writes type, first colour and colourise only; the second colour stays
            // as it was.
            const bool fill = editFill(object, [&](FillSettings& f) {
                f.type = std::int32_t(FillType::Solid);
                f.colour1 = panelColour(s.solid.colour, s.solid.alpha);
                f.colourise = s.solid.mode != kModeAdjust ? 1 : 0;
            });
            const bool colour = code == kSolidColour && editColour(object, [&](ColourAdjust& c) {
                                    c.hue = float(s.adjust.hue);
                                });
            return fill || colour;
        });
    if (isShadowCode(code))
        return forAll(selected, [&](LogoObject& object) {
            return editShadow(object, [&](ShadowSettings& shadow) {
                // The radius is stored in quarters, so 6 gives a blur of 1.5; the shadow is on
                // exactly when its opacity is above 0.
                shadow.blurRadius = float(double(s.shadow.radius) / 4.0);
                shadow.offsetX = float(s.shadow.offsetX);
                shadow.offsetY = float(s.shadow.offsetY);
                shadow.colour = panelColour(s.shadow.colour, s.shadow.opacity);
                shadow.on = s.shadow.opacity > 0 ? 1 : 0;
            });
        });
    if (isOutlineCode(code))
        return forAll(selected,
                      [&](LogoObject& object) { return applyOutline(s.outline, object, context); });
    if (code >= kFirstFilter && code <= kSphere) {
        const bool sphere = code == kSphere;
        const FilterType type =
            sphere ? FilterType::Sphere : kCheckBoxFilters[std::size_t(code - kFirstFilter)];
        // With a mixed selection kSphere flips each object on its own state, so some gain the
        // sphere while others lose it.
        return forAll(selected, [&](LogoObject& object) {
            // No check box holds the sphere: its code switches it over.
            const bool on = sphere ? !object.filters().contains(type)
                                   : filterFlag(s.filters, code - kFirstFilter) != 0;
            return switchFilter(type, on, object, context);
        });
    }
    if (is3DCode(code))
        return apply3D(code, s.threeD, first);

    switch (code) {
    case kOpacity:
        return forAll(selected, [&](LogoObject& object) {
            return editColour(object, [&](ColourAdjust& c) {
                // Opacity lives in the alpha byte of the colour adjustment's tint; the tint's
                // colour bytes stay.
                c.tint = withAlpha(c.tint, std::uint8_t(s.object.opacity));
            });
        });
    case kRotation:
        return applyRotation(s, selected, context);
    case kFlipHorizontal:
    case kFlipVertical:
        return forAll(selected, [&](LogoObject& object) {
            const ObjectProperties& p = object.properties();
            // Only the axis named by the code takes the panel's flag; each object keeps its own
            // other axis.
            const bool horizontal =
                code == kFlipHorizontal ? s.object.flipHorizontal != 0 : p.flipHorizontal != 0;
            const bool vertical =
                code == kFlipVertical ? s.object.flipVertical != 0 : p.flipVertical != 0;
            if (horizontal == bool(p.flipHorizontal) && vertical == bool(p.flipVertical))
                return false;
            object.setFlips(horizontal, vertical);
            return true;
        });
    case kFont:
        return applyFont(s, first, context);
    case kText:
        return applyText(s, first, context);
    case kCharSpacing: {
        VectorObject* text = asText(first);
        // Spacing and character rotation go to the first selected text only and are not brought up
        // to date here.
        if (!text || text->data().charSpacing == s.text.charSpacing)
            return false;
        text->setCharSpacing(s.text.charSpacing);
        return true;
    }
    case kCharRotation: {
        VectorObject* text = asText(first);
        if (!text || text->data().charRotation == float(s.text.charRotation))
            return false;
        text->setCharRotation(float(s.text.charRotation));
        return true;
    }
    case kRadius: {
        VectorObject* text = asTextInMode(first, TextMode::Circular);
        // The panel's 1-1200 maps to P0 = value - 600, e.g. 750 gives 150; texts in other modes
        // are left alone.
        return text &&
               editWarp(*text, [&](WarpParams& w) { w.setP(0, float(s.text.radius - 600)); });
    }
    case kConcavity:
    case kEdgeMode: {
        VectorObject* text = asTextInMode(first, TextMode::Concave);
        // Concavity in hundredths goes to P2, e.g. -50 becomes -0.5; the edge mode is stored as an
        // integer in P3.
        return text && editWarp(*text, [&](WarpParams& w) {
                   w.setP(2, hundredths(s.text.concavity));
                   w.setPInt(3, s.text.edgeMode);
               });
    }
    case kFrequency:
    case kPhase:
    case kAmplitude:
    case kVerticalWave: {
        VectorObject* text = asTextInMode(first, TextMode::Wavy);
        // Only the parameter of the sent code is written: frequency and amplitude in hundredths,
        // phase in degrees, the vertical flag as a byte.
        return text && editWarp(*text, [&](WarpParams& w) {
                   if (code == kFrequency)
                       w.setP(2, hundredths(s.text.frequency));
                   else if (code == kPhase)
                       w.setP(3, float(s.text.phase));
                   else if (code == kAmplitude)
                       w.setP(4, hundredths(s.text.amplitude));
                   else
                       w.setPByte(5, s.text.verticalWave ? 1 : 0);
               });
    }
    case kContrast:
    case kBrightness:
    case kSaturation:
    case kHue:
    case kTintRed:
    case kTintGreen:
    case kTintBlue:
        return forAll(selected, [&](LogoObject& object) {
            return editColour(object, [&](ColourAdjust& c) {
                const PanelAdjustBlock& a = s.adjust;
                // Contrast and saturation map -100..100 onto 0..2, with 0 giving 1; brightness
                // maps onto -1..1 and hue is kept as degrees; a tint code replaces one channel and
                // keeps the alpha that holds the opacity.
                if (code == kContrast)
                    c.contrast = float(double(a.contrast + 100) / 100.0);
                else if (code == kBrightness)
                    c.brightness = hundredths(a.brightness);
                else if (code == kSaturation)
                    c.saturation = float(double(a.saturation + 100) / 100.0);
                else if (code == kHue)
                    c.hue = float(a.hue);
                else if (code == kTintRed)
                    c.tint = makeArgb(alphaOf(c.tint), std::uint8_t(a.tintRed), greenOf(c.tint),
                                      blueOf(c.tint));
                else if (code == kTintGreen)
                    c.tint = makeArgb(alphaOf(c.tint), redOf(c.tint), std::uint8_t(a.tintGreen),
                                      blueOf(c.tint));
                else
                    c.tint = makeArgb(alphaOf(c.tint), redOf(c.tint), greenOf(c.tint),
                                      std::uint8_t(a.tintBlue));
            });
        });
    case kPictureFill: {
        PathField path{};
        // A path the field's setText refuses changes nothing on any object.
        if (!path.setText(s.pictureFill.path.text()))
            return false;
        return forAll(selected, [&](LogoObject& object) {
            return editFill(object, [&](FillSettings& f) {
                f.type = std::int32_t(FillType::Picture);
                f.picturePath = path;
            });
        });
    }
    case kPictureTile:
    case kPictureMode:
        return forAll(selected, [&](LogoObject& object) {
            // Tile and mode apply only to objects already filled with a picture.
            if (object.properties().fill.type != std::int32_t(FillType::Picture))
                return false;
            return editFill(object, [&](FillSettings& f) {
                f.pictureTiled = s.pictureFill.tile ? 1 : 0;
                f.colourise = s.pictureFill.mode != kModeAdjust ? 1 : 0;
            });
        });
    case kShadowOffsetX:
    case kShadowOffsetY:
        return forAll(selected, [&](LogoObject& object) {
            return editShadow(object, [&](ShadowSettings& shadow) {
                shadow.offsetX = float(s.shadow.offsetX);
                shadow.offsetY = float(s.shadow.offsetY);
                // Moving the shadow also switches it on.
                shadow.on = 1;
            });
        });
    case kBlur:
        return forAll(selected, [&](LogoObject& object) {
            return applyBlur(s.blur.amount, object, context);
        });
    case kPlugin:
        // The plug-in callback is optional; it receives the first selected object's index and the
        // whole record, and its result is the change flag.
        return context.plugin && context.plugin(objects, objects.indexOf(&first), s);
    }
    // 101 and 111.
    return false;
}

} // namespace editor
