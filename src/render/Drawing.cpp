/*
 * Paints document objects rotated about their centres, each with an optional shadow. It hit-tests
 * object pixels and composes the canvas background. It also produces an export picture. drawObject
 * runs an object's update only when one is needed and then paints its cached bitmaps;
 * renderObjects calls it for each object in list order. makeExportPicture caps the shared bitmap
 * budget for the duration of the export and reserves room for its own bitmaps. It then paints the
 * background and the objects, and optionally scales the result.
 */
#include "Drawing.h"

#include "Limits.h"
#include "RenderPipeline.h"

#include "gfx/Bitmap.h"
#include "gfx/Brushes.h"
#include "gfx/Draw.h"

#include <QScopeGuard>

#include <cmath>

// Returns false when the object cannot be drawn, writing the reason into *error when error is not
// null. A hidden object counts as drawn.
bool drawObject(QPainter& painter, LogoObject& object, QString* error)
{
    // The placement is read below whether the object needs an update or not.
    if (const QString problem = limits::numbersProblem(object); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // The dirty flags are cleared only after a successful update, so a failed update is tried
    // again on the next draw.
    if (object.needsUpdate()) {
        if (!object.update()) {
            if (error)
                *error = renderPipeline().lastError();
            return false;
        }
        object.dirty().clearAll();
    }
    const ObjectProperties& p = object.properties();
    // The update above has already run by this point, so a hidden object is still brought up to
    // date.
    if (p.hidden)
        return true;
    const RenderCache& cache = object.cache();
    // The transform is saved here so that each rotation can be undone. The shadow and the display
    // are each rotated about their own centre.
    const QTransform remembered = painter.transform();
    if (p.shadow.on && !cache.shadow.isNull()) {
        // The pivot is the offset centre, so the offset itself is not rotated. For example, centre
        // (100, 50) and offset (5, 5) give pivot (105, 55), and a 40 x 20 shadow is drawn from
        // (85, 45).
        const QPointF q(p.centreX + p.shadow.offsetX, p.centreY + p.shadow.offsetY);
        painter.translate(q);
        painter.rotate(p.rotation);
        painter.translate(-q);
        painter.drawImage(q - QPointF(cache.shadow.width() / 2.0, cache.shadow.height() / 2.0),
                          cache.shadow);
        painter.setTransform(remembered);
    }
    if (!cache.display.isNull()) {
        const QPointF centre(p.centreX, p.centreY);
        painter.translate(centre);
        painter.rotate(p.rotation);
        painter.translate(-centre);
        // The display is centred by the size of bitmapRect, not by the display image's own size.
        painter.drawImage(
            centre - QPointF(cache.bitmapRect.width() / 2.0, cache.bitmapRect.height() / 2.0),
            cache.display);
    }
    painter.setTransform(remembered);
    return true;
}

// u and v are fractions of the content rectangle. Anything outside 0 to 1, and any hidden or
// locked object, is a miss.
bool hitTest(const LogoObject& object, double u, double v)
{
    const ObjectProperties& p = object.properties();
    if (p.hidden || p.locked || !(u >= 0 && u <= 1 && v >= 0 && v <= 1))
        return false;
    const RenderCache& cache = object.cache();
    int px = int(u * cache.contentRect.width());
    int py = int(v * cache.contentRect.height());
    // A vector object's display bitmap is read 16 pixels further in on each axis. For example, u =
    // 0.5 on a 200-wide content area gives px 100, or 116 for a vector object.
    if (object.kind() == ObjectKind::Vector) {
        px += 16;
        py += 16;
    }
    if (!cache.display.valid(px, py))
        return false;
    // A hit needs a non-zero alpha byte in the top 8 bits of the pixel.
    return (gfx::pixels(cache.display)[qsizetype(py) * cache.display.width() + px] >> 24) != 0;
}

// A failed object is recorded with its index and reason, and drawing carries on with the next
// object.
std::vector<DrawFailure> renderObjects(QPainter& painter, ObjectList& objects,
                                       gfx::Interpolation mode)
{
    std::vector<DrawFailure> failures;
    gfx::setInterpolation(painter, mode);
    const gfx::BitmapBudget& budget = renderPipeline().bitmapBudget();
    for (int i = 0; i < objects.count(); ++i) {
        QString why;
        if (!drawObject(painter, *objects.at(i), &why))
            failures.push_back({i, objects.at(i)->name(), why});
        // When the caches of every object would not fit in the budget together, the objects
        // drawn give theirs back as they go; they are drawn again when next needed.
        if (budget.used() > budget.limit() / 2)
            objects.at(i)->releaseCaches();
    }
    return failures;
}

// The board is made of four 8 x 8 squares. A pixel is grey when exactly one of x >= 8 and y >= 8
// holds.
QImage checkerboard()
{
    QImage board = gfx::createBitmap(16, 16);
    board.fill(0xFFFFFFFFu);
    std::uint32_t* px = gfx::pixels(board);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x >= 8) != (y >= 8))
                px[y * 16 + x] = 0xFFCCCCCCu;
    return board;
}

// The picture is reloaded on every call. The layers are drawn as stretched, then tiled, then
// centred, each drawn over the one before.
bool composeBackground(Canvas& canvas, QString* error)
{
    const CanvasSettings& s = canvas.settings;
    QString why;
    canvas.backgroundPicture = gfx::loadPicture(s.backgroundPath.text(), &why);
    if (canvas.backgroundPicture.isNull()) {
        if (error)
            *error = QStringLiteral("cannot load the background picture %1: %2")
                         .arg(s.backgroundPath.text(), why);
        return false;
    }
    QImage composed = gfx::createBitmap(s.width, s.height);
    if (composed.isNull()) {
        if (error)
            *error =
                QStringLiteral("cannot create a %1 x %2 background").arg(s.width).arg(s.height);
        return false;
    }
    const QImage& picture = canvas.backgroundPicture;
    const int pw = picture.width(), ph = picture.height();
    if (s.backgroundStretched)
        gfx::drawResampled(composed, composed.rect(), picture,
                           gfx::Interpolation::HighQualityBicubic);
    QPainter painter(&composed);
    // Copies at every multiple of the picture's size from the origin: one texture fill, so a
    // tiny picture on a large canvas costs its pixels, not a draw call per copy.
    if (s.backgroundTiled)
        painter.fillRect(composed.rect(), QBrush(picture));
    if (s.backgroundCentred) {
        // half rounds down. For example, a 100-wide canvas with a 103-wide picture gives -3, then
        // -2, so the picture starts at x = -2.
        const auto half = [](int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
        painter.drawImage(QPoint(half(s.width - pw), half(s.height - ph)), picture);
    }
    painter.end();
    // The stored background is replaced only on success. Any failure above leaves the previous one
    // in place.
    canvas.composedBackground = std::move(composed);
    return true;
}

bool drawBackground(QPainter& painter, Canvas& canvas, const QRectF& target, QString* error)
{
    // The background is composed only once, when nothing is stored yet. Turning the picture off on
    // failure sends later draws down the colour-brush path.
    if (canvas.composedBackground.isNull() && !composeBackground(canvas, error)) {
        canvas.settings.backgroundPictureOn = 0;
        return false;
    }
    painter.drawImage(target, canvas.composedBackground, QRectF(canvas.composedBackground.rect()));
    return true;
}

// A colour with non-zero alpha gives a solid brush. Zero alpha uses the checkerboard, which is
// built once and kept on the canvas.
void buildBackgroundBrush(Canvas& canvas)
{
    const Argb colour = canvas.settings.background;
    if (alphaOf(colour) != 0) {
        canvas.backgroundBrush = QBrush(QColor::fromRgba(colour));
        return;
    }
    if (canvas.checkerboard.isNull())
        canvas.checkerboard = checkerboard();
    canvas.backgroundBrush = QBrush(canvas.checkerboard);
}

QImage makeExportPicture(Document& document, bool whitePrefill, float percent,
                         std::vector<DrawFailure>* failures, QString* error)
{
    Canvas& canvas = document.canvas;
    const int width = canvas.settings.width, height = canvas.settings.height;
    const bool scaled = percent != 100.0f;
    // The result rounds to the nearest pixel and is never below 1. For example, 1000 at 33.3
    // percent gives 333.
    const int w = std::max(1, int(std::floor(width * double(percent) / 100.0 + 0.5)));
    const int h = std::max(1, int(std::floor(height * double(percent) / 100.0 + 0.5)));
    // The picture, the canvas-sized background and the scaled copy count against the render's
    // budget while the objects draw, so the objects get what is left.
    const qint64 canvasBytes = gfx::bitmapBytes(width, height);
    // For example, a canvas-sized picture, plus a scaled copy when percent is not 100, plus a
    // second canvas-sized bitmap when the background picture is on.
    const qint64 pictureBytes = canvasBytes + (scaled ? gfx::bitmapBytes(w, h) : 0) +
                                (canvas.settings.backgroundPictureOn ? canvasBytes : 0);
    gfx::BitmapBudget& budget = renderPipeline().bitmapBudget();
    const qint64 previousLimit = budget.limit();
    // The export's own limit applies only during this call. The scope guard puts the previous
    // limit back on every return path.
    budget.setLimit(RenderPipeline::bitmapBudgetFor(QSize(width, height), QSize(w, h)));
    const auto restoreLimit = qScopeGuard([&] { budget.setLimit(previousLimit); });
    gfx::BitmapClaim claim;
    if (!budget.resize(claim, pictureBytes)) {
        // The objects' caches make room: every object is drawn afresh anyway.
        for (const auto& object : document.objects)
            object->releaseCaches();
        if (!budget.resize(claim, pictureBytes)) {
            if (error)
                *error = QStringLiteral("not enough memory for a %1 x %2 picture: it needs %3 MB "
                                        "of the render's %4 MB")
                             .arg(width)
                             .arg(height)
                             .arg(pictureBytes >> 20)
                             .arg(budget.limit() >> 20);
            return {};
        }
    }
    QImage picture = gfx::createBitmap(width, height);
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("cannot create a %1 x %2 picture").arg(width).arg(height);
        return {};
    }
    if (whitePrefill)
        picture.fill(0xFFFFFFFFu);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (canvas.settings.backgroundPictureOn) {
            // A background picture that cannot be composed ends the export with no picture.
            // drawBackground has already switched the background picture off by then.
            if (!drawBackground(painter, canvas, QRectF(picture.rect()), error))
                return {};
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
        // Objects that fail are reported through failures, but the picture is still returned.
        const auto failed =
            renderObjects(painter, document.objects, gfx::Interpolation::HighQualityBicubic);
        if (failures)
            *failures = failed;
    }
    const double resolution = canvas.settings.setup.resolution;
    // The resolution is converted from per inch to per metre. For example, 300 / 0.0254 rounds to
    // 11811. A value outside the accepted range leaves the image's resolution unchanged.
    const int dotsPerMetre =
        resolution > 0 && resolution < 1e6 ? int(std::lround(resolution / 0.0254)) : 0;
    auto setResolution = [&](QImage& image) {
        if (dotsPerMetre > 0) {
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
    };
    setResolution(picture);
    if (!scaled)
        return picture;
    QImage result = gfx::createBitmap(w, h);
    if (result.isNull()) {
        if (error)
            *error = QStringLiteral("cannot create a %1 x %2 picture").arg(w).arg(h);
        return {};
    }
    if (whitePrefill)
        result.fill(0xFFFFFFFFu);
    // The scaled copy is resampled from the full-size picture, after the same optional white fill.
    gfx::drawResampled(result, result.rect(), picture, gfx::Interpolation::HighQualityBicubic);
    setResolution(result);
    return result;
}
