/*
 * Saves the open logo as a user template plus a JPEG preview beside it, and deletes such a pair
 * again. Saving draws the preview first, then writes the project file, then the picture; a failed
 * picture removes the project file again so no template is left without its preview. Deleting is
 * keyed by the preview's file name and also removes the ".qzt" and ".qzl" companions of the same
 * name.
 */
#include "UserTemplates.h"

#include "shell/panels/library/LibraryFiles.h"

#include "document/ProjectFile.h"
#include "export/Encoders.h"
#include "render/ExportPicture.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace shell {

namespace {

constexpr int kPreviewQuality = 90;

} // namespace

QString previewPathFor(const QString& templatePath)
{
    const QFileInfo info(templatePath);
    // completeBaseName drops only the last extension: "/t/Red.v2.qzt" gives "/t/Red.v2.jpg".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".jpg");
}

Outcome saveUserTemplate(RenderPipeline& pipeline, Document& document, const QString& path)
{
    const CanvasSettings& canvas = document.canvas.settings;
    // The larger canvas side sets the scale, floored at 1 so an empty canvas cannot divide by
    // zero.
    const int side = std::max(1, std::max(canvas.width, canvas.height));
    // Drawn before anything is written: a logo that cannot be drawn leaves no template behind.
    const Result<ExportPicture> preview =
        makeExportPicture(pipeline, document, true, 100.0f * kUserPreviewSide / float(side));
    if (!preview)
        return fail(QStringLiteral("cannot draw the preview: ") + preview.reason());
    const ProjectResult saved = saveProject(document, path, Embedding::Template);
    if (!saved)
        return fail(saved.error);
    if (Outcome written =
            exporting::writeJpeg(preview->picture, previewPathFor(path), kPreviewQuality);
        !written) {
        // A template without its preview is never listed: better none than an invisible one.
        QFile::remove(path);
        return fail(QStringLiteral("cannot write the preview: ") + written.reason());
    }
    return Outcome::success();
}

Outcome deleteUserTemplate(const QString& folder, const QString& previewName)
{
    // The folder is joined without a separator, so it must already end with one.
    const QString preview = folder + previewName;
    // An empty name or one with a slash is refused, so only a file directly in the folder can be
    // named.
    if (previewName.isEmpty() || previewName.contains(QLatin1Char('/')) ||
        !QFileInfo(preview).isFile())
        return fail(QStringLiteral("no template %1 in %2").arg(previewName, folder));
    for (const char* extension : {"qzt", "qzl"}) {
        const QString file = folder + library::withExtension(previewName, QLatin1String(extension));
        // A missing companion is skipped; a failed removal stops before the preview goes, so the
        // preview still lists the template.
        if (QFileInfo(file).isFile() && !QFile::remove(file))
            return fail(QStringLiteral("cannot remove %1").arg(file));
    }
    if (!QFile::remove(preview))
        return fail(QStringLiteral("cannot remove %1").arg(preview));
    return Outcome::success();
}

} // namespace shell
