#pragma once

#include "gfx/PngWriter.h"
#include "platform/Outcome.h"

#include <QIODevice>
#include <QImage>
#include <QString>

// Picture encoders for export. Each writes the whole file or nothing, through
// platform::writeFileAtomically: a failed export (a full disk included) leaves an earlier file
// of that name byte for byte as it was, and every format treats an existing target alike.
// Resolutions come from the picture's dots per
// metre. Formats without alpha drop it after blending onto white, so a caller that forgot the
// white pre-fill still gets what a viewer of the transparent picture would see on paper.
namespace exporting {

Outcome writeJpeg(const QImage& picture, const QString& path, int quality);
// PNG keeps alpha.
Outcome writePng(const QImage& picture, const QString& path,
                 gfx::PngCompression compression = gfx::PngCompression::Fast);
// TIFF, LZW compressed: 24-bit RGB, or RGB with an alpha channel when asked to keep it.
enum class TiffAlpha { Flatten, Keep };
Outcome writeTiff(const QImage& picture, const QString& path, TiffAlpha alpha = TiffAlpha::Flatten);

enum class BmpDepth { Rgb565 = 16, Rgb24 = 24, Argb32 = 32 };
// Our own writer: 16 bits as 5-6-5 with bit-field masks, 24 bits plain, 32 bits with an alpha
// mask (a V5 header) so readers keep the alpha channel.
Outcome writeBmp(const QImage& picture, const QString& path, BmpDepth depth);

// 256 colours chosen for the picture, dithered; pixels with alpha below half become the
// transparent colour. Written with giflib.
Outcome writeGif(const QImage& picture, const QString& path);

// The encoders themselves, onto any device: they fail, with the reason, when the encoder or any
// of its writes fails (some encoders report success after a write that fell short; these do
// not).
Outcome encodeJpeg(const QImage& picture, QIODevice& device, int quality);
Outcome encodePng(const QImage& picture, QIODevice& device,
                  gfx::PngCompression compression = gfx::PngCompression::Fast);
Outcome encodeTiff(const QImage& picture, QIODevice& device, TiffAlpha alpha = TiffAlpha::Flatten);
Outcome encodeBmp(const QImage& picture, QIODevice& device, BmpDepth depth);
Outcome encodeGif(const QImage& picture, QIODevice& device);

// The picture as ARGB32 blended onto opaque white (the picture itself when already opaque).
QImage flattenOnWhite(const QImage& picture);

} // namespace exporting
