/*
 * Maps the settings panel's reset codes onto an object: whether a group is already at its
 * defaults, how to reset it, and which colour page to reopen afterwards. The default test and the
 * reset each use one switch over the same codes, so a code added to effect needs a case in both. A
 * reset must raise the dirty flag of every render stage its values feed, or the canvas keeps the
 * old look. Outline and 3D exist only on vector objects; other kinds report them as default and
 * refuse their reset.
 */
#include "EffectGroups.h"

#include "document/ObjectList.h"
#include "document/VectorObject.h"
#include "render/AutoEffects.h"

namespace editor {

using namespace effect;

namespace {

VectorObject* asVector(LogoObject& object)
{
    // The static_cast happens only after kind() confirms a vector; any other kind gives null,
    // which the callers read as a group the object does not have.
    return object.kind() == ObjectKind::Vector ? static_cast<VectorObject*>(&object) : nullptr;
}

const VectorObject* asVector(const LogoObject& object)
{
    return object.kind() == ObjectKind::Vector ? static_cast<const VectorObject*>(&object)
                                               : nullptr;
}

} // namespace

bool isEffectGroupCode(int code)
{
    // The codes from kGeometry through kPlugins run without a gap; k3D stands apart from them.
    return (code >= kGeometry && code <= kPlugins) || code == k3D;
}

bool isEffectGroupDefault(int code, const LogoObject& object)
{
    const VectorObject* vector = asVector(object);
    switch (code) {
    case kGeometry:
        return object.isGeometryDefault();
    case kColour:
        return object.isColourDefault();
    // There is no gradient predicate of its own: both gradient buttons follow the fill's.
    case kSolidColour:
    case kGradient:
    case kFill:
        return object.isFillDefault();
    case kShadow:
        return object.isShadowDefault();
    case kBlur:
        return object.isBlurDefault();
    case kOutline:
        // A picture has no outline, so its button stays greyed.
        return !vector || vector->isOutlineDefault();
    case kFilters:
        return object.isEffectFiltersDefault();
    case kPlugins:
        return object.isPluginsDefault();
    case k3D:
        // The reset switches 3D off, so only an object with 3D on has anything to reset.
        return !vector || !vector->settings3D().enabled;
    }
    // Reached only by a code outside the switch, which then counts as default.
    return true;
}

bool resetEffectGroup(int code, LogoObject& object)
{
    VectorObject* vector = asVector(object);
    DirtyFlags& dirty = object.dirty();
    switch (code) {
    case kGeometry:
        object.resetGeometry();
        // Rotation feeds no stage; the opacity, the flips and a text's spacing, character
        // rotation and warp do.
        dirty.set(Dirty::Colour);
        dirty.set(Dirty::Flip);
        // Only vector objects carry outline and warp stages, so pictures raise just Colour and
        // Flip.
        if (vector) {
            dirty.set(Dirty::Outline);
            dirty.set(Dirty::Warp);
        }
        return true;
    case kColour:
        object.resetColour();
        dirty.set(Dirty::Colour);
        return true;
    case kSolidColour:
    case kGradient:
    case kFill:
        if (code == kFill)
            object.resetFill();
        else
            object.resetGradient();
        // Both resets also put contrast, brightness and saturation back.
        dirty.set(Dirty::Fill);
        dirty.set(Dirty::Colour);
        return true;
    case kShadow:
        object.resetShadow();
        dirty.set(Dirty::Shadow);
        return true;
    case kBlur:
        object.removeBlur();
        dirty.set(Dirty::Filters);
        return true;
    case kOutline:
        // Returning before any change means a false result leaves the object untouched.
        if (!vector)
            return false;
        vector->resetOutline();
        dirty.set(Dirty::Outline);
        return true;
    case kFilters:
        object.removeEffectFilters();
        dirty.set(Dirty::Filters);
        return true;
    case kPlugins:
        object.removePluginFilters();
        dirty.set(Dirty::Filters);
        return true;
    case k3D: {
        if (!vector)
            return false;
        Object3DSettings settings;
        resetObject3DSettings(settings);
        vector->setSettings3D(settings);
        return true;
    }
    }
    // Unknown codes change nothing.
    return false;
}

std::optional<PanelPage> rememberedPage(int code)
{
    switch (code) {
    case kColour:
        return PanelPage::ColourAdjust;
    case kSolidColour:
        return PanelPage::SolidColour;
    case kGradient:
        return PanelPage::Gradient;
    case kFill:
        return PanelPage::PictureFill;
    }
    return std::nullopt;
}

bool autoEffectAvailable(const ObjectList& objects, int type)
{
    const std::vector<LogoObject*> selected = objects.selected();
    return selected.size() == 1 && isAutoEffectAvailable(*selected.front(), type);
}

} // namespace editor
