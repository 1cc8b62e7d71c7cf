#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <vector>

namespace exporting::pdf {

// What a colour paints: an area, or something fine (a stroke, a text-sized fill) where the inks
// of a four-colour black would show their misregistration as coloured fringes.
enum class ColourUse { Area, Fine };

// The colour space a PDF is written in, and how the scene's sRGB colours and pictures reach
// it. Everything coloured in the file goes through here (content colours, gradient stops,
// picture samples), so a print PDF changes the model by handing the writer another one.
class ColourSpace {
public:
    virtual ~ColourSpace() = default;

    // As written in the file: a device space name such as DeviceRGB.
    virtual QByteArray name() const = 0;
    virtual int components() const = 0;
    // The components (0 to 1) of the colour; its alpha is not the colour space's business.
    virtual std::vector<double> convert(const QColor& colour, ColourUse use) const = 0;
    // The picture's samples, `components()` bytes a pixel, rows top to bottom; alpha ignored.
    virtual QByteArray convert(const QImage& picture) const = 0;
};

// The screen's colours as they are.
class DeviceRgb final : public ColourSpace {
public:
    QByteArray name() const override { return QByteArrayLiteral("DeviceRGB"); }
    int components() const override { return 3; }
    std::vector<double> convert(const QColor& colour, ColourUse use) const override;
    QByteArray convert(const QImage& picture) const override;
};

} // namespace exporting::pdf
