#pragma once

#include "TemplatePreviews.h"

#include "platform/Outcome.h"

#include <QString>

struct Document;
class RenderPipeline;

// The templates the user saves from the designer: a ".qzt" written as templates are (pictures
// by path) with a ".jpg" preview of the same name beside it, the pair the templates browser
// lists. They live in the user's templates folder, shown there as a category of their own.
namespace shell {

// The previews are drawn to fit this square, as the shipped ones are.
inline constexpr int kUserPreviewSide = kPreviewPixels;

// The preview's path for a template path: the same name with the extension "jpg".
[[nodiscard]] QString previewPathFor(const QString& templatePath);

// Writes the logo as a template at `path` and its preview beside it. The document's content is
// left as it was: its modified flag and undo history are the editor's, untouched here.
Outcome saveUserTemplate(RenderPipeline& pipeline, Document& document, const QString& path);

// Removes a template of `folder` by its preview's file name: the preview and the ".qzt" and
// ".qzl" of its name. Fails, removing nothing, when the preview is not in the folder.
Outcome deleteUserTemplate(const QString& folder, const QString& previewName);

} // namespace shell
