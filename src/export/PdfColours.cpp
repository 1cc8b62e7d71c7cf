/*
 * Turns colours and pictures into DeviceRGB components: a QColor into three values from 0 to 1,
 * and a QImage into packed 8-bit RGB samples.
 */
#include "PdfColours.h"

namespace exporting::pdf {

std::vector<double> DeviceRgb::convert(const QColor& colour, ColourUse) const
{
    // The use is ignored here; in RGB a fine colour and an area colour come out the same.
    const QColor rgb = colour.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF()};
}

QByteArray DeviceRgb::convert(const QImage& picture) const
{
    // Unpremultiplied first: the colour of a half-transparent pixel is its own, not darkened.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Three bytes a pixel with no row padding: a 10 × 4 picture gives 120 bytes.
    QByteArray samples(qsizetype(argb.width()) * argb.height() * 3, Qt::Uninitialized);
    char* out = samples.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            *out++ = char(qRed(line[x]));
            *out++ = char(qGreen(line[x]));
            *out++ = char(qBlue(line[x]));
        }
    }
    return samples;
}

} // namespace exporting::pdf
