#pragma once

#include "gfx/PngWriter.h"
#include "platform/Outcome.h"
#include "render/PictureBands.h"

#include <QSize>
#include <QString>

#include <vector>

// Large pictures go to their files a band of rows at a time, so that no picture of the whole
// size is ever held: a poster at print resolution needs the memory of a few hundred rows.
namespace exporting {

// Pictures of more bytes than this are drawn in bands; smaller ones are drawn whole, which
// their one-piece encoders prefer.
inline constexpr qint64 kWholePictureBytes = qint64(16) << 20;
[[nodiscard]] bool drawnInBands(QSize picture);
// Rows of about 4 MB a band, at least 16.
[[nodiscard]] int bandRowsFor(int width);

// Draws the document in bands straight into a PNG file, written whole or not at all. Lists the
// objects that could not be drawn; fails when nothing could be written.
Result<std::vector<DrawFailure>> renderPngFile(RenderPipeline& pipeline, Document& document,
                                               BandedRender render, const QString& path,
                                               gfx::PngCompression compression);

} // namespace exporting
