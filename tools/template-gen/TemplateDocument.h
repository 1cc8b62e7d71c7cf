#pragma once

#include "document/Document.h"
#include "render/RenderPipeline.h"

#include <QJsonObject>
#include <QString>

// Builds a logo from a template description (data/templates/*.json):
//
//   "canvas":  {"width", "height", "background": colour}
//   "objects": bottom first, each one of
//     {"text": "...", "font", "weight", "italic", "spacing", "size", "warp", ...}
//     {"shape": kind, "width", "height", ...}               (see ShapeOutlines.h)
//     {"graphic": "Category/name", "size"}                  (a picture of the graphics library)
//   and on any object: "x", "y" (centre), "rotation", "fill", "outline", "shadow", "opacity",
//   "maxWidth" (scaled down to fit), "align" ("left" or "right": "x" is that edge), "effect" (an
//   auto effect), "silhouette" (a colour: the object drawn in it alone, through its brightness
//   and tint), "colourise" (true: a picture's fill tints its brightness rather than multiplying
//   its colours), and on texts and shapes "outline" and "3d".
//
// Colours are "#RRGGBB" or "#AARRGGBB". A fill is a colour, "none", or
// {"linear": [from, to], "angle", "cycles"} / {"radial": [centre, surround], "cycles"}; without
// "cycles" a linear gradient runs once across the object in its direction.
//
// Text warps: "simple" (default); "circular" with "radius" (negative: along the bottom), where
// "x", "y" are the circle's centre; "elliptical" with "rx", "ry" (also centred on x, y) and
// "bottom"; "concave" with "depth" and "side"; "wavy" with "frequency", "amplitude", "phase";
// "projective" with "width", "height" and "corners" (four [x, y] fractions of that box for the
// top-left, top-right, bottom-right and bottom-left corners).
//
// Shapes are written as shape files into the current folder; saving embeds them. Library
// pictures are read from `programFolder`.
[[nodiscard]] bool buildTemplate(RenderPipeline& pipeline, const QJsonObject& description,
                                 const QString& programFolder, Document& document, QString* error);

// Points the library pictures' path fields at their place in the program folder, relative to
// it, as a template stores them: the reader finds them there by category and file name, and the
// folder the generator ran in stays out of the file. Call it just before saving.
void useLibraryNames(Document& document);
