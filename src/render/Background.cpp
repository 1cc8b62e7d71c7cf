/*
 * Builds the canvas backdrop. buildBackgroundBrush makes a solid brush from the background colour,
 * or a cached checkerboard when that colour is fully transparent. composeBackground loads the
 * background picture and composes it into a canvas-sized bitmap, applying the stretch, tile and
 * centre settings in that order. drawBackground composes on first use and scales the result into
 * the target.
 */
#include "Background.h"

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"
#include "gfx/Picture.h"
#include "gfx/Resample.h"

// 16×16 white with two grey 8×8 quarters, top-right and bottom-left: x = 10, y = 2 is grey.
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

Outcome composeBackground(Canvas& canvas)
{
    const CanvasSettings& s = canvas.settings;
    Result<QImage> loaded = gfx::readPicture(s.backgroundPath.text());
    if (!loaded)
        return fail(QStringLiteral("cannot load the background picture %1: %2")
                        .arg(s.backgroundPath.text(), loaded.reason()));
    // The loaded picture is kept on the canvas even if the bitmap creation below fails.
    canvas.backgroundPicture = loaded.take();
    QImage composed = gfx::createBitmap(s.width, s.height);
    if (composed.isNull())
        return fail(
            QStringLiteral("cannot create a %1 x %2 background").arg(s.width).arg(s.height));
    const QImage& picture = canvas.backgroundPicture;
    const int pw = picture.width(), ph = picture.height();
    // Stretch, tile and centre are drawn one after another, so with several settings on, later
    // layers cover earlier ones.
    if (s.backgroundStretched)
        gfx::drawResampled(composed, composed.rect(), picture,
                           gfx::Interpolation::HighQualityBicubic);
    QPainter painter(&composed);
    // Copies at every multiple of the picture's size from the origin: one texture fill, so a
    // tiny picture on a large canvas costs its pixels, not a draw call per copy.
    if (s.backgroundTiled)
        painter.fillRect(composed.rect(), QBrush(picture));
    if (s.backgroundCentred) {
        // Halves round toward negative infinity, so an oversized picture is offset evenly: 100 -
        // 103 = -3 gives -2, and 7 gives 3.
        const auto half = [](int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
        painter.drawImage(QPoint(half(s.width - pw), half(s.height - ph)), picture);
    }
    painter.end();
    canvas.composedBackground = std::move(composed);
    return Outcome::success();
}

Outcome drawBackground(QPainter& painter, Canvas& canvas, const QRectF& target)
{
    if (canvas.composedBackground.isNull()) {
        if (Outcome composed = composeBackground(canvas); !composed) {
            // On failure the picture setting is turned off and the reason returned; the composed
            // bitmap stays null.
            canvas.settings.backgroundPictureOn = 0;
            return composed;
        }
    }
    // The whole composed bitmap is scaled into the target rectangle.
    painter.drawImage(target, canvas.composedBackground, QRectF(canvas.composedBackground.rect()));
    return Outcome::success();
}

void buildBackgroundBrush(Canvas& canvas)
{
    const Argb colour = canvas.settings.background;
    // Any nonzero alpha gives a solid brush. A fully transparent colour shows the checkerboard,
    // which is built once and kept on the canvas.
    if (alphaOf(colour) != 0) {
        canvas.backgroundBrush = QBrush(QColor::fromRgba(colour));
        return;
    }
    if (canvas.checkerboard.isNull())
        canvas.checkerboard = checkerboard();
    canvas.backgroundBrush = QBrush(canvas.checkerboard);
}
