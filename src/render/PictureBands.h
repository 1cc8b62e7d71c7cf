#pragma once

#include "DocumentPainter.h"

#include "document/Document.h"
#include "platform/Outcome.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QSize>

#include <vector>

// The export picture made a band of rows at a time, for pictures too large to hold whole: each
// band is drawn from the objects that reach into it and handed on before the next is drawn.
// Objects are drawn once, at their first band, and keep their bitmaps until their last; the
// pixels are those of the whole picture drawn at once.

// What goes behind the objects: the canvas's background, or nothing, for a picture to place on
// something else. Either way the document is left as it is.
enum class ExportBackground { Canvas, Transparent };

// Takes the picture's rows in order, top first.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    // Called once, before any rows: the whole picture's size and resolution (0 when it has none).
    virtual Outcome begin(QSize size, int dotsPerMetre) = 0;
    // The next band.height() rows. The band is reused for the next rows once this returns.
    virtual Outcome rows(const QImage& band) = 0;
};

struct BandedRender {
    bool whitePrefill = false;
    float percent = 100.0f;
    ExportBackground background = ExportBackground::Canvas;
    // What becomes of the objects' bitmaps after their last band: scaled renders always drop
    // theirs, as they draw copies.
    AfterDraw after = AfterDraw::KeepCaches;
    // Rows per band; 0 draws the picture as one band.
    int bandRows = 0;
    QDeadlineTimer deadline = QDeadlineTimer::Forever;
};

// Draws the document as makeExportPicture does and hands the picture to the sink band by band.
// Fails when the bands cannot be made or the sink refuses them; objects that cannot be drawn are
// listed and left out.
Result<std::vector<DrawFailure>> renderInBands(RenderPipeline& pipeline, Document& document,
                                               const BandedRender& render, PictureSink& sink);

// The size of the picture at `percent` of the canvas: rounded to whole pixels, at least 1.
QSize exportPictureSize(const CanvasSettings& canvas, float percent);
