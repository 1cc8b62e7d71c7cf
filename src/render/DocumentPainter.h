#pragma once

#include "RenderPipeline.h"

#include "gfx/Resample.h"
#include "platform/Outcome.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QString>

#include <vector>

// Drawing objects that may need their render stages run first.

// Brings the object up to date when it needs it, then paints it. Fails with the reason when
// the update fails; the caller tells the user the bitmap could not be prepared.
Outcome drawObject(RenderPipeline& pipeline, QPainter& painter, LogoObject& object);

struct DrawFailure {
    int index;
    QString name;
    QString reason;
};
// What becomes of an object's bitmaps once it is drawn: kept for the next draw, or released
// by a render that draws each object once.
enum class AfterDraw { KeepCaches, ReleaseCaches };

// Draws every object in list order with the given interpolation, or those of [from, to); the
// objects that could not be drawn are reported and skipped, and so are those not begun before
// the deadline.
std::vector<DrawFailure> renderObjects(RenderPipeline& pipeline, QPainter& painter,
                                       ObjectList& objects, gfx::Interpolation mode,
                                       AfterDraw after = AfterDraw::KeepCaches, int from = 0,
                                       int to = -1,
                                       QDeadlineTimer deadline = QDeadlineTimer::Forever);
