#pragma once

#include "LogoObject.h"
#include "VectorRecords.h"

#include "gfx/Path.h"

#include <QRectF>

// A shape (outline from a shape file) or a text (outline from a font).
class VectorObject final : public LogoObject {
public:
    VectorObject();

    VectorData& data() { return m_data; }
    const VectorData& data() const { return m_data; }
    Object3DSettings& settings3D() { return m_settings3D; }
    const Object3DSettings& settings3D() const { return m_settings3D; }
    bool isShape() const { return m_data.isShape != 0; }
    TextMode textMode() const { return static_cast<TextMode>(m_data.textMode); }

    bool needsUpdate() const override;
    bool needsSourceRender() const override;
    [[nodiscard]] bool copyFrom(const LogoObject& other) override;
    std::unique_ptr<LogoObject> clone() const override;

    // Rejects an empty text or one that does not fit the field.
    [[nodiscard]] bool setText(const QString& text);
    // Edits of the outline and its warp; each raises the dirty flag its stage needs.
    void setFont(const LogFont& font);
    void setCharSpacing(std::int32_t spacing);
    void setCharRotation(float degrees);
    void setOutlinePen(bool on, Argb colour, float width);
    void setSettings3D(const Object3DSettings& settings);
    void setTextMode(TextMode mode);
    void setWarp(const WarpParams& warp);
    // Forgets the source, warped and final paths so the next render builds them again.
    void dropPaths();

    void resetGeometry() override;
    bool isGeometryDefault() const override;
    void resetOutline();
    bool isOutlineDefault() const;

    // Geometry caches, never stored: outlines in their own, warped and bitmap coordinates.
    gfx::Path& sourcePath() { return m_sourcePath; }
    gfx::Path& warpedPath() { return m_warpedPath; }
    gfx::Path& finalPath() { return m_finalPath; }
    QRectF& sourceBounds() { return m_sourceBounds; }
    QRectF& warpedBounds() { return m_warpedBounds; }
    QRectF& finalBounds() { return m_finalBounds; }
    const gfx::Path& sourcePath() const { return m_sourcePath; }
    const gfx::Path& warpedPath() const { return m_warpedPath; }
    const gfx::Path& finalPath() const { return m_finalPath; }
    const QRectF& finalBounds() const { return m_finalBounds; }

    std::optional<LoadedPath>& loadedShapePath() { return m_loadedShapePath; }
    const std::optional<LoadedPath>& loadedShapePath() const { return m_loadedShapePath; }
    std::optional<LoadedPath>& loadedTexturePath() { return m_loadedTexturePath; }
    // The font record as the project file held it. Drawing the outline writes its height, width
    // and orientation; a save writes the record back as it was read while nothing else in it
    // changed, so an unchanged logo saves byte for byte as it was read.
    std::optional<LogFont>& loadedFont() { return m_loadedFont; }
    const std::optional<LogFont>& loadedFont() const { return m_loadedFont; }
    const LogFont& fontToSave() const;
    const std::optional<LoadedPath>& loadedTexturePath() const { return m_loadedTexturePath; }

private:
    VectorData m_data{};
    Object3DSettings m_settings3D{};
    gfx::Path m_sourcePath;
    gfx::Path m_warpedPath;
    gfx::Path m_finalPath;
    QRectF m_sourceBounds;
    QRectF m_warpedBounds;
    QRectF m_finalBounds;
    std::optional<LoadedPath> m_loadedShapePath;
    std::optional<LoadedPath> m_loadedTexturePath;
    std::optional<LogFont> m_loadedFont;
};
