#pragma once

#include "gfx/Path.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Outlines of the shapes the templates are drawn with, fitted to a box of the described width
// and height, so that a shape object of that height has that width too. Holes are
// separate figures (the shape file's fill mode is alternate).
//
// Description keys: "shape" (the kind), "width", "height", and per kind:
//   rect, ellipse, diamond, triangle, heart, drop, leaf, shield, cloud, house, arch
//   roundrect  "radius" (fraction of the shorter side, default 0.2)
//   ring       "thickness" (fraction of the radius, default 0.15)
//   frame      "thickness" (fraction of the shorter side, default 0.06), "radius" (corners)
//   polygon    "sides" (default 6)
//   star       "points" (default 5), "inner" (inner radius fraction, default 0.45)
//   seal       "points" (bumps, default 24), "depth" (fraction, default 0.08)
//   banner     "notch" (fraction of the height cut into each end, default 0.35)
//   ribbon     "curve" (bow of the band as a fraction of the height, default 0.5)
//   swoosh     "thickness" (fraction of the height, default 0.3)
//   laurel     "leaves" (per branch, default 7)
//   bubble     "radius" (corners), "tail" (fraction of the width where the tail sits, 0.3)
//   crescent   "thickness" (fraction of the height cut from the top, default 0.35)
//   cross      "thickness" (arm width as a fraction, default 0.34), "radius" (arm ends)
// and on any kind "flip": mirrored left to right.
std::optional<gfx::Path> shapeOutline(const QJsonObject& description, QString* error);
