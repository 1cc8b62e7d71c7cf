#pragma once

#include "PdfColours.h"
#include "PdfContent.h"
#include "platform/Outcome.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace exporting::pdf {

// A colour of a shading's ramp at `offset` (0 to 1), as components of the shading's space.
struct RampStop {
    double offset = 0;
    std::vector<double> components;
};

// A smooth shade painted with `sh` over whatever the clip leaves: axial between two points or
// radial between two circles. The shading's parameter runs over [firstPeriod, firstPeriod +
// periods] from the first point (circle) to the second; the ramp runs forward in even periods and
// backward in odd ones, which mirrors it across every period boundary, and is padded beyond both
// ends.
struct Shading {
    enum class Kind { Axial, Radial };
    Kind kind = Kind::Axial;
    // Axial: x0 y0 x1 y1; radial: x0 y0 r0 x1 y1 r1.
    std::array<double, 6> coords{};
    int firstPeriod = 0;
    int periods = 1;
    // At least one stop, offsets ascending from 0 to 1.
    std::vector<RampStop> stops;
    // In grey (a soft mask's alpha) instead of the file's colour space.
    bool grey = false;
};

// A page's boxes in points, all in the page's coordinates: the sheet (MediaBox), and for print
// the finished piece (TrimBox) and how far the artwork runs beyond it to be cut off (BleedBox).
struct PageBoxes {
    QRectF media;
    std::optional<QRectF> trim;
    std::optional<QRectF> bleed;
};

// The printing condition the colours are meant for: an ICC output profile, `components` device
// colours, and its name for the print shop (`identifier`, in `registry` when it is a registered
// characterisation; `info` a description a person reads).
struct OutputIntent {
    QByteArray profile;
    int components = 4;
    QString identifier;
    QString registry;
    QString info;
};

// A PDF file being built: its pages, and the resources their content names (pictures, shadings,
// graphics states). The PDF library stays behind this class. Failures of the library are kept
// and reported by save(), so a drawing need not check every step.
class PdfFile {
public:
    explicit PdfFile(std::unique_ptr<ColourSpace> colours);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    const ColourSpace& colours() const { return *m_colours; }

    // Each returns the resource's name for the content streams. A picture (with a soft mask
    // when it is not opaque) is stored once however often it is drawn.
    QByteArray addPicture(const QImage& picture);
    QByteArray addFillAlpha(double alpha);
    QByteArray addStrokeAlpha(double alpha);
    QByteArray addShading(const Shading& shading);
    // A graphics state whose soft mask is the luminosity of `content` drawn within `bounds`,
    // both in the coordinates current where the state is set; `shadings` names what it paints.
    QByteArray addSoftMask(const ContentStream& content, const QRectF& bounds,
                           const std::vector<QByteArray>& shadings);

    // A separation colour space painting with every ink of the file's (subtractive) colour
    // space at the tint: the registration colour of crop marks.
    QByteArray addRegistrationColour();

    // A page of `size` points, drawn by `content`.
    void addPage(const QSizeF& size, const ContentStream& content);
    void addPage(const PageBoxes& boxes, const ContentStream& content);

    // Makes the file a PDF/X-4 for print: PDF 1.6, the title and dates in the document
    // information and in XMP metadata, the PDF/X version, untrapped, pictures drawn as stored
    // (the standard forbids asking a reader to smooth them). Called before any picture is added;
    // a PDF/X file also needs addOutputIntent.
    void setPdfX4(const QString& title, const QDateTime& created);
    void addOutputIntent(const OutputIntent& intent);

    // The whole file, or why it could not be made.
    Result<QByteArray> save();

private:
    struct Objects;
    template <typename Make> QByteArray guarded(Make make);
    QByteArray addAlpha(const char* key, double alpha);

    std::unique_ptr<ColourSpace> m_colours;
    std::unique_ptr<Objects> m_objects;
    QHash<qint64, QByteArray> m_pictures;
    QHash<QByteArray, QByteArray> m_alphas;
    int m_names = 0;
    bool m_smoothPictures = true;
    QString m_failure;
};

} // namespace exporting::pdf
