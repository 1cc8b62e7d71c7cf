#include "RenderPipeline.h"

#include "ColourAdjustMatrix.h"
#include "Drawing.h"
#include "FillBrush.h"
#include "Filters.h"
#include "Shadow.h"
#include "VectorGeometry.h"

#include "gfx/Bitmap.h"
#include "gfx/Brushes.h"
#include "gfx/Draw.h"

#include "threed/ExtrusionRenderer.h"

#include <QPainter>

#include <cmath>

namespace {

// floor(w) + 1 by floor(h) + 1, or nothing for sizes no bitmap can have.
std::optional<QSize> bitmapSizeFor(double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0 ||
        width >= gfx::kMaxBitmapSide || height >= gfx::kMaxBitmapSide)
        return std::nullopt;
    return QSize(int(std::floor(width)) + 1, int(std::floor(height)) + 1);
}

// Makes the source and display bitmaps of the given content size.
bool createBitmaps(LogoObject& object, double contentWidth, double contentHeight,
                   std::optional<QSize> size)
{
    RenderCache& cache = object.cache();
    cache.source = QImage();
    cache.display = QImage();
    if (!size)
        return false;
    cache.contentRect = QRectF(0, 0, contentWidth, contentHeight);
    cache.bitmapRect = QRect(QPoint(0, 0), *size);
    // The display bitmap is made by the display stage, which often shares the work bitmap's
    // pixels instead.
    cache.source = gfx::createBitmap(*size);
    return !cache.source.isNull();
}

} // namespace

gfx::Interpolation interpolationForScale(double scaleX, double scaleY)
{
    const double m = std::min(scaleX, scaleY);
    if (m < 0.125)
        return gfx::Interpolation::HighQualityBicubic;
    if (m < 0.25)
        return gfx::Interpolation::HighQualityBilinear;
    if (m < 0.5)
        return gfx::Interpolation::Bicubic;
    return gfx::Interpolation::Bilinear;
}

void edgeColourFill(QImage& bitmap)
{
    std::uint32_t* px = gfx::pixels(bitmap);
    const qsizetype n = gfx::pixelCount(bitmap);
    std::uint64_t sums[3] = {0, 0, 0};
    std::uint64_t count = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if ((px[i] >> 24) == 0)
            continue;
        sums[0] += px[i] & 0xFF;
        sums[1] += (px[i] >> 8) & 0xFF;
        sums[2] += (px[i] >> 16) & 0xFF;
        ++count;
    }
    if (count == 0)
        return;
    const std::uint32_t mean = std::uint32_t(sums[0] / count) |
                               (std::uint32_t(sums[1] / count) << 8) |
                               (std::uint32_t(sums[2] / count) << 16);
    for (qsizetype i = 0; i < n; ++i)
        if ((px[i] >> 24) == 0)
            px[i] = mean;
}

bool RenderPipeline::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool RenderPipeline::update(LogoObject& object)
{
    switch (object.kind()) {
    case ObjectKind::Vector:
        return updateVector(static_cast<VectorObject&>(object));
    case ObjectKind::Image:
    case ObjectKind::Group: {
        const DirtyFlags& d = object.dirty();
        if ((d.test(Dirty::Size) || d.test(Dirty::Fill)) && !renderSource(object))
            return false;
        return baseUpdate(object);
    }
    }
    return fail(QStringLiteral("unknown object kind"));
}

bool RenderPipeline::updateVector(VectorObject& object)
{
    const DirtyFlags& d = object.dirty();
    const bool geometry = d.test(Dirty::Outline) || d.test(Dirty::Size) || d.test(Dirty::Warp);
    if (geometry) {
        QString why;
        if (!rebuildGeometry(object, d.test(Dirty::Outline), d.test(Dirty::Warp),
                             d.test(Dirty::Size), &why))
            return fail(why);
    }
    if ((geometry || d.test(Dirty::Fill)) && !renderSource(object))
        return false;
    return baseUpdate(object);
}

bool RenderPipeline::baseUpdate(LogoObject& object)
{
    RenderCache& cache = object.cache();
    const DirtyFlags& d = object.dirty();
    const bool rebuild = d.test(Dirty::Filters) || object.needsSourceRender();
    if (rebuild) {
        if (cache.source.isNull())
            return fail(QStringLiteral("the object has no source bitmap"));
        // A whole-bitmap copy shares the source's pixels until a filter writes to them.
        cache.work = cache.bitmapRect == cache.source.rect() ? cache.source
                                                             : cache.source.copy(cache.bitmapRect);
        if (cache.work.isNull())
            return fail(QStringLiteral("cannot copy the source bitmap"));
        cache.display = QImage();
        const FilterList& filters = object.filters();
        for (int i = 0; i < filters.count(); ++i)
            if (!runFilter(cache.work, filters.at(i)))
                return fail(QStringLiteral("unknown filter type %1").arg(filters.at(i).type()));
    }
    if (d.test(Dirty::Colour) || !cache.colourMatrix)
        cache.colourMatrix = buildColourMatrix(object.properties().colour);
    if (rebuild || d.test(Dirty::Colour) || d.test(Dirty::Flip)) {
        if (cache.work.isNull())
            return fail(QStringLiteral("the object has no work bitmap"));
        if (*cache.colourMatrix == gfx::identityMatrix()) {
            // Through the identity every pixel comes out exactly as it went in, transparent ones
            // with their colours too: share the work bitmap's pixels instead of drawing them.
            cache.display = cache.work;
        } else {
            if (cache.display.size() != cache.work.size() || !cache.display.isDetached())
                cache.display = gfx::createBitmap(cache.work.size());
            else
                gfx::clear(cache.display);
            if (cache.display.isNull())
                return fail(QStringLiteral("cannot create the display bitmap"));
            gfx::drawThroughMatrix(cache.display, QPoint(0, 0), cache.work, *cache.colourMatrix);
        }
        gfx::flip(cache.display, object.properties().flipHorizontal,
                  object.properties().flipVertical);
    }
    if (object.properties().shadow.on) {
        if (!runShadowStage(object))
            return fail(QStringLiteral("cannot build the shadow"));
        return true;
    }
    cache.shadow = QImage();
    cache.shadowRect = QRect();
    return true;
}

bool RenderPipeline::renderSource(LogoObject& object)
{
    switch (object.kind()) {
    case ObjectKind::Vector:
        return renderVectorSource(static_cast<VectorObject&>(object));
    case ObjectKind::Image:
        return renderImageSource(static_cast<ImageObject&>(object));
    case ObjectKind::Group:
        return renderGroupSource(static_cast<GroupObject&>(object));
    }
    return fail(QStringLiteral("unknown object kind"));
}

bool RenderPipeline::renderVectorSource(VectorObject& object)
{
    const QRectF bounds = object.finalBounds();
    if (!createBitmaps(object, bounds.width() - 2 * kBitmapMargin,
                       bounds.height() - 2 * kBitmapMargin,
                       bitmapSizeFor(bounds.width(), bounds.height())))
        return fail(QStringLiteral("cannot create a %1 x %2 bitmap")
                        .arg(bounds.width())
                        .arg(bounds.height()));
    RenderCache& cache = object.cache();
    QString why;
    if (object.settings3D().enabled)
        return renderExtrudedSource(object);
    if (!buildFillBrush(object, &why))
        return fail(why);
    QPainter painter(&cache.source);
    if (cache.fillBrush) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(cache.bitmapRect, *cache.fillBrush);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.end();
    // The transparent pixels keep the fill's colours, so anti-aliased edges blend towards them.
    gfx::clearAlphaKeepColour(cache.source);
    painter.begin(&cache.source);
    painter.setRenderHint(QPainter::Antialiasing);
    const VectorData& data = object.data();
    if (cache.fillBrush) {
        gfx::Path closed, open;
        object.finalPath().splitFigures(closed, open);
        painter.fillPath(closed.toPainterPath(), *cache.fillBrush);
    }
    if (data.outlineOn)
        painter.strokePath(
            object.finalPath().toPainterPath(),
            gfx::outlinePen(QColor::fromRgba(data.outlineColour), data.outlineWidth));
    return true;
}

bool RenderPipeline::renderExtrudedSource(VectorObject& object)
{
    RenderCache& cache = object.cache();
    const VectorData& data = object.data();
    const threed::ExtrusionSource source{
        .settings = object.settings3D(),
        .fill = object.properties().fill,
        .buildFillBrush =
            [&](const QBrush*& brush, QString* error) {
                if (!buildFillBrush(object, error))
                    return false;
                brush = cache.fillBrush ? &*cache.fillBrush : nullptr;
                return true;
            },
        .outline = object.finalPath(),
        .outlineOn = data.outlineOn != 0,
        .outlineColour = data.outlineColour,
        .outlineWidth = data.outlineWidth,
    };
    return threed::renderExtrusion(source, cache.source, &m_error);
}

bool RenderPipeline::renderImageSource(ImageObject& object)
{
    if (object.picture().isNull() && !object.loadPicture(object.data().path.text()))
        return fail(QStringLiteral("cannot load the picture %1").arg(object.data().path.text()));
    const QImage& picture = object.picture();
    const double sx = object.properties().scaleX, sy = object.properties().scaleY;
    const double cw = picture.width() * sx, ch = picture.height() * sy;
    if (!createBitmaps(object, cw, ch, bitmapSizeFor(cw, ch)))
        return fail(QStringLiteral("cannot create a %1 x %2 bitmap").arg(cw).arg(ch));
    RenderCache& cache = object.cache();
    gfx::drawResampled(cache.source, cache.bitmapRect, picture, interpolationForScale(sx, sy));
    edgeColourFill(cache.source);
    QString why;
    if (!buildFillBrush(object, &why))
        return fail(why);
    if (cache.fillBrush &&
        !multiplyByBrush(cache.source, *cache.fillBrush, object.properties().fill.colourise))
        return fail(QStringLiteral("cannot apply the fill"));
    return true;
}

bool RenderPipeline::renderGroupSource(GroupObject& group)
{
    if (group.composite().isNull() && !buildComposite(group))
        return false;
    const QImage& composite = group.composite();
    const double sx = group.properties().scaleX, sy = group.properties().scaleY;
    const double cw = composite.width() * sx, ch = composite.height() * sy;
    const bool fillChanged = group.dirty().test(Dirty::Fill);
    // Keep the brush across the bitmaps' replacement: only a fill change rebuilds it.
    const std::optional<QBrush> brush = group.cache().fillBrush;
    if (!createBitmaps(group, cw, ch, bitmapSizeFor(cw, ch)))
        return fail(QStringLiteral("cannot create a %1 x %2 bitmap").arg(cw).arg(ch));
    RenderCache& cache = group.cache();
    gfx::drawResampled(cache.source, cache.bitmapRect, composite, interpolationForScale(sx, sy));
    edgeColourFill(cache.source);
    if (fillChanged) {
        QString why;
        if (!buildFillBrush(group, &why))
            return fail(why);
    } else {
        cache.fillBrush = brush;
    }
    if (cache.fillBrush &&
        !multiplyByBrush(cache.source, *cache.fillBrush, group.properties().fill.colourise))
        return fail(QStringLiteral("cannot apply the fill"));
    return true;
}

bool RenderPipeline::buildComposite(GroupObject& group)
{
    ObjectList& children = group.children();
    std::vector<std::uint8_t> shadows;
    QPainterPath area;
    for (const auto& child : children) {
        ObjectProperties& p = child->properties();
        shadows.push_back(p.shadow.on);
        p.shadow.on = 0;
        if (child->needsUpdate()) {
            if (!update(*child)) {
                for (std::size_t i = 0; i < shadows.size(); ++i)
                    children.at(int(i))->properties().shadow.on = shadows[i];
                return false;
            }
            child->dirty().clearAll();
        }
        const QRectF rect(child->cache().bitmapRect);
        QTransform placement;
        placement.translate(p.centreX, p.centreY);
        placement.rotate(p.rotation);
        placement.translate(-rect.width() / 2, -rect.height() / 2);
        area.addPolygon(placement.map(QPolygonF(rect)));
    }
    const QRectF bounds = area.boundingRect();
    const auto size = bitmapSizeFor(std::ceil(bounds.width()) + 1, std::ceil(bounds.height()) + 1);
    group.composite() = size ? gfx::createBitmap(*size) : QImage();
    if (group.composite().isNull()) {
        for (std::size_t i = 0; i < shadows.size(); ++i)
            children.at(int(i))->properties().shadow.on = shadows[i];
        return fail(QStringLiteral("cannot create the group's composite"));
    }
    QPainter painter(&group.composite());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(1 - bounds.left(), 1 - bounds.top());
    bool drawn = true;
    int index = 0;
    for (const auto& child : children) {
        QString why;
        if (!drawObject(painter, *child, &why) && drawn) {
            drawn = false;
            m_error = why;
        }
        child->releaseCaches();
        child->properties().shadow.on = shadows[std::size_t(index++)];
    }
    return drawn || fail(m_error);
}

RenderPipeline& renderPipeline()
{
    static RenderPipeline pipeline;
    return pipeline;
}

void installRenderPipeline()
{
    installObjectRenderer(&renderPipeline());
}
