#pragma once

#include "document/Document.h"

#include "gfx/Resample.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <vector>

// Drawing objects and documents onto a painter, hit testing, and the canvas background.

// Brings the object up to date when it needs it, then draws its shadow and display bitmap
// unscaled, rotated about their centres. False (with the reason) when the update fails; the
// caller tells the user the bitmap could not be prepared.
[[nodiscard]] bool drawObject(QPainter& painter, LogoObject& object, QString* error = nullptr);

// Whether the point at fractions (u, v) of the object's unrotated content rectangle falls on
// one of its visible pixels. Hidden and locked objects are never hit.
bool hitTest(const LogoObject& object, double u, double v);

struct DrawFailure {
    int index;
    QString name;
    QString reason;
};
// Draws every object in list order with the given interpolation; the objects that could not be
// drawn are reported and skipped.
std::vector<DrawFailure> renderObjects(QPainter& painter, ObjectList& objects,
                                       gfx::Interpolation mode);

// The canvas-sized background picture from the canvas record's picture: stretched, tiled and
// centred copies as the record says, in that order.
[[nodiscard]] bool composeBackground(Canvas& canvas, QString* error = nullptr);
// Draws the composed picture (composing it first when needed) into `target`. A picture that
// cannot be composed turns the background picture off.
[[nodiscard]] bool drawBackground(QPainter& painter, Canvas& canvas, const QRectF& target,
                                  QString* error = nullptr);
// A solid brush of the background colour, or the checkerboard when it is fully transparent.
void buildBackgroundBrush(Canvas& canvas);
// The 16 x 16 checkerboard: white, with the top-right and bottom-left squares light grey.
QImage checkerboard();

// The document as a finished picture: canvas-sized, optionally pre-filled white, background,
// every object, then scaled by `percent` (rounded to whole pixels, at least 1) with the canvas
// resolution on both axes. A transparent background leaves the picture transparent where
// nothing is drawn. Null when the picture cannot be made; `failures` names the objects that
// could not be drawn.
QImage makeExportPicture(Document& document, bool whitePrefill, float percent,
                         std::vector<DrawFailure>* failures = nullptr, QString* error = nullptr);
// The same picture for a document that is drawn once and then dropped (the command-line
// render): each object's caches are released as soon as it is drawn, so the bitmaps of one
// object at a time are held instead of every object's.
QImage makeExportPictureOnce(Document& document, bool whitePrefill, float percent,
                             std::vector<DrawFailure>* failures = nullptr,
                             QString* error = nullptr);
