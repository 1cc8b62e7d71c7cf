#pragma once

#include "platform/Outcome.h"
#include "render/VectorScene.h"

#include <QByteArray>
#include <QString>

namespace exporting {

// The scene as an SVG 1.1 document: a viewBox in the canvas's pixels and the canvas's size in
// its unit, the background as the first rectangle, one element per object named by its id and
// title, gradients, clip paths and shadow filters in <defs>, pictures as embedded PNG.
// Coordinates keep two decimals: a hundredth of a pixel is finer than any renderer draws.
Result<QByteArray> svgDocument(const vectorscene::Scene& scene);

// Writes it through the atomic writer: a failed write leaves an earlier file whole.
Outcome writeSvg(const vectorscene::Scene& scene, const QString& path);

} // namespace exporting
