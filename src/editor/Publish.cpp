/*
 * Copies the properties of a selected object into the settings panel's state and tells the panel
 * what kind of selection it shows. Stored floats become the panel's whole-number units through
 * `rounded` and `wholeDegrees`, which also hold each value inside the range its control accepts.
 * `publishSelection` fills the state from the last selected object, can overwrite the rotation
 * with the multi-selection's group angle, and returns the kind from `selectionKind`.
 * `selectPanelPage` then picks the page to show, using that kind for a new object.
 */
#include "Publish.h"

#include "document/ObjectList.h"
#include "document/VectorObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace editor {

namespace {

// floor(x + 0.5), held inside [low, high]; NaN gives low.
std::int32_t rounded(double value, std::int32_t low, std::int32_t high)
{
    // Any comparison with NaN is false, so this one test catches both NaN and values below the
    // range; rounded(NaN, 1, 1200) gives 1.
    if (!(value >= low))
        return low;
    // Returning before the cast keeps infinity and huge values out of the int32 conversion, which
    // has no defined result for them.
    if (value >= high)
        return high;
    // Halves round upward: 2.5 gives floor(3.0) = 3, and -2.5 gives floor(-2.0) = -2.
    return std::clamp(std::int32_t(std::floor(value + 0.5)), low, high);
}

// Degrees as a whole number in 0-359.
std::int32_t wholeDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign of its first argument, so -90 stays -90 here and the next line turns it
    // into 270. 359.6 rounds to 360, and fmod gives 0.
    const double turned = std::fmod(std::floor(degrees + 0.5), 360.0);
    return std::int32_t(turned < 0 ? turned + 360.0 : turned);
}

float clamped(float value, float low, float high)
{
    // NaN fails the test and yields low, and values above high become high.
    return value >= low ? std::min(value, high) : low;
}

std::int32_t modeOf(const FillSettings& fill)
{
    // The gradient, solid and picture pages all show this same mode, taken from the one fill.
    return fill.colourise ? kModeColourise : kModeAdjust;
}

SelectionKind textKind(const VectorObject& vector)
{
    if (vector.isShape())
        return SelectionKind::Shape;
    switch (vector.textMode()) {
    case TextMode::Projective:
        return SelectionKind::ProjectiveText;
    case TextMode::Circular:
        return SelectionKind::CircularText;
    case TextMode::Concave:
        return SelectionKind::ConcaveText;
    case TextMode::Wavy:
        return SelectionKind::WavyText;
    default:
        // The elliptical mode has no page of its own; the simple text's edits all fit it.
        return SelectionKind::SimpleText;
    }
}

void publishWarp(const VectorObject& vector, PanelTextBlock& text)
{
    const WarpParams& w = vector.data().warp;
    switch (vector.textMode()) {
    case TextMode::Circular:
        // The radius is shown offset by 600: p(0) = -500 gives 100, and any p(0) below -599 shows
        // as 1.
        text.radius = rounded(double(w.p(0)) + 600.0, 1, 1200);
        break;
    case TextMode::Concave:
        // The ratio is shown as a percentage, so p(2) = 0.5 gives 50.
        text.concavity = rounded(double(w.p(2)) * 100.0, -90, 200);
        text.edgeMode = std::clamp(w.pInt(3), kEdgeBoth, kEdgeBottom);
        break;
    case TextMode::Wavy:
        text.frequency = rounded(double(w.p(2)) * 100.0, 0, 200);
        text.phase = wholeDegrees(w.p(3));
        text.amplitude = rounded(double(w.p(4)) * 100.0, -100, 100);
        text.verticalWave = w.pByte(5) ? 1 : 0;
        break;
    default:
        break;
    }
}

void publishVector(const VectorData& data, const Object3DSettings& settings, PanelState& state)
{
    state.outline.colour = colourRefFromArgb(data.outlineColour);
    state.outline.opacity = alphaOf(data.outlineColour);
    // An outline that is off shows as width 0: the pen is on exactly while the width is not.
    state.outline.width = data.outlineOn ? rounded(data.outlineWidth, 0, 16) : 0;

    Panel3DBlock& d = state.threeD;
    // Unlike the other 3D values, the view angle is copied without a range check.
    d.viewAngle = settings.viewAngle;
    d.depth = clamped(settings.depth, 0.0f, 100.0f);
    d.turn = clamped(settings.turn, -180.0f, 180.0f);
    d.tilt = clamped(settings.tilt, -180.0f, 180.0f);
    d.lightHorizontal = clamped(settings.lightHorizontal, -180.0f, 180.0f);
    d.lightVertical = clamped(settings.lightVertical, -90.0f, 90.0f);
    d.shininess = clamped(settings.shininess, 0.0f, 100.0f);
    d.lightIntensity = clamped(settings.lightIntensity, 0.0f, 100.0f);
    d.sideColour = settings.sideColour;
    d.lightColour = settings.lightColour;
    d.sideColourOn = settings.sideColourOn ? 1 : 0;
    d.sideTextureOn = settings.sideTextureOn ? 1 : 0;
    d.sideTextureTop = settings.sideTextureTop ? 1 : 0;
    d.texturePath.setTextTruncated(settings.texturePath.text());
}

} // namespace

int selectionKind(const ObjectList& objects)
{
    // Only a single selection is examined further; any count above one is reported as Several.
    const std::vector<LogoObject*> selected = objects.selected();
    if (selected.empty())
        return int(SelectionKind::Nothing);
    if (selected.size() > 1)
        return int(SelectionKind::Several);
    const LogoObject& object = *selected.front();
    switch (object.kind()) {
    case ObjectKind::Vector:
        return int(textKind(static_cast<const VectorObject&>(object)));
    case ObjectKind::Image:
        return int(SelectionKind::Picture);
    case ObjectKind::Group:
        return int(SelectionKind::Group);
    }
    // Reached only when kind() returns none of the three handled values.
    return int(SelectionKind::Nothing);
}

void publishObject(const LogoObject& object, PanelState& state)
{
    const ObjectProperties& p = object.properties();
    const VectorObject* vector =
        object.kind() == ObjectKind::Vector ? static_cast<const VectorObject*>(&object) : nullptr;
    // Shapes and non-vector objects get a null text, so they publish an empty text and a default
    // text block.
    const VectorObject* text = vector && !vector->isShape() ? vector : nullptr;

    PanelObjectBlock& o = state.object;
    o.opacity = alphaOf(p.colour.tint);
    o.rotation = wholeDegrees(p.rotation);
    o.flipHorizontal = p.flipHorizontal ? 1 : 0;
    o.flipVertical = p.flipVertical ? 1 : 0;
    if (vector)
        o.font = vector->data().font;
    else
        setDefaultFont(o.font);
    // The text is cleared first, so a picture or shape does not keep the text of an earlier
    // selection.
    o.text.clear();
    if (text)
        o.text.setTextTruncated(text->data().text.text());

    // The text block is reset for every object, so warp values from an earlier text do not stay on
    // the pages.
    state.text = PanelTextBlock{};
    if (text) {
        state.text.charSpacing = rounded(text->data().charSpacing, 0, 800);
        state.text.charRotation = wholeDegrees(text->data().charRotation);
        publishWarp(*text, state.text);
    }

    const ColourAdjust& c = p.colour;
    PanelAdjustBlock& a = state.adjust;
    // Contrast and saturation are stored around 1.0: a contrast of 1.5 shows as 50 and 1.0 shows
    // as 0. Brightness is stored around 0, so 0.25 shows as 25.
    a.contrast = rounded(double(c.contrast) * 100.0 - 100.0, -100, 100);
    a.brightness = rounded(double(c.brightness) * 100.0, -100, 100);
    a.saturation = rounded(double(c.saturation) * 100.0 - 100.0, -100, 100);
    a.hue = rounded(c.hue, -180, 180);
    a.tintRed = redOf(c.tint);
    a.tintGreen = greenOf(c.tint);
    a.tintBlue = blueOf(c.tint);

    const FillSettings& f = p.fill;
    PanelGradientBlock& g = state.gradient;
    g.colour1 = colourRefFromArgb(f.colour1);
    g.alpha1 = alphaOf(f.colour1);
    g.colour2 = colourRefFromArgb(f.colour2);
    g.alpha2 = alphaOf(f.colour2);
    g.angle = wholeDegrees(f.angle);
    // Cycles are shown in hundredths: 1.5 gives 150, held inside 1-400.
    g.cycles = rounded(double(f.cycles) * 100.0, 1, 400);
    g.radial = f.type == std::int32_t(FillType::Radial) ? 1 : 0;
    g.gammaCorrection = f.gammaCorrection ? 1 : 0;
    g.mode = modeOf(f);

    // The solid page shows the gradient's first colour, because both read colour1.
    state.solid.colour = colourRefFromArgb(f.colour1);
    state.solid.alpha = alphaOf(f.colour1);
    state.solid.mode = modeOf(f);

    state.pictureFill.path.setTextTruncated(f.picturePath.text());
    state.pictureFill.tile = f.pictureTiled ? 1 : 0;
    state.pictureFill.mode = modeOf(f);

    const ShadowSettings& sh = p.shadow;
    state.shadow.colour = colourRefFromArgb(sh.colour);
    state.shadow.opacity = alphaOf(sh.colour);
    state.shadow.offsetX = rounded(sh.offsetX, -100, 100);
    state.shadow.offsetY = rounded(sh.offsetY, -100, 100);
    // The panel shows four times the stored blur radius: 10 shows as 40, and the result is capped
    // at 150.
    state.shadow.radius = rounded(double(sh.blurRadius) * 4.0, 0, 150);

    state.blur.amount = 0;
    // The amount stays 0 unless a blur filter exists with at least one float of parameters. memcpy
    // reads that leading float without relying on its alignment, and a radius of 12.5 shows as 50.
    if (const FilterItem* blur = object.filters().find(FilterType::Blur);
        blur && blur->parameterSize() >= int(sizeof(float))) {
        float radius;
        std::memcpy(&radius, blur->parameters(), sizeof radius);
        state.blur.amount = rounded(double(radius) * 4.0, 0, 100);
    }

    const FilterList& filters = object.filters();
    // Each checkbox is 1 exactly when the list holds the filter type paired with it here.
    state.filters.average = filters.contains(FilterType::Sharpen8) ? 1 : 0;
    state.filters.sharpen = filters.contains(FilterType::Sharpen4) ? 1 : 0;
    state.filters.emboss = filters.contains(FilterType::DiagonalRelief) ? 1 : 0;
    state.filters.edge = filters.contains(FilterType::HorizontalRelief) ? 1 : 0;
    state.filters.invert = filters.contains(FilterType::Invert) ? 1 : 0;
    state.filters.greyscale = filters.contains(FilterType::Greyscale) ? 1 : 0;

    if (vector) {
        publishVector(vector->data(), vector->settings3D(), state);
    } else {
        // Pictures and groups have neither outline nor 3D: the pages show a new text's values.
        VectorData data{};
        data.outlineColour = kOpaqueRed;
        Object3DSettings settings;
        resetObject3DSettings(settings);
        publishVector(data, settings, state);
    }
}

int publishSelection(const ObjectList& objects, PanelState& state,
                     std::optional<float> multiSelectionAngle)
{
    const std::vector<LogoObject*> selected = objects.selected();
    if (!selected.empty()) {
        // The last object in selection order supplies the values shown.
        publishObject(*selected.back(), state);
        if (multiSelectionAngle)
            state.object.rotation = wholeDegrees(*multiSelectionAngle);
    }
    // The kind is returned even when nothing is selected, and in that case the state is left as it
    // was.
    return selectionKind(objects);
}

void selectPanelPage(PanelState& state, bool newObject, int selectionKind, PanelPage remembered)
{
    if (newObject) {
        // This relies on the text kinds through Shape forming one contiguous run of SelectionKind
        // values.
        const bool textOrShape = selectionKind >= int(SelectionKind::SimpleText) &&
                                 selectionKind <= int(SelectionKind::Shape);
        state.control.pageSelector =
            std::int32_t(textOrShape ? PanelPage::SolidColour : PanelPage::ColourAdjust);
    } else if (state.control.pageSelector == std::int32_t(PanelPage::Remembered)) {
        state.control.pageSelector = std::int32_t(remembered);
    }
}

} // namespace editor
