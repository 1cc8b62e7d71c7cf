#include "CanvasPicture.h"

#include "render/Background.h"
#include "render/DocumentPainter.h"
#include "render/RenderScale.h"

#include <QElapsedTimer>
#include <QPainter>

#include <cmath>

namespace editor {

namespace {

const QColor kGridColour(0xD2, 0xD2, 0xD2);
// A drag's two layers on a canvas of 3000 x 3000 take 72 MB, beside a bitmap budget of 640 MB.
constexpr qint64 kMaxLayeredPixels = qint64(3000) * 3000;
// A detail picture holds at most 24 million pixels (96 MB), is drawn at most 4 times finer
// than the canvas, and only when foreseen to take less than a third of a second: it is drawn
// while the designer waits.
constexpr double kMaxDetailPixels = 24e6;
constexpr double kMaxDetailScale = 4.0;
constexpr double kMaxDetailMilliseconds = 300.0;

// The scale a detail picture for that device scale is drawn at; 0 for none.
double detailScaleFor(double deviceScale, const CanvasSettings& canvas)
{
    const double pixels = double(canvas.width) * double(canvas.height);
    if (!(pixels > 0) || !std::isfinite(deviceScale))
        return 0;
    const double scale =
        std::min({deviceScale, kMaxDetailScale, std::sqrt(kMaxDetailPixels / pixels)});
    // A few per cent finer is no sharper to the eye; a tenth is already a blur.
    return scale >= 1.05 ? scale : 0;
}

} // namespace

QRect CanvasPicture::canvasRect(const ViewTransform& view, const CanvasSettings& canvas)
{
    const QTransform map = view.documentToScreen();
    const QPointF topLeft = map.map(QPointF(0, 0));
    const QPointF bottomRight = map.map(QPointF(canvas.width, canvas.height));
    const QPoint origin(int(topLeft.x()), int(topLeft.y()));
    return {origin, QSize(int(bottomRight.x() - topLeft.x()), int(bottomRight.y() - topLeft.y()))};
}

void CanvasPicture::markObjectDirty(int index)
{
    m_detail = QImage();
    // Only a clean picture shows every other object as it is now.
    if (m_dirty && m_changed != index) {
        markDirty();
        return;
    }
    m_dirty = true;
    m_changed = index;
}

void CanvasPicture::dropLayers()
{
    m_below = QImage();
    m_above = QImage();
    m_layered = -1;
}

QImage CanvasPicture::layer(RenderPipeline& pipeline, Document& document, int from, int to)
{
    const CanvasSettings& settings = document.canvas.settings;
    QImage bitmap(settings.width, settings.height, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    if (!painter.isActive())
        return {};
    // Objects that cannot be drawn are skipped here; the property panels and exports report
    // them.
    (void)renderObjects(pipeline, painter, document.objects, gfx::Interpolation::Bilinear,
                        AfterDraw::KeepCaches, from, to);
    return bitmap;
}

Outcome CanvasPicture::render(RenderPipeline& pipeline, Document& document)
{
    if (!m_dirty)
        return Outcome::success();
    const CanvasSettings& settings = document.canvas.settings;
    const int count = document.objects.count();
    const QSize size(settings.width, settings.height);
    m_bitmap = QImage();
    m_detail = QImage();
    if (settings.width <= 0 || settings.height <= 0)
        return fail(QStringLiteral("Cannot create graphics"));
    QElapsedTimer clock;
    clock.start();
    // The two layers cost two more canvas bitmaps; the largest canvases draw everything.
    const bool layerable = qint64(settings.width) * settings.height <= kMaxLayeredPixels;
    const int changed = layerable && m_changed >= 0 && m_changed < count ? m_changed : -1;
    if (changed < 0 || changed != m_layered || m_layeredCount != count || m_below.size() != size ||
        m_above.size() != size) {
        dropLayers();
        if (changed >= 0) {
            // The first step of a drag pays for the layers once.
            m_below = layer(pipeline, document, 0, changed);
            m_above = layer(pipeline, document, changed + 1, count);
            if (m_below.isNull() || m_above.isNull())
                dropLayers();
            else {
                m_layered = changed;
                m_layeredCount = count;
            }
        }
    }
    QImage bitmap = m_layered >= 0 ? m_below.copy() : layer(pipeline, document, 0, count);
    if (bitmap.isNull())
        return fail(QStringLiteral("Cannot create graphics"));
    if (m_layered >= 0) {
        QPainter painter(&bitmap);
        if (!painter.isActive())
            return fail(QStringLiteral("Cannot create graphics"));
        (void)renderObjects(pipeline, painter, document.objects, gfx::Interpolation::Bilinear,
                            AfterDraw::KeepCaches, m_layered, m_layered + 1);
        painter.drawImage(0, 0, m_above);
    }
    m_bitmap = std::move(bitmap);
    m_dirty = false;
    // Only a render of every object foretells a detail picture's time.
    if (m_layered < 0 || m_changed < 0)
        m_renderMilliseconds = clock.elapsed();
    m_changed = -1;
    return Outcome::success();
}

bool CanvasPicture::wantsDetail(double deviceScale, const CanvasSettings& canvas) const
{
    const double scale = detailScaleFor(deviceScale, canvas);
    if (m_dirty || m_bitmap.isNull() || scale == 0)
        return false;
    if (!m_detail.isNull() && std::fabs(scale - m_detailScale) < 0.01 * scale)
        return false;
    // The objects' bitmaps grow with the square of the scale, and so does the time to draw them.
    const double foreseen = m_detailMilliseconds >= 0
                                ? double(m_detailMilliseconds) * (scale * scale) /
                                      (m_lastDetailScale * m_lastDetailScale)
                                : double(m_renderMilliseconds) * scale * scale;
    return foreseen <= kMaxDetailMilliseconds;
}

Outcome CanvasPicture::renderDetail(RenderPipeline& pipeline, Document& document,
                                    double deviceScale)
{
    const CanvasSettings& settings = document.canvas.settings;
    const double scale = detailScaleFor(deviceScale, settings);
    if (scale == 0)
        return fail(QStringLiteral("no detail picture is drawn at that scale"));
    QElapsedTimer clock;
    clock.start();
    const QSize size(int(std::lround(settings.width * scale)),
                     int(std::lround(settings.height * scale)));
    QImage bitmap(size, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return fail(QStringLiteral("Cannot create graphics"));
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    if (!painter.isActive())
        return fail(QStringLiteral("Cannot create graphics"));
    const Result<std::vector<DrawFailure>> failures =
        drawScaled(pipeline, painter, document.objects, scale, gfx::Interpolation::Bilinear);
    painter.end();
    m_detailMilliseconds = clock.elapsed();
    m_lastDetailScale = scale;
    if (!failures)
        return failures.outcome();
    // A picture missing an object the canvas-sized one shows would mislead.
    if (!failures->empty())
        return fail(failures->front().reason);
    m_detail = std::move(bitmap);
    m_detailScale = scale;
    return Outcome::success();
}

const QImage& CanvasPicture::background(Canvas& canvas)
{
    if (canvas.composedBackground.isNull()) {
        if (!composeBackground(canvas)) {
            canvas.settings.backgroundPictureOn = 0;
            m_background = QImage();
            return m_background;
        }
    }
    if (canvas.composedBackground.cacheKey() != m_backgroundKey || m_background.isNull()) {
        m_background =
            canvas.composedBackground.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_backgroundKey = canvas.composedBackground.cacheKey();
    }
    return m_background;
}

void CanvasPicture::drawGrid(QPainter& painter, QRect rect, float zoom,
                             const CanvasSettings& canvas) const
{
    const int g = canvas.gridSpacing;
    if (g <= 0)
        return;
    // A grid finer than a screen pixel would only paint the canvas grey.
    if (double(g) * zoom < 2.0)
        return;
    QPen pen(kGridColour, 0, Qt::DotLine);
    painter.setPen(pen);
    const int w = canvas.width, h = canvas.height;
    const int bottom = int(rect.y() + double(zoom) * h);
    const int right = int(rect.x() + double(zoom) * w);
    for (int i = 0; i <= w / g; ++i) {
        const int x = int(rect.x() + double(zoom) * i * g);
        painter.drawLine(x, rect.y(), x, bottom);
    }
    for (int i = 0; i <= h / g; ++i) {
        const int y = int(rect.y() + double(zoom) * i * g);
        painter.drawLine(rect.x(), y, right, y);
    }
}

Outcome CanvasPicture::draw(QPainter& painter, const ViewTransform& view, RenderPipeline& pipeline,
                            Document& document)
{
    Canvas& canvas = document.canvas;
    const CanvasSettings& settings = canvas.settings;
    const QRect rect = canvasRect(view, settings);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(-1, -1, 0, 0));
    painter.setClipRect(rect, Qt::IntersectClip);

    bool drawn = false;
    if (settings.backgroundPictureOn) {
        const QImage& picture = background(canvas);
        if (!picture.isNull()) {
            painter.drawImage(QRectF(rect), picture, QRectF(picture.rect()));
            drawn = true;
        }
    }
    if (!drawn) {
        if (!canvas.backgroundBrush)
            buildBackgroundBrush(canvas);
        if (!canvas.backgroundBrush) {
            painter.restore();
            return Outcome::success();
        }
        QBrush brush = *canvas.backgroundBrush;
        // The transparency pattern stays put on the canvas as it scrolls.
        brush.setTransform(QTransform::fromTranslate(rect.x(), rect.y()));
        painter.fillRect(rect, brush);
    }
    if (settings.gridVisible)
        drawGrid(painter, rect, view.zoom(), settings);

    Outcome rendered = render(pipeline, document);
    if (rendered && !m_bitmap.isNull()) {
        const QImage& shown = m_detail.isNull() ? m_bitmap : m_detail;
        // Whole-pixel magnifications stay sharp, pixel for pixel; any other scale is filtered,
        // or edges would break into uneven steps.
        const double device = double(view.zoom()) * painter.device()->devicePixelRatioF() *
                              double(m_bitmap.width()) / double(shown.width());
        const bool whole = device >= 1.0 && device == std::floor(device);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
        painter.drawImage(QRectF(rect), shown, QRectF(shown.rect()));
    }
    painter.restore();
    return rendered;
}

} // namespace editor
