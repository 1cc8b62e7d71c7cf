#include "RenderPipeline.h"

#include "ColourAdjustMatrix.h"
#include "FillBrush.h"
#include "Filters.h"
#include "ObjectPainter.h"
#include "PluginFilterRunner.h"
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

// Makes the source bitmap of the given content size (the display stage makes the display).
Outcome createBitmaps(LogoObject& object, double contentWidth, double contentHeight,
                      std::optional<QSize> size)
{
    RenderCache& cache = object.cache();
    cache.source = QImage();
    cache.display = QImage();
    if (!size)
        return fail(
            QStringLiteral("cannot create a %1 x %2 bitmap").arg(contentWidth).arg(contentHeight));
    cache.contentRect = QRectF(0, 0, contentWidth, contentHeight);
    cache.bitmapRect = QRect(QPoint(0, 0), *size);
    // The display bitmap is made by the display stage, which often shares the work bitmap's
    // pixels instead.
    cache.source = gfx::createBitmap(*size);
    if (cache.source.isNull())
        return fail(QStringLiteral("not enough memory for a %1 x %2 bitmap")
                        .arg(size->width())
                        .arg(size->height()));
    return Outcome::success();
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

RenderPipeline::RenderPipeline(threed::ExtrusionResources threeD) : m_threeD(threeD) {}

Outcome RenderPipeline::prepare(LogoObject& object)
{
    if (!object.needsUpdate())
        return Outcome::success();
    Outcome updated = update(object, ShadowStage::Run);
    if (updated)
        object.dirty().clearAll();
    return updated;
}

Outcome RenderPipeline::prepareAll(ObjectList& objects)
{
    for (const auto& object : objects)
        if (Outcome prepared = prepare(*object); !prepared)
            return prepared;
    return Outcome::success();
}

Outcome RenderPipeline::updateAll(ObjectList& objects)
{
    for (const auto& object : objects) {
        if (Outcome updated = update(*object); !updated)
            return updated;
        object->dirty().clearAll();
    }
    return Outcome::success();
}

Outcome RenderPipeline::update(LogoObject& object)
{
    return update(object, ShadowStage::Run);
}

Outcome RenderPipeline::update(LogoObject& object, ShadowStage shadow)
{
    switch (object.kind()) {
    case ObjectKind::Vector:
        return updateVector(static_cast<VectorObject&>(object), shadow);
    case ObjectKind::Image:
    case ObjectKind::Group: {
        const DirtyFlags& d = object.dirty();
        if (d.test(Dirty::Size) || d.test(Dirty::Fill)) {
            if (Outcome rendered = renderSource(object); !rendered)
                return rendered;
        }
        return baseUpdate(object, shadow);
    }
    }
    return fail(QStringLiteral("unknown object kind"));
}

Outcome RenderPipeline::updateVector(VectorObject& object, ShadowStage shadow)
{
    const DirtyFlags& d = object.dirty();
    const bool geometry = d.test(Dirty::Outline) || d.test(Dirty::Size) || d.test(Dirty::Warp);
    if (geometry) {
        if (Outcome built = rebuildGeometry(object, d.test(Dirty::Outline), d.test(Dirty::Warp),
                                            d.test(Dirty::Size));
            !built)
            return built;
    }
    if (geometry || d.test(Dirty::Fill)) {
        if (Outcome rendered = renderSource(object); !rendered)
            return rendered;
    }
    return baseUpdate(object, shadow);
}

Outcome RenderPipeline::runFilters(LogoObject& object)
{
    RenderCache& cache = object.cache();
    const FilterList& filters = object.filters();
    for (int i = 0; i < filters.count(); ++i) {
        const FilterItem& record = filters.at(i);
        if (record.type() == kPluginFilterType) {
            if (m_plugins && !cache.work.isNull())
                m_plugins->run(cache.work, record);
            continue;
        }
        if (Outcome ran = runFilter(cache.work, record); !ran)
            return ran;
    }
    return Outcome::success();
}

Outcome RenderPipeline::baseUpdate(LogoObject& object, ShadowStage shadow)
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
        if (Outcome filtered = runFilters(object); !filtered)
            return filtered;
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
    if (!m_keepIntermediates) {
        cache.source = QImage();
        cache.work = QImage();
    }
    if (object.properties().shadow.on && shadow == ShadowStage::Run) {
        if (Outcome cast = runShadowStage(object); !cast)
            return fail(QStringLiteral("cannot build the shadow: ") + cast.reason());
        return Outcome::success();
    }
    cache.shadow = QImage();
    cache.shadowRect = QRect();
    return Outcome::success();
}

Outcome RenderPipeline::renderSource(LogoObject& object)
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

Outcome RenderPipeline::renderVectorSource(VectorObject& object)
{
    const QRectF bounds = object.finalBounds();
    if (Outcome made = createBitmaps(object, bounds.width() - 2 * kBitmapMargin,
                                     bounds.height() - 2 * kBitmapMargin,
                                     bitmapSizeFor(bounds.width(), bounds.height()));
        !made)
        return made;
    RenderCache& cache = object.cache();
    if (object.settings3D().enabled)
        return renderExtrudedSource(object);
    if (Outcome brush = buildFillBrush(object); !brush)
        return brush;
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
    return Outcome::success();
}

Outcome RenderPipeline::renderExtrudedSource(VectorObject& object)
{
    RenderCache& cache = object.cache();
    const VectorData& data = object.data();
    const threed::ExtrusionSource source{
        .settings = object.settings3D(),
        .fill = object.properties().fill,
        .buildFillBrush = [&]() -> Result<const QBrush*> {
            if (Outcome built = buildFillBrush(object); !built)
                return built;
            return cache.fillBrush ? &*cache.fillBrush : nullptr;
        },
        .outline = object.finalPath(),
        .outlineOn = data.outlineOn != 0,
        .outlineColour = data.outlineColour,
        .outlineWidth = data.outlineWidth,
    };
    return threed::renderExtrusion(source, cache.source, m_threeD);
}

Outcome RenderPipeline::renderImageSource(ImageObject& object)
{
    if (object.picture().isNull() && !object.loadPicture(object.data().path.text()))
        return fail(QStringLiteral("cannot load the picture %1").arg(object.data().path.text()));
    const QImage& picture = object.picture();
    const double sx = object.properties().scaleX, sy = object.properties().scaleY;
    const double cw = picture.width() * sx, ch = picture.height() * sy;
    if (Outcome made = createBitmaps(object, cw, ch, bitmapSizeFor(cw, ch)); !made)
        return made;
    RenderCache& cache = object.cache();
    gfx::drawResampled(cache.source, cache.bitmapRect, picture, interpolationForScale(sx, sy));
    edgeColourFill(cache.source);
    if (Outcome brush = buildFillBrush(object); !brush)
        return brush;
    if (cache.fillBrush &&
        !multiplyByBrush(cache.source, *cache.fillBrush, object.properties().fill.colourise))
        return fail(QStringLiteral("cannot apply the fill"));
    return Outcome::success();
}

Outcome RenderPipeline::renderGroupSource(GroupObject& group)
{
    if (group.composite().isNull()) {
        if (Outcome built = buildComposite(group); !built)
            return built;
    }
    const QImage& composite = group.composite();
    const double sx = group.properties().scaleX, sy = group.properties().scaleY;
    const double cw = composite.width() * sx, ch = composite.height() * sy;
    const bool fillChanged = group.dirty().test(Dirty::Fill);
    // Keep the brush across the bitmaps' replacement: only a fill change rebuilds it.
    const std::optional<QBrush> brush = group.cache().fillBrush;
    if (Outcome made = createBitmaps(group, cw, ch, bitmapSizeFor(cw, ch)); !made)
        return made;
    RenderCache& cache = group.cache();
    gfx::drawResampled(cache.source, cache.bitmapRect, composite, interpolationForScale(sx, sy));
    edgeColourFill(cache.source);
    if (fillChanged) {
        if (Outcome built = buildFillBrush(group); !built)
            return built;
    } else {
        cache.fillBrush = brush;
    }
    if (cache.fillBrush &&
        !multiplyByBrush(cache.source, *cache.fillBrush, group.properties().fill.colourise))
        return fail(QStringLiteral("cannot apply the fill"));
    return Outcome::success();
}

Outcome RenderPipeline::buildComposite(GroupObject& group)
{
    ObjectList& children = group.children();
    QPainterPath area;
    for (const auto& child : children) {
        if (child->needsUpdate()) {
            if (Outcome updated = update(*child, ShadowStage::Skip); !updated)
                return updated;
            child->dirty().clearAll();
        }
        const ObjectProperties& p = child->properties();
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
    if (group.composite().isNull())
        return fail(QStringLiteral("cannot create the group's composite"));
    QPainter painter(&group.composite());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(1 - bounds.left(), 1 - bounds.top());
    for (const auto& child : children) {
        paintObject(painter, *child, PaintOptions{.shadows = false});
        child->releaseCaches();
    }
    return Outcome::success();
}
