#pragma once

#include "gfx/PngWriter.h"
#include "platform/Outcome.h"

#include <QImage>
#include <QString>

// Picture encoders for export. Each writes the whole file or nothing: the data goes to a
// temporary file beside the target that replaces it only when complete, so a failed export
// leaves an earlier file of that name as it was. Resolutions come from the picture's dots per
// metre. Formats without alpha drop it after blending onto white, so a caller that forgot the
// white pre-fill still gets what a viewer of the transparent picture would see on paper.
namespace exporting {

Outcome writeJpeg(const QImage& picture, const QString& path, int quality);
// PNG keeps alpha.
Outcome writePng(const QImage& picture, const QString& path,
                 gfx::PngCompression compression = gfx::PngCompression::Fast);
// TIFF: 24-bit RGB, LZW compressed.
Outcome writeTiff(const QImage& picture, const QString& path);

enum class BmpDepth { Rgb565 = 16, Rgb24 = 24, Argb32 = 32 };
// Our own writer: 16 bits as 5-6-5 with bit-field masks, 24 bits plain, 32 bits with an alpha
// mask (a V5 header) so readers keep the alpha channel.
Outcome writeBmp(const QImage& picture, const QString& path, BmpDepth depth);

// 256 colours chosen for the picture, dithered; pixels with alpha below half become the
// transparent colour. Written with giflib.
Outcome writeGif(const QImage& picture, const QString& path);

// The picture as ARGB32 blended onto opaque white (the picture itself when already opaque).
QImage flattenOnWhite(const QImage& picture);

} // namespace exporting
