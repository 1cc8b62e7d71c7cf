/*
 * Turns logo objects into cached bitmaps in stages: geometry for texts and shapes; a source bitmap
 * drawn from the outline, the picture or the group's composite; a work copy run through the
 * filters; a display bitmap made through the colour matrix and flipped; and an optional shadow.
 * Each object's dirty flags choose which stages run. Before a large bitmap is made, claimBitmaps
 * reserves its planned bytes in m_budget and chargeWork takes pixels from m_workLeft, an allowance
 * that the outermost WorkLimit opens and closes. update and renderSource turn a bad_alloc into a
 * failed outcome and release that object's caches. A group paints each child into its composite,
 * then frees that child's caches.
 */
#include "RenderPipeline.h"

#include "ColourAdjustMatrix.h"
#include "FillBrush.h"
#include "Filters.h"
#include "Limits.h"
#include "ObjectPainter.h"
#include "PluginFilterRunner.h"
#include "Shadow.h"
#include "VectorGeometry.h"

#include "gfx/Bitmap.h"
#include "gfx/Brushes.h"
#include "gfx/Draw.h"
#include "gfx/Picture.h"

#include "threed/ExtrusionPreview.h"
#include "threed/ExtrusionRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// How messages name an object: in quotes, or by its kind when its name is empty.
QString quotedName(const LogoObject& object)
{
    // A named object appears in quotes, e.g. Logo becomes "Logo".
    if (!object.name().isEmpty())
        return u'"' + object.name() + u'"';
    switch (object.kind()) {
    case ObjectKind::Vector:
        return QStringLiteral("an unnamed text or shape");
    case ObjectKind::Image:
        return QStringLiteral("an unnamed picture");
    case ObjectKind::Group:
        return QStringLiteral("an unnamed group");
    }
    // Reached only for a kind value outside the cases above.
    return QStringLiteral("an unnamed object");
}

// floor(w) + 1 by floor(h) + 1, or nothing for sizes no bitmap can have. Drawn at another
// scale, the extra pixel is one of the canvas's, so that the bitmap keeps its proportion to it.
std::optional<QSize> bitmapSizeFor(double width, double height, double scale = 1.0)
{
    // NaN, infinities, negative sides and sides at or beyond gfx::kMaxBitmapSide give no size.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0 ||
        width >= gfx::kMaxBitmapSide || height >= gfx::kMaxBitmapSide)
        return std::nullopt;
    // A width of 10.3 at scale 2 gives floor(12.3) = 12, not 11; a side never falls below 1.
    if (scale != 1.0)
        return QSize(std::max(1, int(std::floor(width + scale))),
                     std::max(1, int(std::floor(height + scale))));
    // At scale 1 a width of 10.3 gives 11 pixels and a width of 0 gives 1.
    return QSize(int(std::floor(width)) + 1, int(std::floor(height)) + 1);
}

// What the object keeps beside its render caches: a picture's decoded picture, a group's
// composite.
qint64 keptBytes(LogoObject& object)
{
    if (object.kind() == ObjectKind::Image)
        return static_cast<ImageObject&>(object).picture().sizeInBytes();
    if (object.kind() == ObjectKind::Group)
        return static_cast<GroupObject&>(object).composite().sizeInBytes();
    return 0;
}

// The bytes an object's render holds at its peak with bitmaps of that size: source, display
// and work, what a stage allocates for a while (a filter's copy, the brush layer, or more: the
// resampling of a picture or composite, the 3D frame), the shadow with its margins, and what it
// keeps beside.
qint64 plannedBytes(const LogoObject& object, QSize size, qint64 kept, qint64 passing)
{
    // When passing is smaller than one bitmap the peak is four bitmaps plus what is kept; a larger
    // passing amount, such as a 3D frame of two bitmaps, takes the place of the fourth.
    const qint64 one = gfx::bitmapBytes(size.width(), size.height());
    qint64 bytes = 3 * one + std::max(one, passing) + kept;
    const ShadowSettings& shadow = object.properties().shadow;
    if (shadow.on) {
        // Twice the blur radius on each side: a radius of 5 widens and heightens the shadow bitmap
        // by 20 pixels.
        const qint64 margin = 4 * qint64(shadowBlurRadius(shadow));
        bytes += gfx::bitmapBytes(size.width() + margin, size.height() + margin);
    }
    return bytes;
}

// Why the object's filters would be too much work on bitmaps of that size, or nothing.
QString filterWorkProblem(const LogoObject& object, QSize size)
{
    const FilterList& filters = object.filters();
    qint64 passes = 0;
    // Plug-in records are not counted here; only the built-in filters count as passes.
    for (int i = 0; i < filters.count(); ++i)
        passes += filters.at(i).type() != kPluginFilterType;
    // Three filters over 2000 x 1500 pixels make 9,000,000 pixel passes, compared with
    // kMaxFilterWork.
    if (passes * size.width() * size.height() <= limits::kMaxFilterWork)
        return {};
    return QStringLiteral("%1 filters over %2 x %3 pixels are more work than the limit of %4 "
                          "million pixels")
        .arg(passes)
        .arg(size.width())
        .arg(size.height())
        .arg(limits::kMaxFilterWork / 1000000);
}

QString megabytes(qint64 bytes)
{
    // Rounds up to whole mebibytes: 1 byte gives 1, 1 << 20 gives 1, (1 << 20) + 1 gives 2.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

// Where a child's bitmap of that size lands in its group: rotated about its centre.
QPolygonF placed(const ObjectProperties& p, QSizeF size)
{
    // Applied in reverse order: the bitmap is first moved so its centre sits at the origin,
    // rotated by that many degrees, then moved to the child's centre.
    QTransform placement;
    placement.translate(p.centreX, p.centreY);
    placement.rotate(p.rotation);
    placement.translate(-size.width() / 2, -size.height() / 2);
    return placement.map(QPolygonF(QRectF(QPointF(0, 0), size)));
}

std::optional<QSize> compositeSizeFor(const QRectF& bounds)
{
    // A bounds width of 99.2 gives ceil 100 plus 1, which bitmapSizeFor turns into 102 pixels,
    // leaving room for the one-pixel offset buildComposite paints at.
    return bitmapSizeFor(std::ceil(bounds.width()) + 1, std::ceil(bounds.height()) + 1);
}

} // namespace

gfx::Interpolation interpolationForScale(double scaleX, double scaleY)
{
    // The smaller of the two scales decides: 0.1 gives HighQualityBicubic, 0.2
    // HighQualityBilinear, 0.3 Bicubic, and 0.5 or more Bilinear.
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
    // Sets every fully transparent pixel to the mean colour of the visible ones, with alpha still
    // 0, so that resampling and blending at the edges pull towards the object's own colours.
    std::uint32_t* px = gfx::pixels(bitmap);
    const qsizetype n = gfx::pixelCount(bitmap);
    // 64-bit sums, so even a bitmap of the largest size cannot overflow them.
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
    // A bitmap with no visible pixel is left as it is, which also avoids dividing by zero.
    if (count == 0)
        return;
    // The mean's top byte is zero, so every filled pixel stays transparent.
    const std::uint32_t mean = std::uint32_t(sums[0] / count) |
                               (std::uint32_t(sums[1] / count) << 8) |
                               (std::uint32_t(sums[2] / count) << 16);
    for (qsizetype i = 0; i < n; ++i)
        if ((px[i] >> 24) == 0)
            px[i] = mean;
}

RenderPipeline::RenderPipeline(threed::ExtrusionResources threeD) : m_threeD(threeD) {}

qint64 RenderPipeline::bitmapBudgetFor(QSize canvas, QSize output)
{
    // Thirty-two times the larger of the two bitmaps, held between 512 and 768 MiB: a largest
    // bitmap of 4 MiB gives 128 MiB, which is raised to 512 MiB.
    const qint64 larger = std::max(gfx::bitmapBytes(canvas.width(), canvas.height()),
                                   gfx::bitmapBytes(output.width(), output.height()));
    return std::clamp(32 * larger, qint64(512) << 20, qint64(768) << 20);
}

RenderPipeline::WorkLimit::WorkLimit(RenderPipeline& pipeline, qint64 pixels)
    : m_pipeline(pipeline), m_outermost(!pipeline.m_workLeft)
{
    if (m_outermost) {
        m_pipeline.m_workLeft = pixels;
        m_pipeline.m_workLimit = pixels;
    }
}

RenderPipeline::WorkLimit::~WorkLimit()
{
    // Once the outermost limit closes, chargeWork charges nothing until another one opens.
    if (m_outermost)
        m_pipeline.m_workLeft.reset();
}

qint64 RenderPipeline::workLimitFor(QSize canvas, QSize output)
{
    // An empty QSize has sides of -1, and its height counts as 0, so prepareAll and updateAll,
    // which pass empty sizes, get the floor of 64 x 2^20 pixels.
    const qint64 larger = std::max(qint64(canvas.width()) * std::max(canvas.height(), 0),
                                   qint64(output.width()) * std::max(output.height(), 0));
    return std::max(qint64(64) << 20, 4 * larger);
}

float RenderPipeline::margin() const
{
    // The margin grows with the scale the objects are drawn at.
    return kBitmapMargin * float(m_scale);
}

Outcome RenderPipeline::chargeWork(const LogoObject& object, qint64 pixels)
{
    // Without an open limit every charge is free.
    if (!m_workLeft)
        return Outcome::success();
    // A refused charge takes nothing, so what is left stays for the next objects.
    if (pixels > *m_workLeft)
        return fail(QStringLiteral("the objects of the logo together are more work than the "
                                   "render allows (%1 million pixels): %2 is left out")
                        .arg(m_workLimit / 1000000)
                        .arg(quotedName(object)));
    *m_workLeft -= pixels;
    return Outcome::success();
}

Outcome RenderPipeline::createBitmaps(LogoObject& object, double contentWidth, double contentHeight,
                                      std::optional<QSize> size, qint64 passing)
{
    // Old bitmaps are dropped first, so a failure below leaves the object without any of them.
    RenderCache& cache = object.cache();
    cache.source = QImage();
    cache.display = QImage();
    cache.work = QImage();
    cache.shadow = QImage();
    // No size means bitmapSizeFor rejected the content size.
    if (!size)
        return fail(
            QStringLiteral("cannot create a %1 x %2 bitmap").arg(contentWidth).arg(contentHeight));
    if (Outcome claimed = claimBitmaps(object, *size, keptBytes(object), passing); !claimed)
        return claimed;
    // The bitmap and its shadow: each is passed over a handful of times.
    if (Outcome charged = chargeWork(object, plannedBytes(object, *size, 0, 0) / 4 -
                                                 3 * qint64(size->width()) * size->height());
        !charged)
        return charged;
    // contentRect holds the unrounded content size; bitmapRect covers the whole bitmap.
    cache.contentRect = QRectF(0, 0, contentWidth, contentHeight);
    cache.bitmapRect = QRect(QPoint(0, 0), *size);
    // The display bitmap is made by the display stage, which often shares the work bitmap's
    // pixels instead.
    cache.source = gfx::createBitmap(*size);
    // createBitmap gives a null image when the allocation fails.
    if (cache.source.isNull())
        return fail(QStringLiteral("not enough memory for a %1 x %2 bitmap")
                        .arg(size->width())
                        .arg(size->height()));
    return Outcome::success();
}

Outcome RenderPipeline::claimBitmaps(LogoObject& object, QSize size, qint64 kept, qint64 passing)
{
    // Refused before anything of that size is decoded or drawn.
    if (const QString problem = filterWorkProblem(object, size); !problem.isEmpty())
        return fail(problem);
    const qint64 bytes = plannedBytes(object, size, kept, passing);
    // The object's claim is resized to the new amount. The message counts that claim as available,
    // since it would be replaced.
    if (m_budget.resize(object.cache().claim, bytes))
        return Outcome::success();
    const qint64 left = m_budget.available() + object.cache().claim.bytes();
    return fail(QStringLiteral("not enough memory to draw %1: its %2 x %3 bitmaps need %4 MB "
                               "and %5 MB of the render's %6 MB are left")
                    .arg(quotedName(object))
                    .arg(size.width())
                    .arg(size.height())
                    .arg(megabytes(bytes), megabytes(left), megabytes(m_budget.limit())));
}

Outcome RenderPipeline::prepare(LogoObject& object)
{
    // An object with nothing to redo costs nothing.
    if (!object.needsUpdate())
        return Outcome::success();
    Outcome updated = update(object, ShadowStage::Run);
    // Flags are cleared only on success, so a failed object is tried again on the next prepare.
    if (updated)
        object.dirty().clearAll();
    return updated;
}

Outcome RenderPipeline::prepareAll(ObjectList& objects)
{
    // One allowance covers the whole list, and the first object that fails stops the rest.
    const WorkLimit limit(*this, workLimitFor({}, {}));
    for (const auto& object : objects)
        if (Outcome prepared = prepare(*object); !prepared)
            return prepared;
    return Outcome::success();
}

// Unlike prepareAll, every object is updated whether or not it is flagged, and its flags are then
// cleared.
Outcome RenderPipeline::updateAll(ObjectList& objects)
{
    const WorkLimit limit(*this, workLimitFor({}, {}));
    for (const auto& object : objects) {
        if (Outcome updated = update(*object); !updated)
            return updated;
        object->dirty().clearAll();
    }
    return Outcome::success();
}

std::optional<QSize> RenderPipeline::plannedDisplaySize(LogoObject& object)
{
    // An up-to-date object with a display bitmap already has its answer.
    if (!object.needsUpdate() && !object.cache().display.isNull())
        return object.cache().display.size();
    // Numbers that no stage can work with give no size, without a message.
    if (!limits::numbersProblem(object).isEmpty())
        return std::nullopt;
    try {
        if (object.kind() != ObjectKind::Vector)
            return predictedSize(object);
        auto& vector = static_cast<VectorObject&>(object);
        DirtyFlags& d = vector.dirty();
        // The geometry is built now so its bounds are exact; clearing the geometry flags and
        // setting Fill lets the later update redraw only the bitmaps.
        if (d.test(Dirty::Outline) || d.test(Dirty::Size) || d.test(Dirty::Warp)) {
            const auto charge = [this, &vector](qint64 points) {
                return chargeWork(vector, points * kWorkPerOutlinePoint);
            };
            if (!rebuildGeometry(vector, d.test(Dirty::Outline), d.test(Dirty::Warp),
                                 d.test(Dirty::Size), charge, margin()))
                return std::nullopt;
            // The outline is built: the draw goes on from the bitmaps, which a changed geometry
            // needs drawn afresh as a changed fill does.
            d.clear(Dirty::Outline);
            d.clear(Dirty::Size);
            d.clear(Dirty::Warp);
            d.set(Dirty::Fill);
        }
        const QRectF bounds = vector.finalBounds();
        // The outline's bounds include the margin on every side, which renderVectorSource
        // subtracts again for the content size.
        return bitmapSizeFor(bounds.width(), bounds.height(), m_scale);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

Outcome RenderPipeline::update(LogoObject& object)
{
    return update(object, ShadowStage::Run);
}

Outcome RenderPipeline::update(LogoObject& object, ShadowStage shadow)
{
    // No stage ever sees a number it cannot work with.
    if (const QString problem = limits::numbersProblem(object); !problem.isEmpty())
        return fail(problem);
    // The budget keeps the planned bitmaps in bounds; an allocation that fails anyway (a path,
    // a grid, the painter's own buffers) fails this object, not the program.
    try {
        Outcome updated = updateStages(object, shadow);
        // A failed object holds nothing: no half-made bitmaps, no decoded picture.
        if (!updated)
            object.releaseCaches();
        return updated;
    } catch (const std::bad_alloc&) {
        object.releaseCaches();
        return fail(QStringLiteral("not enough memory to draw %1").arg(quotedName(object)));
    }
}

Outcome RenderPipeline::updateStages(LogoObject& object, ShadowStage shadow)
{
    // Pictures and groups have no geometry stage: a size or fill change redraws the source, and
    // otherwise only filters, colour and shadow run again.
    switch (object.kind()) {
    case ObjectKind::Vector:
        return updateVector(static_cast<VectorObject&>(object), shadow);
    case ObjectKind::Image:
    case ObjectKind::Group: {
        const DirtyFlags& d = object.dirty();
        if (d.test(Dirty::Size) || d.test(Dirty::Fill)) {
            if (Outcome rendered = renderStages(object); !rendered)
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
    // Any of the three flags means the outline is rebuilt and then the source redrawn.
    const bool geometry = d.test(Dirty::Outline) || d.test(Dirty::Size) || d.test(Dirty::Warp);
    if (geometry) {
        // A text's glyphs are united point by point: a point costs about as much as a few
        // hundred pixels' passes (two hundred CJK letters, 145,000 points, take a second;
        // stacked marks twice as much a point).
        const auto charge = [this, &object](qint64 points) {
            return chargeWork(object, points * kWorkPerOutlinePoint);
        };
        if (Outcome built = rebuildGeometry(object, d.test(Dirty::Outline), d.test(Dirty::Warp),
                                            d.test(Dirty::Size), charge, margin());
            !built)
            return built;
    }
    if (geometry || d.test(Dirty::Fill)) {
        if (Outcome rendered = renderStages(object); !rendered)
            return rendered;
    }
    return baseUpdate(object, shadow);
}

Outcome RenderPipeline::runFilters(LogoObject& object)
{
    RenderCache& cache = object.cache();
    if (const QString problem = filterWorkProblem(object, cache.work.size()); !problem.isEmpty())
        return fail(problem);
    const FilterList& filters = object.filters();
    for (int i = 0; i < filters.count(); ++i) {
        const FilterItem& record = filters.at(i);
        // Plug-in records go to the runner only when one is set and there is a work bitmap; run
        // reports nothing back, so a plug-in never stops the chain.
        if (record.type() == kPluginFilterType) {
            if (m_plugins && !cache.work.isNull())
                m_plugins->run(cache.work, record);
            continue;
        }
        // The first built-in filter that fails stops the chain; update then releases the object's
        // caches.
        if (Outcome ran = runFilter(cache.work, record, m_scale); !ran)
            return ran;
    }
    return Outcome::success();
}

Outcome RenderPipeline::baseUpdate(LogoObject& object, ShadowStage shadow)
{
    RenderCache& cache = object.cache();
    const DirtyFlags& d = object.dirty();
    // needsSourceRender covers a source that was just redrawn, whose work copy must be made again.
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
    // The matrix is built once and rebuilt only when the colour changes.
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
            // A display bitmap that shares the work bitmap's pixels, as after the identity case,
            // is replaced, not cleared, so clearing it cannot wipe the work bitmap.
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
    // Unless intermediates are kept, only the display bitmap and the shadow outlive the update.
    if (!m_keepIntermediates) {
        cache.source = QImage();
        cache.work = QImage();
    }
    if (object.properties().shadow.on && shadow == ShadowStage::Run) {
        // The shadow may have been turned on since the bitmaps were made.
        if (Outcome claimed = claimBitmaps(object, cache.display.size(), keptBytes(object));
            !claimed)
            return claimed;
        if (Outcome cast = runShadowStage(object); !cast)
            return fail(QStringLiteral("cannot build the shadow: ") + cast.reason());
        return Outcome::success();
    }
    // A shadow that is off or skipped leaves no stale shadow behind.
    cache.shadow = QImage();
    cache.shadowRect = QRect();
    return Outcome::success();
}

Outcome RenderPipeline::renderSource(LogoObject& object)
{
    // The same guards as update, but only the source stage runs and no flag is cleared.
    if (const QString problem = limits::numbersProblem(object); !problem.isEmpty())
        return fail(problem);
    try {
        return renderStages(object);
    } catch (const std::bad_alloc&) {
        object.releaseCaches();
        return fail(QStringLiteral("not enough memory to draw %1").arg(quotedName(object)));
    }
}

Outcome RenderPipeline::renderStages(LogoObject& object)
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
    // An outline too complex to draw is refused before any bitmap is claimed.
    if (const QString problem = limits::outlineDrawProblem(object.finalPath()); !problem.isEmpty())
        return fail(problem);
    const QRectF bounds = object.finalBounds();
    const auto size = bitmapSizeFor(bounds.width(), bounds.height(), m_scale);
    // The off-screen 3D frame holds colour and depth for every pixel.
    const qint64 frame = object.settings3D().enabled && size
                             ? 2 * gfx::bitmapBytes(size->width(), size->height())
                             : 0;
    // The content size leaves out the margin on each side of the bounds.
    if (Outcome made = createBitmaps(object, bounds.width() - 2 * margin(),
                                     bounds.height() - 2 * margin(), size, frame);
        !made)
        return made;
    RenderCache& cache = object.cache();
    if (object.settings3D().enabled)
        return renderExtrudedSource(object);
    if (Outcome brush = buildFillBrush(object, m_scale); !brush)
        return brush;
    QPainter painter(&cache.source);
    // The brush is first painted over the whole bitmap so that clearAlphaKeepColour leaves its
    // colours in every transparent pixel.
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
        // Only closed figures are filled; open figures are only stroked, and the stroke is drawn
        // over the fill.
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
            if (Outcome built = buildFillBrush(object, m_scale); !built)
                return built;
            // A null pointer tells the renderer there is no fill brush.
            return cache.fillBrush ? &*cache.fillBrush : nullptr;
        },
        .outline = object.finalPath(),
        .outlineOn = data.outlineOn != 0,
        .outlineColour = data.outlineColour,
        .outlineWidth = data.outlineWidth,
    };
    // The preview uses only the textures, not the full renderer's resources.
    if (m_threeDPreview)
        return threed::drawExtrusionPreview(source, cache.source, m_threeD.textures);
    return threed::renderExtrusion(source, cache.source, m_threeD);
}

Outcome RenderPipeline::renderImageSource(ImageObject& object)
{
    const QString path = object.data().path.text();
    const double sx = object.properties().scaleX, sy = object.properties().scaleY;
    if (object.picture().isNull()) {
        // The picture is decoded only once the bitmaps it makes are known to fit.
        if (const Result<QSize> declared = gfx::pictureSize(path)) {
            if (const auto size =
                    bitmapSizeFor(declared->width() * sx, declared->height() * sy, m_scale)) {
                if (Outcome claimed = claimBitmaps(
                        object, *size, gfx::bitmapBytes(declared->width(), declared->height()),
                        gfx::resampleBytes(*declared, *size));
                    !claimed)
                    return claimed;
            }
            // Decoding is charged one unit per pixel of the declared picture.
            if (Outcome charged =
                    chargeWork(object, qint64(declared->width()) * declared->height());
                !charged)
                return charged;
        }
        if (Outcome loaded = object.loadPicture(path); !loaded)
            return fail(
                QStringLiteral("cannot load the picture %1: %2").arg(path, loaded.reason()));
    }
    const QImage& picture = object.picture();
    // A 400 x 300 picture at scale 0.5 gives 200 x 150 of content and, at canvas scale 1, a 201 x
    // 151 bitmap.
    const double cw = picture.width() * sx, ch = picture.height() * sy;
    const auto size = bitmapSizeFor(cw, ch, m_scale);
    if (Outcome made = createBitmaps(object, cw, ch, size,
                                     size ? gfx::resampleBytes(picture.size(), *size) : 0);
        !made)
        return made;
    RenderCache& cache = object.cache();
    gfx::drawResampled(cache.source, cache.bitmapRect, picture, interpolationForScale(sx, sy));
    // The transparent pixels take the picture's mean colour before the fill multiplies it.
    edgeColourFill(cache.source);
    if (Outcome brush = buildFillBrush(object, m_scale); !brush)
        return brush;
    if (cache.fillBrush &&
        !multiplyByBrush(cache.source, *cache.fillBrush, object.properties().fill.colourise))
        return fail(QStringLiteral("cannot apply the fill"));
    return Outcome::success();
}

Outcome RenderPipeline::renderGroupSource(GroupObject& group)
{
    // The composite is built once and reused until it is released.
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
    const auto size = bitmapSizeFor(cw, ch, m_scale);
    if (Outcome made = createBitmaps(group, cw, ch, size,
                                     size ? gfx::resampleBytes(composite.size(), *size) : 0);
        !made)
        return made;
    RenderCache& cache = group.cache();
    gfx::drawResampled(cache.source, cache.bitmapRect, composite, interpolationForScale(sx, sy));
    edgeColourFill(cache.source);
    if (fillChanged) {
        if (Outcome built = buildFillBrush(group, m_scale); !built)
            return built;
    } else {
        cache.fillBrush = brush;
    }
    if (cache.fillBrush &&
        !multiplyByBrush(cache.source, *cache.fillBrush, group.properties().fill.colourise))
        return fail(QStringLiteral("cannot apply the fill"));
    return Outcome::success();
}

// Sizes without drawing where that is possible: a picture from its declared size, a group from its
// children's sizes.
std::optional<QSize> RenderPipeline::predictedSize(LogoObject& object)
{
    const double sx = object.properties().scaleX, sy = object.properties().scaleY;
    switch (object.kind()) {
    case ObjectKind::Image: {
        const auto& image = static_cast<ImageObject&>(object);
        const Result<QSize> picture = image.picture().isNull()
                                          ? gfx::pictureSize(image.data().path.text())
                                          : Result<QSize>(image.picture().size());
        if (!picture)
            return std::nullopt;
        return bitmapSizeFor(picture->width() * sx, picture->height() * sy, m_scale);
    }
    case ObjectKind::Vector:
        // An outline is a leaf: drawing it costs no more than working out its size. It is drawn
        // as a group's composite wants it, without its shadow.
        if (object.needsUpdate()) {
            // Drawn without a shadow, as the composite wants it; its flags are cleared only on
            // success.
            if (!update(object, ShadowStage::Skip))
                return std::nullopt;
            object.dirty().clearAll();
        }
        if (object.cache().source.isNull())
            return std::nullopt;
        return object.cache().bitmapRect.size();
    case ObjectKind::Group: {
        auto& group = static_cast<GroupObject&>(object);
        const auto composite = group.composite().isNull() ? predictedCompositeSize(group)
                                                          : std::optional(group.composite().size());
        if (!composite)
            return std::nullopt;
        return bitmapSizeFor(composite->width() * sx, composite->height() * sy, m_scale);
    }
    }
    return std::nullopt;
}

std::optional<QSize> RenderPipeline::predictedCompositeSize(GroupObject& group)
{
    QPainterPath area;
    for (const auto& child : group.children()) {
        // One child without a size leaves the whole group without one.
        const auto size = predictedSize(*child);
        if (!size)
            return std::nullopt;
        area.addPolygon(placed(child->properties(), QSizeF(*size)));
    }
    return compositeSizeFor(area.boundingRect());
}

Outcome RenderPipeline::buildComposite(GroupObject& group)
{
    ObjectList& children = group.children();
    auto tooLarge = [&](QSize size) {
        const qint64 bytes = gfx::bitmapBytes(size.width(), size.height());
        return fail(QStringLiteral("not enough memory to draw %1: its %2 x %3 composite "
                                   "needs %4 MB and %5 MB of the render's %6 MB are left")
                        .arg(quotedName(group))
                        .arg(size.width())
                        .arg(size.height())
                        .arg(megabytes(bytes),
                             megabytes(m_budget.available() + group.cache().claim.bytes()),
                             megabytes(m_budget.limit())));
    };
    // Nested groups whose composites grow at every level fail here, from their geometry alone,
    // before any level draws.
    if (const auto planned = predictedCompositeSize(group);
        planned && gfx::bitmapBytes(planned->width(), planned->height()) >
                       m_budget.available() + group.cache().claim.bytes())
        return tooLarge(*planned);
    QPainterPath area;
    for (const auto& child : children) {
        // Children are drawn without shadows, since the composite paints them with shadows off.
        if (child->needsUpdate()) {
            if (Outcome updated = update(*child, ShadowStage::Skip); !updated)
                return updated;
            child->dirty().clearAll();
        }
        // The bounds come from each child's actual bitmap, not from the prediction.
        area.addPolygon(placed(child->properties(), QSizeF(child->cache().bitmapRect.size())));
    }
    const QRectF bounds = area.boundingRect();
    const auto size = compositeSizeFor(bounds);
    if (!size)
        return fail(QStringLiteral("cannot create the group's composite"));
    // For now the group's claim covers only the composite; createBitmaps later counts it as kept
    // bytes.
    if (!m_budget.resize(group.cache().claim, gfx::bitmapBytes(size->width(), size->height())))
        return tooLarge(*size);
    if (Outcome charged = chargeWork(group, qint64(size->width()) * size->height()); !charged)
        return charged;
    group.composite() = gfx::createBitmap(*size);
    if (group.composite().isNull())
        return fail(QStringLiteral("cannot create the group's composite"));
    QPainter painter(&group.composite());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Shifts the bounds so their top-left corner lands at pixel (1, 1): a left edge of -20.5 is
    // moved by 21.5.
    painter.translate(1 - bounds.left(), 1 - bounds.top());
    for (const auto& child : children) {
        paintObject(painter, *child, PaintOptions{.shadows = false});
        // Each child's bitmaps are freed once it is painted, since the composite now holds its
        // pixels.
        child->releaseCaches();
    }
    return Outcome::success();
}
