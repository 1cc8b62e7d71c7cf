/*
 * Base behaviour shared by every object kind: defaults set at construction, setters that raise the
 * dirty flag of the stage they feed, deep copying, fill picture loading, and the panel resets with
 * the is-default checks that grey out their buttons. Filter resets go by the group of each row in
 * the built-in filter type table.
 */
#include "LogoObject.h"

#include "gfx/Bitmap.h"
#include "gfx/Picture.h"

#include <cstring>

LogoObject::LogoObject(ObjectKind kind)
{
    m_properties.kind = static_cast<std::int32_t>(kind);
    m_properties.scaleX = 1.0f;
    m_properties.scaleY = 1.0f;
    m_properties.fill.cycles = 1.0f;
    m_properties.colour.tint = kOpaqueWhite;
    m_properties.colour.contrast = 1.0f;
    m_properties.colour.brightness = 0.0f;
    m_properties.colour.saturation = 1.0f;
    m_properties.colour.hue = 0.0f;
    // Vectors start with black fills of solid type, while images and groups start white with no
    // fill.
    m_properties.fill.colour1 = defaultFillColour(kind);
    m_properties.fill.colour2 = defaultFillColour(kind);
    m_properties.fill.type =
        static_cast<std::int32_t>(kind == ObjectKind::Vector ? FillType::Solid : FillType::None);
}

bool LogoObject::copyFrom(const LogoObject& other)
{
    // The kinds must match because subclasses cast the source to their own type once this returns
    // true.
    if (other.kind() != kind())
        return false;
    // Releasing first drops this object's cached bitmaps and sets all dirty flags, so the copy
    // renders from scratch.
    releaseCaches();
    m_properties = other.m_properties;
    m_filters = other.m_filters;
    m_loadedFillPath = other.m_loadedFillPath;
    return true;
}

void LogoObject::setCentre(float x, float y)
{
    m_properties.centreX = x;
    m_properties.centreY = y;
}

void LogoObject::setRotation(float degrees)
{
    m_properties.rotation = degrees;
}

void LogoObject::setScale(float scaleX, float scaleY)
{
    m_properties.scaleX = scaleX;
    m_properties.scaleY = scaleY;
    m_dirty.set(Dirty::Size);
}

void LogoObject::setFlips(bool horizontal, bool vertical)
{
    m_properties.flipHorizontal = horizontal ? 1 : 0;
    m_properties.flipVertical = vertical ? 1 : 0;
    m_dirty.set(Dirty::Flip);
}

void LogoObject::setColourAdjust(const ColourAdjust& colour)
{
    m_properties.colour = colour;
    m_dirty.set(Dirty::Colour);
}

void LogoObject::setShadow(const ShadowSettings& shadow)
{
    m_properties.shadow = shadow;
    m_dirty.set(Dirty::Shadow);
}

void LogoObject::setFill(const FillSettings& fill)
{
    m_properties.fill = fill;
    m_dirty.set(Dirty::Fill);
}

FilterList& LogoObject::changeFilters()
{
    // The flag is raised on access, before any change, because the caller edits the returned list
    // directly.
    m_dirty.set(Dirty::Filters);
    return m_filters;
}

void LogoObject::releaseCaches()
{
    m_cache = RenderCache{};
    m_dirty.setAll();
}

Outcome LogoObject::loadFillPicture(const QString& path)
{
    // The old fill picture and brush are dropped before reading, so a failed read or an overlong
    // path leaves no fill picture.
    m_dirty.set(Dirty::Fill);
    m_cache.fillPicture = QImage();
    m_cache.fillBrush.reset();
    Result<QImage> picture = gfx::readPicture(path);
    if (!picture)
        return picture.outcome();
    // The path goes into a scratch field first, so the fill settings keep their old path when it
    // does not fit.
    PathField field{};
    if (!field.setText(path))
        return fail(QStringLiteral("the path is too long"));
    m_cache.fillPicture = picture.take();
    m_properties.fill.picturePath = field;
    return Outcome::success();
}

void LogoObject::resetGeometry()
{
    m_properties.rotation = 0.0f;
    // Only the tint's alpha is restored, and its colour is kept; resetColour does the reverse.
    m_properties.colour.tint = withAlpha(m_properties.colour.tint, 255);
    m_properties.flipHorizontal = 0;
    m_properties.flipVertical = 0;
}

void LogoObject::resetColour()
{
    // For example, a tint of 0x80FF0000 becomes 0x80FFFFFF: white at the same alpha.
    m_properties.colour.tint = withAlpha(0x00FFFFFFu, alphaOf(m_properties.colour.tint));
    m_properties.colour.contrast = 1.0f;
    m_properties.colour.brightness = 0.0f;
    m_properties.colour.saturation = 1.0f;
    m_properties.colour.hue = 0.0f;
}

void LogoObject::resetGradient()
{
    auto& fill = m_properties.fill;
    fill.type = static_cast<std::int32_t>(FillType::Linear);
    fill.cycles = 1.0f;
    fill.angle = 0.0f;
    fill.gammaCorrection = 0;
    m_properties.colour.contrast = 1.0f;
    m_properties.colour.brightness = 0.0f;
    m_properties.colour.saturation = 1.0f;
    fill.colour1 = defaultFillColour(kind());
    fill.colour2 = defaultFillColour(kind());
    if (kind() != ObjectKind::Vector)
        fill.colourise = 0;
}

void LogoObject::resetFill()
{
    resetGradient();
    m_properties.fill.pictureTiled = 0;
    // Vectors keep the Linear type that resetGradient set, and other kinds go back to None, their
    // construction default.
    if (kind() != ObjectKind::Vector)
        m_properties.fill.type = static_cast<std::int32_t>(FillType::None);
}

void LogoObject::resetShadow()
{
    auto& shadow = m_properties.shadow;
    shadow.offsetX = 10.0f;
    shadow.offsetY = 10.0f;
    shadow.colour = 0x80000000u;
    shadow.blurRadius = 5.5f;
    shadow.on = 0;
}

void LogoObject::removeEffectFilters()
{
    // Only rows marked Effect are removed, so blur, smooth and the other types stay. remove takes
    // the last record of a type.
    for (const FilterTypeInfo& info : kFilterTypes)
        if (info.group == FilterGroup::Effect)
            m_filters.remove(info.type);
}

void LogoObject::removeBlur()
{
    m_filters.remove(FilterType::Blur);
}

void LogoObject::removePluginFilters()
{
    m_filters.removePlugins();
}

bool LogoObject::isGeometryDefault() const
{
    return m_properties.rotation == 0.0f && alphaOf(m_properties.colour.tint) == 255 &&
           !m_properties.flipHorizontal && !m_properties.flipVertical;
}

bool LogoObject::isColourDefault() const
{
    const auto& c = m_properties.colour;
    return (c.tint & 0x00FFFFFFu) == 0x00FFFFFFu && c.contrast == 1.0f && c.brightness == 0.0f &&
           c.saturation == 1.0f && c.hue == 0.0f;
}

bool LogoObject::isFillDefault() const
{
    const auto& c = m_properties.colour;
    // These three adjustments are checked before the fill type, so changing any of them makes the
    // fill non-default whatever its type.
    if (c.contrast != 1.0f || c.brightness != 0.0f || c.saturation != 1.0f)
        return false;
    const auto& fill = m_properties.fill;
    switch (static_cast<FillType>(fill.type)) {
    case FillType::None:
    case FillType::Picture:
        return true;
    case FillType::Solid:
    case FillType::Linear:
        return fill.cycles == 1.0f && !fill.gammaCorrection && fill.angle == 0.0f &&
               fill.colour1 == defaultFillColour(kind()) &&
               fill.colour2 == defaultFillColour(kind()) &&
               (kind() == ObjectKind::Vector || !fill.colourise);
    default:
        return false;
    }
}

bool LogoObject::isShadowDefault() const
{
    return !m_properties.shadow.on;
}

bool LogoObject::isBlurDefault() const
{
    const FilterItem* blur = m_filters.find(FilterType::Blur);
    // A blur record too short to hold its float radius counts as no blur, as does a radius of
    // zero.
    if (!blur || blur->parameterSize() < 4)
        return true;
    float amount;
    std::memcpy(&amount, blur->parameters(), sizeof amount);
    return amount == 0.0f;
}

bool LogoObject::isEffectFiltersDefault() const
{
    for (const FilterTypeInfo& info : kFilterTypes)
        if (info.group == FilterGroup::Effect && m_filters.contains(info.type))
            return false;
    return true;
}

bool LogoObject::isPluginsDefault() const
{
    return !m_filters.hasPlugins();
}
