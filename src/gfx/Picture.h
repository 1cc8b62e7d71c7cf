#pragma once

#include "platform/Outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QImage>
#include <QString>

// Picture files as documents name or embed them, which means as anyone may have made them. Only
// the raster formats the program offers are decoded (PNG, JPEG, BMP, GIF, TIFF), chosen by the
// file's first bytes and never by its name, so no other image plug-in (SVG, which follows
// references to other files, among them) ever sees the data. A picture's declared size is
// checked before anything is decoded.
namespace gfx {

// A picture file above this is not one a logo uses.
constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;
// Decoded pictures are held as 32-bit bitmaps: 128 MB at most.
constexpr qint64 kMaxPicturePixels = qint64(1) << 25;
constexpr int kMaxPictureSide = 32767;
// Cameras and encoders write about ten scans; every scan costs a pass over the whole picture.
constexpr int kMaxJpegScans = 100;

// "png", "jpeg", "bmp", "gif" or "tiff" by the first bytes of a file; empty for anything else.
QByteArray pictureFormat(QByteArrayView head);

// Decodes the picture the device holds from its current position, as ARGB32 without colour
// management; fails with the reason when it is no picture of the formats above, too large, or
// damaged.
Result<QImage> decodePicture(QIODevice& device);
Result<QImage> decodePicture(const QByteArray& bytes);
// The same from a file, opened only when it is a regular file of at most kMaxPictureFileBytes.
Result<QImage> readPicture(const QString& path);

// The size a picture file declares, from its header alone: what a render plans its bitmaps
// with before it decodes anything. Fails when the file cannot be opened, is no picture of the
// formats above, or does not tell.
Result<QSize> pictureSize(const QString& path);

// Whether the bytes are a picture within the limits above, as far as its header tells: one of
// the formats above whose decoder accepts the header, declaring a size within the limits (and a
// JPEG with few enough scans). What a save checks, in constant time per picture, before it
// embeds a file that a document names: no file of any other kind passes.
Outcome checkPicture(const QByteArray& bytes);

} // namespace gfx
