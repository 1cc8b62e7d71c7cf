#pragma once

#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace shell {

// A preview is shown at most this many points on its longer side; previews are made at twice
// that, so that a screen scaled by two shows them sharp.
inline constexpr int kPreviewPoints = 140;
inline constexpr int kPreviewPixels = 2 * kPreviewPoints;

struct TemplatePreview {
    QString fileName; // the preview's own name, extension included
    QPixmap picture;  // on black, ready to draw, its pixel ratio making it kPreviewPoints large
};

// Reports the number done out of the number of files; called after each file.
using PreviewProgress = std::function<void(int done, int total)>;

// Every "*.jpg" of a category folder, by name; a file that does not decode is left out.
[[nodiscard]] std::vector<TemplatePreview> loadPreviews(const QString& categoryFolder,
                                                        const PreviewProgress& progress = {});

// Why a preview cannot be opened, as the string the user is shown.
enum class TemplateProblem { NoTemplate = 1744, MissingFiles = 1747 };
struct TemplateTarget {
    QString path; // the template, else the project of the same name
    std::optional<TemplateProblem> problem;
};
// The file a preview opens: the ".qzt" of the preview's name, else its ".qzl".
[[nodiscard]] TemplateTarget templateFor(const QString& templatesFolder, const QString& category,
                                         const QString& previewName);
// The same for a preview of the category folder `folder` (ending with '/').
[[nodiscard]] TemplateTarget templateIn(const QString& folder, const QString& previewName);

} // namespace shell
