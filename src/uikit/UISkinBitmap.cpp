/*
 * Reads skin pictures into ARGB32 images, makes their key colour transparent or flattens them over
 * black, and draws them into a target rectangle. load resolves the name, reads the picture and a
 * matching "@2x" file, and keeps the second only when it is exactly twice the size; setPicture
 * does the keying or flattening. draw chooses the double-size picture on a device whose pixel
 * ratio is above 1. UIIcon keeps a normal and a grey translucent copy and draws one of them
 * according to its enabled state; the folder and key colour come from skinSource().
 */
#include "UISkinBitmap.h"

#include "UISkinSource.h"

#include <platform/Folders.h>

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace ui {

namespace {

QString resolve(const QString& fileName)
{
    // Relative names come from the theme folder only: a picture in whatever folder the program
    // was started from must not replace the skin.
    if (QFileInfo(fileName).isAbsolute())
        return fileName;
    return platform::themeFolder(skinSource().themeNumber) + fileName;
}

QImage readPicture(const QString& path)
{
    QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return {};
    QImageReader reader(path);
    // Orientation metadata is ignored; the pixels are used as they are stored.
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // The reader gives an "@2x" file a pixel ratio of 2; the skin measures in pixels.
    picture.setDevicePixelRatio(1.0);
    return picture.convertToFormat(QImage::Format_ARGB32);
}

QString doubleSizeName(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
}

} // namespace

void UISkinBitmap::applyKey(QImage& picture, ColourRef key)
{
    if (picture.isNull() || key == kNoColour)
        return;
    // Only red, green and blue are compared; the alpha of the key and of each pixel is masked off.
    const QRgb keyRgb = qRgb(redOf(key), greenOf(key), blueOf(key)) & 0xFFFFFF;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == keyRgb)
                line[x] &= 0xFFFFFF;
        }
    }
}

void UISkinBitmap::clear()
{
    m_picture = QImage();
    m_picture2x = QImage();
    m_key = kNoColour;
    m_mode = DrawMode::Blend;
}

void UISkinBitmap::setPicture(const QImage& picture, SkinKind kind, ColourRef key)
{
    // Clearing first ensures no key, mode or double-size picture from an earlier picture survives.
    clear();
    m_picture = picture.convertToFormat(QImage::Format_ARGB32);
    if (kind == SkinKind::Keyed) {
        // An explicit key wins; kNoColour takes the theme key from skinSource as it stands at this
        // moment.
        m_key = key == kNoColour ? skinSource().keyColour : key;
        applyKey(m_picture, m_key);
        m_mode = DrawMode::Blend;
    } else {
        // Drawn the way a picture without transparency is: over black.
        QImage opaque(m_picture.size(), QImage::Format_ARGB32);
        opaque.fill(Qt::black);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, m_picture);
        painter.end();
        m_picture = opaque;
        m_mode = DrawMode::Opaque;
    }
}

bool UISkinBitmap::load(const QString& fileName, SkinKind kind, ColourRef key)
{
    // A failed load leaves the bitmap empty, so it draws nothing and measures 0.
    clear();
    if (fileName.isEmpty())
        return false;
    const QString path = resolve(fileName);
    const QImage picture = readPicture(path);
    if (picture.isNull())
        return false;
    setPicture(picture, kind, key);
    // A missing "@2x" file reads as a 0x0 image, which never equals twice a non-empty size. The
    // copy uses the key the normal picture ended with, so both are keyed alike.
    QImage large = readPicture(doubleSizeName(path));
    if (large.size() == picture.size() * 2) {
        UISkinBitmap copy;
        copy.setPicture(large, kind, m_key);
        m_picture2x = copy.m_picture;
    }
    return true;
}

bool UISkinBitmap::draw(QPainter& painter, int x, int y, int width, int height) const
{
    if (m_picture.isNull())
        return false;
    if (width == -1)
        width = m_picture.width();
    if (height == -1)
        height = m_picture.height();
    // A zero or negative size draws nothing but still reports true, since a picture exists.
    if (width <= 0 || height <= 0)
        return true;
    const QRect target(x, y, width, height);
    // E.g. a pixel ratio of 2 selects the double-size picture, drawn into the same logical target.
    const bool dense = painter.device() && painter.device()->devicePixelRatioF() > 1.0;
    const QImage& source = dense && !m_picture2x.isNull() ? m_picture2x : m_picture;
    // save and restore keep the caller's render hints unchanged.
    painter.save();
    if (m_mode == DrawMode::Opaque) {
        // Opaque pictures stretch pixel for pixel (no smoothing, no blending).
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, source);
    } else {
        // Compared with the normal picture's size even when the double-size one is drawn, e.g.
        // 16x16 into 32x32 smooths, while 16x16 into 16x16 does not.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != m_picture.size());
        painter.drawImage(target, source);
    }
    painter.restore();
    return true;
}

bool UISkinBitmap::draw(QPainter& painter, const QRect& rect) const
{
    return draw(painter, rect.x(), rect.y(), rect.width(), rect.height());
}

QImage UIIcon::disabledPicture(const QImage& source, ColourRef key, int alpha)
{
    QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = qRgb(redOf(key), greenOf(key), blueOf(key)) & 0xFFFFFF;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            // Key pixels keep their colour and alpha, so areas that were transparent stay
            // transparent.
            if (key != kNoColour && (pixel & 0xFFFFFF) == keyRgb)
                continue;
            // E.g. (200,100,50): 60 + 59 + 5.5 = 124.5, truncated to 124.
            const int grey = int(qRed(pixel) * 0.3 + qGreen(pixel) * 0.59 + qBlue(pixel) * 0.11);
            line[x] = qRgba(grey, grey, grey, alpha);
        }
    }
    return picture;
}

bool UIIcon::create(const QString& fileName, ColourRef key, int disabledAlpha)
{
    if (key == kNoColour)
        key = skinSource().keyColour;
    // A caller passing 255, the default, gets the theme's alpha instead.
    if (disabledAlpha == 255)
        disabledAlpha = skinSource().iconDisabledAlpha;
    // load clears the normal picture itself; clearing the disabled one here leaves both empty when
    // loading fails.
    m_disabled.clear();
    if (!m_normal.load(fileName, SkinKind::Keyed, key))
        return false;
    UISkinBitmap& disabled = m_disabled;
    disabled.setPicture(disabledPicture(m_normal.picture(), key, disabledAlpha), SkinKind::Keyed,
                        key);
    return true;
}

bool UIIcon::draw(QPainter& painter, bool enabled, int x, int y, int width, int height) const
{
    return (enabled ? m_normal : m_disabled).draw(painter, x, y, width, height);
}

} // namespace ui
