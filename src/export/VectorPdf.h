#pragma once

#include "platform/Outcome.h"
#include "render/VectorScene.h"

#include <QString>

namespace exporting {

// Writes the scene as a one-page PDF of paths, shadings and pictures (with soft masks where
// they are transparent), the page the canvas's size at its resolution. Written through the
// atomic writer: a failed write leaves an earlier file whole.
Outcome writeVectorPdf(const vectorscene::Scene& scene, const QString& path);

} // namespace exporting
