#pragma once

#include "DocumentPainter.h"
#include "PictureBands.h"

#include "document/Document.h"

#include "platform/Outcome.h"

#include <QImage>

#include <vector>

struct ExportPicture {
    QImage picture;
    std::vector<DrawFailure> failures; // the objects that could not be drawn
};


// The document as a finished picture: optionally pre-filled white, background, every object,
// `percent` of the canvas's size (rounded to whole pixels, at least 1) with the canvas
// resolution on both axes. At another size than 100 % the objects are drawn at that size. A
// transparent background leaves the picture transparent where
// nothing is drawn. Fails when the picture cannot be made; objects that cannot be drawn are
// listed and left out.
Result<ExportPicture> makeExportPicture(RenderPipeline& pipeline, Document& document,
                                        bool whitePrefill, float percent,
                                        ExportBackground background = ExportBackground::Canvas);
// The same picture for a document that is drawn once and then dropped (the command-line
// render): each object's caches are released as soon as it is drawn, so the bitmaps of one
// object at a time are held instead of every object's. Objects not begun by the deadline are
// left out (and listed): a picture that must come in time shows what was drawn by then.
Result<ExportPicture> makeExportPictureOnce(RenderPipeline& pipeline, Document& document,
                                            bool whitePrefill, float percent,
                                            QDeadlineTimer deadline = QDeadlineTimer::Forever);
