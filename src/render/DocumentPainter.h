#pragma once

#include "RenderPipeline.h"

#include "gfx/Resample.h"
#include "platform/Outcome.h"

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
// Draws every object in list order with the given interpolation; the objects that could not be
// drawn are reported and skipped.
std::vector<DrawFailure> renderObjects(RenderPipeline& pipeline, QPainter& painter,
                                       ObjectList& objects, gfx::Interpolation mode);
