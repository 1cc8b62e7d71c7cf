#pragma once

#include "DocumentPainter.h"

#include "document/ObjectList.h"
#include "platform/Outcome.h"

#include <QDeadlineTimer>

#include <optional>
#include <vector>

// Drawing a logo at another scale than the canvas's pixels: its objects are copied with every
// size and place they store multiplied by the factor, and a pipeline set to that scale (see
// RenderPipeline::setScale) draws the copies. Outlines, text and pictures are then drawn at
// the size they are shown at instead of being resampled, and effects keep their look.

// Multiplies the object's stored sizes and places: its centre, the size of a shape, text or
// picture (a group's through its children), the outline's width, and the shadow's offset and
// blur. Its caches go, as they were drawn at the old scale.
void scaleForRender(LogoObject& object, double factor);

// Deep copies of the objects scaled for rendering; nothing when a copy fails.
std::optional<ObjectList> scaledCopies(const ObjectList& objects, double factor);

// Draws the objects `factor` times their size into the painter, from scaled copies drawn once
// each by the pipeline set to that scale; the objects and their caches are left as they are.
// Lists the copies that could not be drawn; fails when the copies cannot be made.
Result<std::vector<DrawFailure>> drawScaled(RenderPipeline& pipeline, QPainter& painter,
                                            const ObjectList& objects, double factor,
                                            gfx::Interpolation mode,
                                            QDeadlineTimer deadline = QDeadlineTimer::Forever);
