/*
 * Loads a category folder's JPEG previews into pixmaps and finds the template file that a preview
 * opens. Each preview is decoded, drawn onto black and given a pixel ratio, so that its longer
 * side is at most kPreviewPoints. The lookups try a ".qzt" and then a ".qzl" beside the preview's
 * name, and give a problem code when neither exists.
 */
#include "TemplatePreviews.h"

#include "shell/panels/library/LibraryFiles.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace shell {

std::vector<TemplatePreview> loadPreviews(const QString& categoryFolder,
                                          const PreviewProgress& progress)
{
    const QStringList names = library::listFiles(categoryFolder, QStringLiteral("*.jpg"));
    std::vector<TemplatePreview> previews;
    previews.reserve(size_t(names.size()));
    for (int i = 0; i < int(names.size()); ++i) {
        // Names are appended straight to the folder, so `categoryFolder` must end with a
        // separator.
        QImageReader reader(categoryFolder + names[i]);
        const QImage image = reader.read();
        if (!image.isNull()) {
            QPixmap picture(image.size());
            picture.fill(Qt::black);
            QPainter painter(&picture);
            painter.drawImage(0, 0, image);
            painter.end();
            // Older and smaller previews are shown at their own size.
            const int longer = std::max(image.width(), image.height());
            // For example, a 280-pixel preview gets ratio 2.0 and shows as 140 points, while a
            // 100-pixel one keeps ratio 1.0 and 100 points.
            picture.setDevicePixelRatio(std::max(1.0, double(longer) / kPreviewPoints));
            previews.push_back({names[i], std::move(picture)});
        }
        // Progress counts undecodable files too, so `done` reaches `total` at the end.
        if (progress)
            progress(i + 1, int(names.size()));
    }
    return previews;
}

TemplateTarget templateFor(const QString& templatesFolder, const QString& category,
                           const QString& previewName)
{
    if (category.isEmpty())
        return {{}, TemplateProblem::NoTemplate};
    // Only a '/' is added after the category, so `templatesFolder` must already end with one.
    return templateIn(templatesFolder + category + QLatin1Char('/'), previewName);
}

TemplateTarget templateIn(const QString& folder, const QString& previewName)
{
    if (folder.isEmpty() || previewName.isEmpty())
        return {{}, TemplateProblem::NoTemplate};
    // The order gives ".qzt" precedence when both files exist.
    for (const char* extension : {"qzt", "qzl"}) {
        const QString path = folder + library::withExtension(previewName, QLatin1String(extension));
        if (QFileInfo(path).isFile())
            return {path, std::nullopt};
    }
    return {{}, TemplateProblem::MissingFiles};
}

} // namespace shell
