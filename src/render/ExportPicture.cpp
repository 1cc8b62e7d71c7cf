/*
 * Builds a finished export picture by running the banded renderer into a sink that keeps the
 * single band it receives. The two public entry points differ only in the options they pass to
 * compose: the interactive export keeps object caches and has no deadline, while the one-shot
 * render releases caches after each object and may stop at a deadline. The resolution reported at
 * the start is stamped on the picture only when it is taken, after rendering has finished.
 */
#include "ExportPicture.h"

namespace {

// Keeps the one band of a picture drawn whole.
class WholePicture final : public PictureSink {
public:
    // The size is ignored because the picture's size comes from the band itself; a resolution of 0
    // or less is later left unset.
    Outcome begin(QSize, int dotsPerMetre) override
    {
        m_dotsPerMetre = dotsPerMetre;
        return Outcome::success();
    }
    // Each call replaces the kept picture, so only the last band delivered survives; this relies
    // on the whole picture arriving as one band.
    Outcome rows(const QImage& band) override
    {
        m_picture = band;
        return Outcome::success();
    }
    // Taken once the band's own copy is gone, so that setting the resolution copies nothing.
    QImage take()
    {
        // A resolution of 0 or less leaves the picture's own resolution as it was.
        if (m_dotsPerMetre > 0) {
            m_picture.setDotsPerMeterX(m_dotsPerMetre);
            m_picture.setDotsPerMeterY(m_dotsPerMetre);
        }
        // Moving leaves the sink empty, so a second take returns a null picture.
        return std::move(m_picture);
    }

private:
    QImage m_picture;
    int m_dotsPerMetre = 0;
};

// Any failure of the banded render is passed on unchanged and no picture is returned; otherwise
// the picture is paired with the objects that were skipped.
Result<ExportPicture> compose(RenderPipeline& pipeline, Document& document, bool whitePrefill,
                              float percent, ExportBackground background, AfterDraw after,
                              QDeadlineTimer deadline)
{
    WholePicture whole;
    Result<std::vector<DrawFailure>> drawn =
        renderInBands(pipeline, document,
                      BandedRender{.whitePrefill = whitePrefill,
                                   .percent = percent,
                                   .background = background,
                                   .after = after,
                                   .deadline = deadline},
                      whole);
    if (!drawn)
        return drawn.outcome();
    return ExportPicture{whole.take(), std::move(*drawn)};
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
    // The one-shot render always uses the canvas background, because it has no background
    // parameter.
    return compose(pipeline, document, whitePrefill, percent, ExportBackground::Canvas,
                   AfterDraw::ReleaseCaches, deadline);
}
