#include "ExportPicture.h"

#include "Background.h"

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"
#include "gfx/Resample.h"

#include <QPainter>
#include <QScopeGuard>

#include <cmath>

namespace {

Result<ExportPicture> compose(RenderPipeline& pipeline, Document& document, bool whitePrefill,
                              float percent, ExportBackground background, AfterDraw after,
                              QDeadlineTimer deadline)
{
    Canvas& canvas = document.canvas;
    const int width = canvas.settings.width, height = canvas.settings.height;
    const bool scaled = percent != 100.0f;
    const int w = std::max(1, int(std::floor(width * double(percent) / 100.0 + 0.5)));
    const int h = std::max(1, int(std::floor(height * double(percent) / 100.0 + 0.5)));
    // The picture, the canvas-sized background and the scaled copy count against the render's
    // budget while the objects draw, so the objects get what is left.
    gfx::BitmapBudget& budget = pipeline.bitmapBudget();
    const qint64 previousLimit = budget.limit();
    budget.setLimit(RenderPipeline::bitmapBudgetFor(QSize(width, height), QSize(w, h)));
    const auto restoreLimit = qScopeGuard([&] { budget.setLimit(previousLimit); });
    const RenderPipeline::WorkLimit work(
        pipeline, RenderPipeline::workLimitFor(QSize(width, height), QSize(w, h)));
    const bool backgroundPicture =
        background == ExportBackground::Canvas && canvas.settings.backgroundPictureOn;
    const qint64 canvasBytes = gfx::bitmapBytes(width, height);
    const qint64 pictureBytes =
        canvasBytes + (scaled ? gfx::bitmapBytes(w, h) : 0) + (backgroundPicture ? canvasBytes : 0);
    gfx::BitmapClaim claim;
    bool direct = false;
    if (!budget.resize(claim, pictureBytes)) {
        // The objects' caches make room: every object is drawn afresh anyway.
        for (const auto& object : document.objects)
            object->releaseCaches();
        if (!budget.resize(claim, pictureBytes)) {
            // A smaller picture (a thumbnail) of a canvas too large to hold is drawn straight
            // at its own size; the resample of the whole canvas picture stays the rule where it
            // fits, as it is the sharper of the two.
            const qint64 directBytes =
                gfx::bitmapBytes(w, h) + (backgroundPicture ? canvasBytes : 0);
            direct = scaled && w <= width && h <= height && budget.resize(claim, directBytes);
        }
        if (!direct && claim.bytes() < pictureBytes)
            return fail(QStringLiteral("not enough memory for a %1 x %2 picture%3: it needs %4 MB "
                                       "of the render's %5 MB")
                            .arg(w)
                            .arg(h)
                            .arg(scaled ? QStringLiteral(" drawn at the canvas's %1 x %2 first")
                                              .arg(width)
                                              .arg(height)
                                        : QString())
                            .arg(pictureBytes >> 20)
                            .arg(budget.limit() >> 20));
    }
    const QSize pictureSize = direct ? QSize(w, h) : QSize(width, height);
    QImage picture = gfx::createBitmap(pictureSize.width(), pictureSize.height());
    if (picture.isNull())
        return fail(QStringLiteral("cannot create a %1 x %2 picture")
                        .arg(pictureSize.width())
                        .arg(pictureSize.height()));
    if (whitePrefill)
        picture.fill(0xFFFFFFFFu);
    std::vector<DrawFailure> failures;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (direct)
            painter.scale(double(w) / width, double(h) / height);
        const QRectF canvasRect(0, 0, width, height);
        if (backgroundPicture) {
            if (Outcome drawn = drawBackground(painter, canvas, canvasRect); !drawn)
                return drawn;
        } else if (background == ExportBackground::Canvas) {
            buildBackgroundBrush(canvas);
            // The checkerboard only shows transparency on screen: a transparent canvas, however
            // its setup was recorded, stays transparent in the picture.
            const bool transparent =
                canvas.settings.setup.background == std::int32_t(CanvasBackground::Transparent) ||
                alphaOf(canvas.settings.background) == 0;
            if (!transparent)
                painter.fillRect(canvasRect, *canvas.backgroundBrush);
        }
        // Drawn once, only the display and shadow are drawn: the stages before them need not
        // be kept.
        const bool kept = pipeline.keepsIntermediates();
        if (after == AfterDraw::ReleaseCaches)
            pipeline.setKeepIntermediates(false);
        failures = renderObjects(pipeline, painter, document.objects,
                                 gfx::Interpolation::HighQualityBicubic, after, 0, -1, deadline);
        pipeline.setKeepIntermediates(kept);
    }
    const double resolution = canvas.settings.setup.resolution;
    const int dotsPerMetre =
        resolution > 0 && resolution < 1e6 ? int(std::lround(resolution / 0.0254)) : 0;
    auto setResolution = [&](QImage& image) {
        if (dotsPerMetre > 0) {
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
    };
    setResolution(picture);
    if (!scaled || direct)
        return ExportPicture{std::move(picture), std::move(failures)};
    QImage result = gfx::createBitmap(w, h);
    if (result.isNull())
        return fail(QStringLiteral("cannot create a %1 x %2 picture").arg(w).arg(h));
    if (whitePrefill)
        result.fill(0xFFFFFFFFu);
    gfx::drawResampled(result, result.rect(), picture, gfx::Interpolation::HighQualityBicubic);
    setResolution(result);
    return ExportPicture{std::move(result), std::move(failures)};
}

} // namespace

Result<ExportPicture> makeExportPicture(RenderPipeline& pipeline, Document& document,
                                        bool whitePrefill, float percent,
                                        ExportBackground background)
{
    return compose(pipeline, document, whitePrefill, percent, background, AfterDraw::KeepCaches,
                   QDeadlineTimer::Forever);
}

Result<ExportPicture> makeExportPictureOnce(RenderPipeline& pipeline, Document& document,
                                            bool whitePrefill, float percent,
                                            QDeadlineTimer deadline)
{
    return compose(pipeline, document, whitePrefill, percent, ExportBackground::Canvas,
                   AfterDraw::ReleaseCaches, deadline);
}
