#pragma once

#include "document/LogoObject.h"

#include <QPainter>

struct PaintOptions {
    // Off when the object is drawn into a group's composite: the group casts the shadow.
    bool shadows = true;
};

// Draws an object whose render caches are up to date: its shadow and display bitmap unscaled,
// rotated about their centres. Hidden objects draw nothing. Prepares nothing: see
// RenderPipeline::prepare.
void paintObject(QPainter& painter, const LogoObject& object, PaintOptions options = {});
