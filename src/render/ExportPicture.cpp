#include "ExportPicture.h"

#include "Background.h"

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"
#include "gfx/Resample.h"

#include <QPainter>

#include <cmath>

namespace {

Result<ExportPicture> compose(RenderPipeline& pipeline, Document& document, bool whitePrefill,
                              float percent, AfterDraw after)
{
    Canvas& canvas = document.canvas;
    const int width = canvas.settings.width, height = canvas.settings.height;
    QImage picture = gfx::createBitmap(width, height);
    if (picture.isNull())
        return fail(QStringLiteral("cannot create a %1 x %2 picture").arg(width).arg(height));
    if (whitePrefill)
        picture.fill(0xFFFFFFFFu);
    std::vector<DrawFailure> failures;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (canvas.settings.backgroundPictureOn) {
            if (Outcome drawn = drawBackground(painter, canvas, QRectF(picture.rect())); !drawn)
                return drawn;
        } else {
            buildBackgroundBrush(canvas);
            // The checkerboard only shows transparency on screen: a transparent canvas, however
            // its setup was recorded, stays transparent in the picture.
            const bool transparent =
                canvas.settings.setup.background == std::int32_t(CanvasBackground::Transparent) ||
                alphaOf(canvas.settings.background) == 0;
            if (!transparent)
                painter.fillRect(picture.rect(), *canvas.backgroundBrush);
        }
        // Drawn once, only the display and shadow are drawn: the stages before them need not
        // be kept.
        const bool kept = pipeline.keepsIntermediates();
        if (after == AfterDraw::ReleaseCaches)
            pipeline.setKeepIntermediates(false);
        failures = renderObjects(pipeline, painter, document.objects,
                                 gfx::Interpolation::HighQualityBicubic, after);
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
    if (percent == 100.0f)
        return ExportPicture{std::move(picture), std::move(failures)};
    const int w = std::max(1, int(std::floor(width * double(percent) / 100.0 + 0.5)));
    const int h = std::max(1, int(std::floor(height * double(percent) / 100.0 + 0.5)));
    QImage scaled = gfx::createBitmap(w, h);
    if (scaled.isNull())
        return fail(QStringLiteral("cannot create a %1 x %2 picture").arg(w).arg(h));
    if (whitePrefill)
        scaled.fill(0xFFFFFFFFu);
    gfx::drawResampled(scaled, scaled.rect(), picture, gfx::Interpolation::HighQualityBicubic);
    setResolution(scaled);
    return ExportPicture{std::move(scaled), std::move(failures)};
}

} // namespace

Result<ExportPicture> makeExportPicture(RenderPipeline& pipeline, Document& document,
                                        bool whitePrefill, float percent)
{
    return compose(pipeline, document, whitePrefill, percent, AfterDraw::KeepCaches);
}

Result<ExportPicture> makeExportPictureOnce(RenderPipeline& pipeline, Document& document,
                                            bool whitePrefill, float percent)
{
    return compose(pipeline, document, whitePrefill, percent, AfterDraw::ReleaseCaches);
}
