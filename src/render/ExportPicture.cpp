#include "ExportPicture.h"

#include "Background.h"
#include "RenderScale.h"

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"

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
    // The picture and the canvas-sized background count against the render's budget while the
    // objects draw, so the objects get what is left.
    gfx::BitmapBudget& budget = pipeline.bitmapBudget();
    const qint64 previousLimit = budget.limit();
    budget.setLimit(RenderPipeline::bitmapBudgetFor(QSize(width, height), QSize(w, h)));
    const auto restoreLimit = qScopeGuard([&] { budget.setLimit(previousLimit); });
    const RenderPipeline::WorkLimit work(
        pipeline, RenderPipeline::workLimitFor(QSize(width, height), QSize(w, h)));
    const bool backgroundPicture =
        background == ExportBackground::Canvas && canvas.settings.backgroundPictureOn;
    const qint64 pictureBytes =
        gfx::bitmapBytes(w, h) + (backgroundPicture ? gfx::bitmapBytes(width, height) : 0);
    gfx::BitmapClaim claim;
    if (!budget.resize(claim, pictureBytes)) {
        // The objects' caches make room: every object is drawn afresh anyway.
        for (const auto& object : document.objects)
            object->releaseCaches();
        if (!budget.resize(claim, pictureBytes))
            return fail(QStringLiteral("not enough memory for a %1 x %2 picture: it needs %3 MB "
                                       "of the render's %4 MB")
                            .arg(w)
                            .arg(h)
                            .arg(pictureBytes >> 20)
                            .arg(budget.limit() >> 20));
    }
    QImage picture = gfx::createBitmap(w, h);
    if (picture.isNull())
        return fail(QStringLiteral("cannot create a %1 x %2 picture").arg(w).arg(h));
    if (whitePrefill)
        picture.fill(0xFFFFFFFFu);
    std::vector<DrawFailure> failures;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.save();
        if (scaled)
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
        painter.restore();
        if (scaled) {
            // Drawn at that size from scaled copies, which leave the document's own caches as
            // the canvas view holds them.
            Result<std::vector<DrawFailure>> drawn =
                drawScaled(pipeline, painter, document.objects, double(percent) / 100.0,
                           gfx::Interpolation::HighQualityBicubic, deadline);
            if (!drawn)
                return drawn.outcome();
            failures = std::move(*drawn);
        } else {
            // Drawn once, only the display and shadow are drawn: the stages before them need
            // not be kept.
            const bool kept = pipeline.keepsIntermediates();
            if (after == AfterDraw::ReleaseCaches)
                pipeline.setKeepIntermediates(false);
            failures =
                renderObjects(pipeline, painter, document.objects,
                              gfx::Interpolation::HighQualityBicubic, after, 0, -1, deadline);
            pipeline.setKeepIntermediates(kept);
        }
    }
    const double resolution = canvas.settings.setup.resolution;
    const int dotsPerMetre =
        resolution > 0 && resolution < 1e6 ? int(std::lround(resolution / 0.0254)) : 0;
    if (dotsPerMetre > 0) {
        picture.setDotsPerMeterX(dotsPerMetre);
        picture.setDotsPerMeterY(dotsPerMetre);
    }
    return ExportPicture{std::move(picture), std::move(failures)};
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
