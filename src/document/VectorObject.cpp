/*
 * Keeps a vector object's raw record, its 3D block and its cached outline paths in step. Each
 * setter writes one field of the stored record and raises the dirty flag of the pipeline stage
 * that must rerun. needsUpdate and needsSourceRender read those flags back to decide how much to
 * rebuild. Copy and clone take the records and the loaded file data but not the cached paths, so a
 * copy builds its own. The reset and default checks use the same per-mode warp values, and
 * fontToSave picks which font record a save writes.
 */
#include "VectorObject.h"

#include <cstring>

void setDefaultFont(LogFont& font)
{
    // Starting from an all-zero record leaves every field not set below, such as width, escapement
    // and italic, at 0.
    font = LogFont{};
    font.height = 30;
    font.weight = 400;
    font.outPrecision = 1;
    font.clipPrecision = 2;
    font.quality = 1;
    font.pitchAndFamily = 22;
    (void)font.faceName.setText(QStringLiteral("Arial"));
}

void resetObject3DSettings(Object3DSettings& settings)
{
    // Zeroing first leaves enabled, the side flags and the texture path at 0, so this reset also
    // turns the effect off.
    settings = Object3DSettings{};
    settings.viewAngle = 45.0f;
    settings.depth = 30.0f;
    settings.turn = 15.0f;
    settings.tilt = 15.0f;
    settings.lightHorizontal = -175.0f;
    settings.lightVertical = 30.0f;
    settings.lightIntensity = 50.0f;
    settings.shininess = 50.0f;
    settings.sideColour = 0xFFFFFF;
    settings.lightColour = 0xFFFFFF;
}

VectorObject::VectorObject() : LogoObject(ObjectKind::Vector)
{
    // m_data is value-initialised, so outlineOn stays 0 and the red colour only shows once the
    // outline is turned on.
    resetObject3DSettings(m_settings3D);
    m_data.outlineColour = kOpaqueRed;
    setDefaultFont(m_data.font);
}

bool VectorObject::needsUpdate() const
{
    const DirtyFlags& d = dirty();
    return d.test(Dirty::Fill) || d.test(Dirty::Colour) || d.test(Dirty::Size) ||
           d.test(Dirty::Filters) || d.test(Dirty::Flip) || d.test(Dirty::Warp) ||
           d.test(Dirty::Outline) || d.test(Dirty::Shadow);
}

// Checks a subset of the flags in needsUpdate: colour, filter, flip and shadow changes reuse the
// source outline and do not rebuild it.
bool VectorObject::needsSourceRender() const
{
    const DirtyFlags& d = dirty();
    return d.test(Dirty::Fill) || d.test(Dirty::Size) || d.test(Dirty::Warp) ||
           d.test(Dirty::Outline);
}

bool VectorObject::copyFrom(const LogoObject& other)
{
    if (!LogoObject::copyFrom(other))
        return false;
    // The cast expects other to be a VectorObject.
    const auto& source = static_cast<const VectorObject&>(other);
    // Cached paths and bounds are cleared rather than copied, so this object builds its own on the
    // next render.
    dropPaths();
    m_data = source.m_data;
    m_settings3D = source.m_settings3D;
    m_loadedShapePath = source.m_loadedShapePath;
    m_loadedTexturePath = source.m_loadedTexturePath;
    m_loadedFont = source.m_loadedFont;
    return true;
}

std::unique_ptr<LogoObject> VectorObject::clone() const
{
    auto copy = std::make_unique<VectorObject>();
    // A failed copy yields nullptr instead of a half-filled object.
    if (!copy->copyFrom(*this))
        return nullptr;
    return copy;
}

const LogFont& VectorObject::fontToSave() const
{
    if (!m_loadedFont)
        return m_data.font;
    // Compare everything but the three fields the outline build writes.
    LogFont current = m_data.font;
    // Taking the loaded height, width and orientation means only the other fields decide. Example:
    // read with height 30 and drawn at 42; if nothing else changed, the copy matches byte for byte
    // and the loaded record, with 30, is saved.
    current.height = m_loadedFont->height;
    current.width = m_loadedFont->width;
    current.orientation = m_loadedFont->orientation;
    // A byte compare covers every field because the packed 60-byte record has no padding.
    return std::memcmp(&current, &*m_loadedFont, sizeof(LogFont)) == 0 ? *m_loadedFont
                                                                       : m_data.font;
}

bool VectorObject::setText(const QString& text)
{
    if (text.isEmpty())
        return false;
    // A text too long for the field leaves the old text and the dirty flags as they were.
    if (!m_data.text.setText(text))
        return false;
    dirty().set(Dirty::Outline);
    return true;
}

void VectorObject::setFont(const LogFont& font)
{
    m_data.font = font;
    dirty().set(Dirty::Outline);
}

void VectorObject::setCharSpacing(std::int32_t spacing)
{
    m_data.charSpacing = spacing;
    dirty().set(Dirty::Outline);
}

void VectorObject::setCharRotation(float degrees)
{
    m_data.charRotation = degrees;
    dirty().set(Dirty::Outline);
}

void VectorObject::setOutlinePen(bool on, Argb colour, float width)
{
    m_data.outlineOn = on ? 1 : 0;
    m_data.outlineColour = colour;
    m_data.outlineWidth = width;
    dirty().set(Dirty::Outline);
}

void VectorObject::setSettings3D(const Object3DSettings& settings)
{
    m_settings3D = settings;
    dirty().set(Dirty::Outline);
}

void VectorObject::setTextMode(TextMode mode)
{
    m_data.textMode = static_cast<std::int32_t>(mode);
    // Raises Warp rather than Outline, because the font and pen settings are untouched.
    dirty().set(Dirty::Warp);
}

void VectorObject::setWarp(const WarpParams& warp)
{
    m_data.warp = warp;
    dirty().set(Dirty::Warp);
}

void VectorObject::dropPaths()
{
    // Bounds are cleared with the paths, so no rectangle outlives the path it was measured from.
    m_sourcePath = {};
    m_warpedPath = {};
    m_finalPath = {};
    m_sourceBounds = {};
    m_warpedBounds = {};
    m_finalBounds = {};
}

void VectorObject::resetGeometry()
{
    LogoObject::resetGeometry();
    m_data.charRotation = 0.0f;
    m_data.charSpacing = 0;
    // Only the wavy and concave modes have geometry defaults in their warp slots; other modes keep
    // their warp as it is.
    if (textMode() == TextMode::Wavy) {
        m_data.warp.setP(2, 1.0f);
        m_data.warp.setP(3, 0.0f);
        m_data.warp.setP(4, 0.5f);
        // setPByte writes the whole four-byte slot, so the flag becomes 0 and the three bytes
        // after it are cleared.
        m_data.warp.setPByte(5, 0);
    } else if (textMode() == TextMode::Concave) {
        m_data.warp.setP(2, -0.5f);
        m_data.warp.setPInt(3, 0);
    }
}

bool VectorObject::isGeometryDefault() const
{
    // Checks the same slots and values that resetGeometry writes for each mode.
    if (!LogoObject::isGeometryDefault() || m_data.charRotation != 0.0f || m_data.charSpacing != 0)
        return false;
    const WarpParams& w = m_data.warp;
    if (textMode() == TextMode::Wavy)
        return w.pByte(5) == 0 && w.p(4) == 0.5f && w.p(3) == 0.0f && w.p(2) == 1.0f;
    if (textMode() == TextMode::Concave)
        return w.p(2) == -0.5f && w.pInt(3) == 0;
    return true;
}

void VectorObject::resetOutline()
{
    // Sets no dirty flag; a caller that needs the outline redrawn has to raise it.
    m_data.outlineOn = 0;
    m_data.outlineWidth = 2.0f;
    m_data.outlineColour = kOpaqueRed;
}

bool VectorObject::isOutlineDefault() const
{
    return !m_data.outlineOn && m_data.outlineWidth != 0.0f;
}
