#pragma once

#include "DirtyFlags.h"
#include "FilterList.h"
#include "LoadedPath.h"
#include "PropertyRecords.h"
#include "RenderCache.h"

#include "platform/Outcome.h"

#include <QString>

#include <memory>
#include <optional>

// The base of every object of a logo: its stored property block and filter list, its dirty
// flags and render caches. Objects are not copyable by accident: copies go through copyFrom or
// clone, which are deep.
class LogoObject {
public:
    virtual ~LogoObject() = default;
    LogoObject(const LogoObject&) = delete;
    LogoObject& operator=(const LogoObject&) = delete;

    ObjectKind kind() const { return static_cast<ObjectKind>(m_properties.kind); }
    ObjectProperties& properties() { return m_properties; }
    const ObjectProperties& properties() const { return m_properties; }
    FilterList& filters() { return m_filters; }
    const FilterList& filters() const { return m_filters; }
    DirtyFlags& dirty() { return m_dirty; }
    const DirtyFlags& dirty() const { return m_dirty; }
    RenderCache& cache() { return m_cache; }
    const RenderCache& cache() const { return m_cache; }
    int listIndex() const { return m_listIndex; }
    void setListIndex(int index) { m_listIndex = index; }
    QString name() const { return m_properties.name.text(); }
    bool isSelected() const { return m_properties.selected != 0; }
    void setSelected(bool selected) { m_properties.selected = selected ? 1 : 0; }

    // Edits. Each raises exactly the dirty flags of the render stages its value feeds; the
    // placement (centre, rotation) and the flags below feed none, as they only affect drawing.
    void setCentre(float x, float y);
    void setRotation(float degrees);
    void setScale(float scaleX, float scaleY);
    void setFlips(bool horizontal, bool vertical);
    void setColourAdjust(const ColourAdjust& colour);
    void setShadow(const ShadowSettings& shadow);
    void setFill(const FillSettings& fill);
    void setHidden(bool hidden) { m_properties.hidden = hidden ? 1 : 0; }
    void setLocked(bool locked) { m_properties.locked = locked ? 1 : 0; }
    // The filter list for changing it: records added, removed or their parameters edited.
    FilterList& changeFilters();

    // True when any render stage must run before the object can be drawn.
    virtual bool needsUpdate() const = 0;
    // True when the source bitmap itself must be drawn again.
    virtual bool needsSourceRender() const = 0;
    // Makes this object a deep copy of another of the same kind; false when the kinds differ or
    // a part cannot be copied.
    [[nodiscard]] virtual bool copyFrom(const LogoObject& other);
    // A new object of the same kind made by copyFrom; nothing when that fails.
    virtual std::unique_ptr<LogoObject> clone() const = 0;

    // Destroys every cached bitmap, the fill picture and brush, and sets all dirty flags.
    virtual void releaseCaches();

    // Replaces the fill picture from a file and stores its path in the fill settings. On
    // failure the object keeps no fill picture.
    Outcome loadFillPicture(const QString& path);

    // Resets used by the property panels; the caller sets the matching dirty flag.
    virtual void resetGeometry();
    void resetColour();
    void resetGradient();
    void resetFill();
    void resetShadow();
    void removeEffectFilters();
    void removeBlur();
    void removePluginFilters();

    // Whether each panel section is at its defaults (their reset buttons grey out).
    virtual bool isGeometryDefault() const;
    bool isColourDefault() const;
    bool isFillDefault() const;
    bool isShadowDefault() const;
    bool isBlurDefault() const;
    bool isEffectFiltersDefault() const;
    bool isPluginsDefault() const;

    // The fill picture path as the last load left it (see LoadedPath).
    std::optional<LoadedPath>& loadedFillPath() { return m_loadedFillPath; }
    const std::optional<LoadedPath>& loadedFillPath() const { return m_loadedFillPath; }

protected:
    explicit LogoObject(ObjectKind kind);

private:
    ObjectProperties m_properties{};
    FilterList m_filters;
    DirtyFlags m_dirty;
    RenderCache m_cache;
    int m_listIndex = 0;
    std::optional<LoadedPath> m_loadedFillPath;
};

// The colour a fresh object of that kind starts both fill colours with.
constexpr Argb defaultFillColour(ObjectKind kind)
{
    return kind == ObjectKind::Vector ? kOpaqueBlack : kOpaqueWhite;
}
