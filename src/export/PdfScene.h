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
// extent of the path it fills; shadows are their pictures, under their items. Colours are
// converted as fine work (ColourUse::Fine) for strokes no wider than 24 pt on the page and for
// fills whose bounds on the page are no wider than 24 pt in one direction (text up to about 24 pt
// type, thin rules), as areas otherwise. Fails on what a PDF page cannot hold (a perspective
// transform).
Result<ContentStream> drawScene(const vectorscene::Scene& scene, const QTransform& sceneToPage,
                                PdfFile& file);

} // namespace exporting::pdf
