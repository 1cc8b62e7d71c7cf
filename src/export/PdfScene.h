#pragma once

#include "PdfContent.h"
#include "PdfFile.h"
#include "platform/Outcome.h"
#include "render/VectorScene.h"

#include <QTransform>

namespace exporting::pdf {

// The scene's drawing as page content: its pixels mapped onto the page by `sceneToPage` (PDF
// points, y up), the pictures, shadings and graphics states it needs added to `file`. Fills
// use non-zero winding; a reflected linear gradient repeats its ramp, mirrored, over the
// extent of the path it fills; shadows are their pictures, under their items. Fails on what a
// PDF page cannot hold (a perspective transform).
Result<ContentStream> drawScene(const vectorscene::Scene& scene, const QTransform& sceneToPage,
                                PdfFile& file);

} // namespace exporting::pdf
