#pragma once

#include "UIColour.h"

#include <QImage>
#include <QString>

class QPainter;

namespace ui {

// How a skin picture is made and drawn: keyed pictures have their key colour made transparent
// and are blended; opaque ones are drawn as they are.
enum class SkinKind { Opaque, Keyed };
enum class DrawMode { Blend = 1, Opaque = 2 };

// One skin picture. A picture that failed to load is empty: it draws nothing and measures 0,
// so a window without its skin still works. Beside "name.bmp" a "name@2x.bmp" of twice the
// size, when present, is drawn on high-density screens in its place.
class UISkinBitmap {
public:
    UISkinBitmap() = default;

    // An absolute name is used as it is; any other is looked up in the theme folder.
    // key kNoColour with SkinKind::Keyed uses the theme's key colour.
    bool load(const QString& fileName, SkinKind kind, ColourRef key = kNoColour);
    // The same with a picture already in memory (copied).
    void setPicture(const QImage& picture, SkinKind kind, ColourRef key = kNoColour);
    void clear();

    // width or height -1: the picture's own. False, drawing nothing, without a picture.
    bool draw(QPainter& painter, int x, int y, int width = -1, int height = -1) const;
    bool draw(QPainter& painter, const QRect& rect) const;

    [[nodiscard]] bool isNull() const { return m_picture.isNull(); }
    [[nodiscard]] int width() const { return m_picture.width(); }
    [[nodiscard]] int height() const { return m_picture.height(); }
    [[nodiscard]] ColourRef key() const { return m_key; }
    [[nodiscard]] DrawMode drawMode() const { return m_mode; }
    // ARGB32, key pixels with alpha 0 and their colour kept.
    [[nodiscard]] const QImage& picture() const { return m_picture; }
    [[nodiscard]] const QImage& picture2x() const { return m_picture2x; }

    // Pixels whose red, green and blue equal the key exactly get alpha 0.
    static void applyKey(QImage& picture, ColourRef key);

private:
    QImage m_picture;
    QImage m_picture2x;
    ColourRef m_key = kNoColour;
    DrawMode m_mode = DrawMode::Blend;
};

// A picture with its disabled look: grey, and translucent except where it was transparent.
class UIIcon {
public:
    // key kNoColour = the theme's key colour, alpha 255 = the theme's disabled alpha.
    bool create(const QString& fileName, ColourRef key = kNoColour, int disabledAlpha = 255);
    bool draw(QPainter& painter, bool enabled, int x, int y, int width = -1, int height = -1) const;
    [[nodiscard]] int width() const { return m_normal.width(); }
    [[nodiscard]] int height() const { return m_normal.height(); }
    [[nodiscard]] const UISkinBitmap& normal() const { return m_normal; }
    [[nodiscard]] const UISkinBitmap& disabled() const { return m_disabled; }

    // grey = red x 0.3 + green x 0.59 + blue x 0.11, truncated; non-key pixels get the alpha.
    static QImage disabledPicture(const QImage& picture, ColourRef key, int alpha);

private:
    UISkinBitmap m_normal;
    UISkinBitmap m_disabled;
};

} // namespace ui
