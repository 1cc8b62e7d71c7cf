#include "PictureBands.h"

#include "Background.h"
#include "Limits.h"
#include "RenderScale.h"
#include "Shadow.h"

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"

#include <QPainter>
#include <QScopeGuard>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A picture of the whole size whose rows take memory only while they are drawn: the address
// range is reserved, pages are backed as they are written, and rows handed on are given back.
// Drawing happens in the picture's own coordinates, unclipped, so every pixel comes out as in a
// picture drawn whole (a painter moved or clipped to a band puts a few edge pixels elsewhere).
class VirtualPicture {
public:
    VirtualPicture(int width, int height)
        : m_bytesPerLine(qsizetype(width) * 4), m_bytes(std::size_t(m_bytesPerLine) * height)
    {
        void* at = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (at == MAP_FAILED)
            return;
        m_rows = static_cast<uchar*>(at);
        m_picture = QImage(m_rows, width, height, m_bytesPerLine, QImage::Format_ARGB32);
    }
    ~VirtualPicture()
    {
        m_picture = QImage();
        if (m_rows)
            munmap(m_rows, m_bytes);
    }
    VirtualPicture(const VirtualPicture&) = delete;
    VirtualPicture& operator=(const VirtualPicture&) = delete;

    QImage& picture() { return m_picture; }

    // Gives back the memory of the rows above `row`; they read as transparent if drawn again.
    void releaseAbove(int row)
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        const std::size_t end = std::size_t(row) * std::size_t(m_bytesPerLine) / page * page;
        if (end > 0)
            madvise(m_rows, end, MADV_DONTNEED);
    }

private:
    qsizetype m_bytesPerLine;
    std::size_t m_bytes;
    uchar* m_rows = nullptr;
    QImage m_picture;
};

// The rows an object's drawing may touch: its display and shadow bitmaps rotated about their
// centres, with a pixel more on each side for the smoothing of transformed pictures.
struct RowSpan {
    int top = 0;
    int bottom = -1; // inclusive; below top when the object draws nothing
};

RowSpan rowsOf(const LogoObject& object, QSize display)
{
    const ObjectProperties& p = object.properties();
    const double radians = double(p.rotation) * 0.017453292519943295;
    const double sine = std::abs(std::sin(radians)), cosine = std::abs(std::cos(radians));
    const auto halfHeight = [&](QSizeF size) {
        return (size.width() * sine + size.height() * cosine) / 2;
    };
    double top = p.centreY - halfHeight(display);
    double bottom = p.centreY + halfHeight(display);
    if (p.shadow.on) {
        const int margin = 4 * shadowBlurRadius(p.shadow);
        const QSizeF shadow(display.width() + margin, display.height() + margin);
        const double centre = double(p.centreY) + double(p.shadow.offsetY);
        top = std::min(top, centre - halfHeight(shadow));
        bottom = std::max(bottom, centre + halfHeight(shadow));
    }
    if (!std::isfinite(top) || !std::isfinite(bottom))
        return {0, std::numeric_limits<int>::max()};
    const auto clampRow = [](double row) {
        return int(std::clamp(row, -double(gfx::kMaxBitmapSide), double(gfx::kMaxBitmapSide)));
    };
    return {clampRow(std::floor(top)) - 2, clampRow(std::ceil(bottom)) + 2};
}

// The rows of every object, or of the whole picture where only drawing it can tell.
std::vector<RowSpan> spansOf(RenderPipeline& pipeline, ObjectList& objects, bool banded)
{
    std::vector<RowSpan> spans;
    spans.reserve(std::size_t(objects.count()));
    for (const auto& object : objects) {
        if (object->properties().hidden) {
            spans.push_back({});
            continue;
        }
        const std::optional<QSize> size =
            banded ? pipeline.plannedDisplaySize(*object) : std::nullopt;
        spans.push_back(
            size ? rowsOf(*object, *size)
                 : RowSpan{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
    }
    return spans;
}

void drawCanvasBackground(QPainter& painter, Canvas& canvas, ExportBackground background,
                          Outcome& drawn)
{
    const QRectF canvasRect(0, 0, canvas.settings.width, canvas.settings.height);
    if (background != ExportBackground::Canvas)
        return;
    if (canvas.settings.backgroundPictureOn) {
        drawn = drawBackground(painter, canvas, canvasRect);
        return;
    }
    buildBackgroundBrush(canvas);
    // The checkerboard only shows transparency on screen: a transparent canvas, however its
    // setup was recorded, stays transparent in the picture.
    const bool transparent =
        canvas.settings.setup.background == std::int32_t(CanvasBackground::Transparent) ||
        alphaOf(canvas.settings.background) == 0;
    if (!transparent)
        painter.fillRect(canvasRect, *canvas.backgroundBrush);
}

} // namespace

QSize exportPictureSize(const CanvasSettings& canvas, float percent)
{
    const int w = std::max(1, int(std::floor(canvas.width * double(percent) / 100.0 + 0.5)));
    const int h = std::max(1, int(std::floor(canvas.height * double(percent) / 100.0 + 0.5)));
    return {w, h};
}

Result<std::vector<DrawFailure>> renderInBands(RenderPipeline& pipeline, Document& document,
                                               const BandedRender& render, PictureSink& sink)
{
    Canvas& canvas = document.canvas;
    const int width = canvas.settings.width, height = canvas.settings.height;
    const bool scaled = render.percent != 100.0f;
    const QSize size = exportPictureSize(canvas.settings, render.percent);
    const int w = size.width(), h = size.height();
    const int bandRows = render.bandRows > 0 ? std::min(render.bandRows, h) : h;
    const bool banded = bandRows < h;

    // The band and the canvas-sized background count against the render's budget while the
    // objects draw, so the objects get what is left.
    gfx::BitmapBudget& budget = pipeline.bitmapBudget();
    const qint64 previousLimit = budget.limit();
    budget.setLimit(RenderPipeline::bitmapBudgetFor(QSize(width, height), size));
    const auto restoreLimit = qScopeGuard([&] { budget.setLimit(previousLimit); });
    const RenderPipeline::WorkLimit work(pipeline,
                                         RenderPipeline::workLimitFor(QSize(width, height), size));
    const bool backgroundPicture =
        render.background == ExportBackground::Canvas && canvas.settings.backgroundPictureOn;
    // Banded, the rows of the objects being drawn are held rather than the picture; counted as
    // two bands.
    const qint64 pictureBytes = banded ? 2 * gfx::bitmapBytes(w, bandRows) : gfx::bitmapBytes(w, h);
    const qint64 bandBytes =
        pictureBytes + (backgroundPicture ? gfx::bitmapBytes(width, height) : 0);
    gfx::BitmapClaim claim;
    if (!budget.resize(claim, bandBytes)) {
        // The objects' caches make room: every object is drawn afresh anyway.
        for (const auto& object : document.objects)
            object->releaseCaches();
        if (!budget.resize(claim, bandBytes))
            return fail(QStringLiteral("not enough memory for a %1 x %2 picture: it needs %3 MB "
                                       "of the render's %4 MB")
                            .arg(w)
                            .arg(h)
                            .arg(bandBytes >> 20)
                            .arg(budget.limit() >> 20));
    }
    std::optional<VirtualPicture> rowsInUse;
    QImage plain;
    if (banded)
        rowsInUse.emplace(w, h);
    else
        plain = gfx::createBitmap(w, h);
    QImage& picture = banded ? rowsInUse->picture() : plain;
    if (picture.isNull())
        return fail(QStringLiteral("cannot create a %1 x %2 picture").arg(w).arg(h));

    // Drawn at another size from scaled copies, which leave the document's own caches as the
    // canvas view holds them.
    std::optional<ObjectList> copies;
    if (scaled) {
        copies = scaledCopies(document.objects, double(render.percent) / 100.0);
        if (!copies)
            return fail(QStringLiteral("cannot copy the objects to draw them at another scale"));
    }
    ObjectList& objects = scaled ? *copies : document.objects;
    const double previousScale = pipeline.scale();
    const bool kept = pipeline.keepsIntermediates();
    const auto restorePipeline = qScopeGuard([&] {
        pipeline.setScale(previousScale);
        pipeline.setKeepIntermediates(kept);
    });
    if (scaled)
        pipeline.setScale(double(render.percent) / 100.0);
    // Drawn once, only the display and shadow are drawn: the stages before them need not be
    // kept.
    const bool release = scaled || render.after == AfterDraw::ReleaseCaches;
    if (release)
        pipeline.setKeepIntermediates(false);

    const double resolution = canvas.settings.setup.resolution;
    const int dotsPerMetre =
        resolution > 0 && resolution < 1e6 ? int(std::lround(resolution / 0.0254)) : 0;
    if (Outcome begun = sink.begin(size, dotsPerMetre); !begun)
        return begun;

    const std::vector<RowSpan> spans = spansOf(pipeline, objects, banded);
    std::vector<bool> failed(spans.size(), false);
    std::vector<DrawFailure> failures;
    for (int top = 0; top < h; top += bandRows) {
        const int rows = std::min(bandRows, h - top);
        const int bottom = top + rows - 1;
        const std::uint32_t prefill = render.whitePrefill ? 0xFFFFFFFFu : 0u;
        for (int y = top; y <= bottom; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
            std::fill(row, row + w, prefill);
        }
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            if (banded)
                painter.setClipRect(0, top, w, rows);
            painter.save();
            if (scaled)
                painter.scale(double(w) / width, double(h) / height);
            Outcome drawn = Outcome::success();
            drawCanvasBackground(painter, canvas, render.background, drawn);
            if (!drawn)
                return drawn;
            painter.restore();
            gfx::setInterpolation(painter, gfx::Interpolation::HighQualityBicubic);
            for (int i = 0; i < objects.count(); ++i) {
                const RowSpan& span = spans[std::size_t(i)];
                if (failed[std::size_t(i)] || span.bottom < top || span.top > bottom)
                    continue;
                LogoObject& object = *objects.at(i);
                const bool first = span.top >= top || top == 0;
                if (first && render.deadline.hasExpired()) {
                    failures.push_back({i, object.name(),
                                        QStringLiteral("the time to draw the picture ran out "
                                                       "first")});
                    failed[std::size_t(i)] = true;
                    continue;
                }
                if (Outcome done = drawObject(pipeline, painter, object); !done) {
                    failures.push_back({i, object.name(), done.reason()});
                    failed[std::size_t(i)] = true;
                }
                // When the caches of every object would not fit in the budget together, the
                // objects drawn give theirs back as they go; they are drawn again when next
                // needed.
                const bool last = span.bottom <= bottom || bottom == h - 1;
                if ((last && release) || budget.used() > budget.limit() / 2)
                    object.releaseCaches();
            }
        }
        if (!banded) {
            if (Outcome taken = sink.rows(picture); !taken)
                return taken;
            continue;
        }
        const QImage band(std::as_const(picture).constScanLine(top), w, rows,
                          picture.bytesPerLine(), picture.format());
        if (Outcome taken = sink.rows(band); !taken)
            return taken;
        rowsInUse->releaseAbove(bottom + 1);
    }
    return failures;
}
