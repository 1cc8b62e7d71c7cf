#pragma once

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

[[nodiscard]] bool writeJpeg(const QImage& picture, const QString& path, int quality,
                             QString* error = nullptr);
// PNG keeps alpha.
[[nodiscard]] bool writePng(const QImage& picture, const QString& path, QString* error = nullptr);
// TIFF: 24-bit RGB, LZW compressed.
[[nodiscard]] bool writeTiff(const QImage& picture, const QString& path, QString* error = nullptr);

enum class BmpDepth { Rgb565 = 16, Rgb24 = 24, Argb32 = 32 };
// Our own writer: 16 bits as 5-6-5 with bit-field masks, 24 bits plain, 32 bits with an alpha
// mask (a V5 header) so readers keep the alpha channel.
[[nodiscard]] bool writeBmp(const QImage& picture, const QString& path, BmpDepth depth,
                            QString* error = nullptr);

// 256 colours chosen for the picture, dithered; pixels with alpha below half become the
// transparent colour. Written with giflib.
[[nodiscard]] bool writeGif(const QImage& picture, const QString& path, QString* error = nullptr);

// The encoders themselves, onto any device: false, with the reason, when the encoder or any of
// its writes fails (some encoders report success after a write that fell short; these do not).
[[nodiscard]] bool encodeJpeg(const QImage& picture, QIODevice& device, int quality,
                              QString* error = nullptr);
[[nodiscard]] bool encodePng(const QImage& picture, QIODevice& device, QString* error = nullptr);
[[nodiscard]] bool encodeTiff(const QImage& picture, QIODevice& device, QString* error = nullptr);
[[nodiscard]] bool encodeBmp(const QImage& picture, QIODevice& device, BmpDepth depth,
                             QString* error = nullptr);
[[nodiscard]] bool encodeGif(const QImage& picture, QIODevice& device, QString* error = nullptr);

// The picture as ARGB32 blended onto opaque white (the picture itself when already opaque).
QImage flattenOnWhite(const QImage& picture);

} // namespace exporting
