/*
 * Draws a vector scene as a one-page PDF. It checks the canvas size and resolution, maps scene
 * pixels to page points with the y axis flipped, and has drawScene build the page's content into
 * the file. It then saves the file and writes it atomically; any failing step returns its outcome
 * instead.
 */
#include "VectorPdf.h"

#include "PdfFile.h"
#include "PdfScene.h"
#include "platform/FileIo.h"

#include <cmath>

namespace exporting {

Outcome writeVectorPdf(const vectorscene::Scene& scene, const QString& path)
{
    if (!(scene.pixels.width() > 0 && scene.pixels.height() > 0))
        return fail(QStringLiteral("the canvas has no size"));
    if (!(scene.resolution > 0) || !std::isfinite(scene.resolution))
        return fail(QStringLiteral("the canvas has no resolution"));
    // The page is the canvas at its resolution; the scene's y axis points down, the page's up.
    const double pointsPerPixel = 72.0 / scene.resolution;
    const QSizeF page = scene.pixels * pointsPerPixel;
    // At resolution 144 each pixel is half a point, and translating by the page height puts scene
    // y = 0 at the page's top edge.
    const QTransform sceneToPage(pointsPerPixel, 0, 0, -pointsPerPixel, 0, page.height());

    pdf::PdfFile file(std::make_unique<pdf::DeviceRgb>());
    Result<pdf::ContentStream> content = pdf::drawScene(scene, sceneToPage, file);
    if (!content)
        return content.outcome();
    file.addPage(page, *content);
    Result<QByteArray> bytes = file.save();
    if (!bytes)
        return bytes.outcome();
    return platform::writeFileAtomically(path, *bytes);
}

} // namespace exporting
