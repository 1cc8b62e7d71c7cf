#include "PrintPdf.h"

#include "PdfFile.h"
#include "PdfScene.h"
#include "PressColours.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

namespace exporting {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kMaxBleedMm = 25;
// Crop marks: hairlines of the usual weight, starting this far beyond the bleed so that a cut
// a little off the line never shows them, and as long as a print shop expects; in points.
constexpr double kMarkWidth = 0.25;
constexpr double kMarkGap = 3;
constexpr double kMarkLength = 15;

QPainterPath rectanglePath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// Carries a canvas-sized background out over `bled` (both in the canvas's pixels). A plain
// fill of the canvas becomes a fill of the bled rectangle, its gradient running on as it
// would; a background a picture paints is stretched over it, the little its edges move being
// cut off with the bleed.
void bleedBackground(vectorscene::Item& background, const QRectF& canvas, const QRectF& bled)
{
    if (!background.transform.isInvertible())
        return;
    const bool plainPath =
        background.kind == vectorscene::Item::Kind::Path && background.image.isNull();
    if (plainPath) {
        const QRectF covered = background.transform.mapRect(background.fillPath.boundingRect());
        if (covered.contains(canvas.adjusted(0.5, 0.5, -0.5, -0.5)))
            background.fillPath = background.transform.inverted().map(rectanglePath(bled));
        return;
    }
    const QTransform stretch(bled.width() / canvas.width(), 0, 0, bled.height() / canvas.height(),
                             bled.left() - canvas.left(), bled.top() - canvas.top());
    background.transform = background.transform * stretch;
}

// Two strokes at each corner of `trim`, continuing its edges outwards from `offset` beyond it.
QPainterPath cropMarks(const QRectF& trim, double offset)
{
    QPainterPath marks;
    const auto line = [&](QPointF from, QPointF direction) {
        marks.moveTo(from + direction * offset);
        marks.lineTo(from + direction * (offset + kMarkLength));
    };
    for (const QPointF corner :
         {trim.topLeft(), trim.topRight(), trim.bottomLeft(), trim.bottomRight()}) {
        const double outX = corner.x() == trim.left() ? -1 : 1;
        const double outY = corner.y() == trim.top() ? -1 : 1;
        line(corner, {outX, 0});
        line(corner, {0, outY});
    }
    return marks;
}

pdf::OutputIntent outputIntent(const pdf::PressCmyk& press, bool shipped, const QString& path)
{
    pdf::OutputIntent intent;
    intent.profile = press.profile();
    intent.components = press.components();
    intent.info = press.description().isEmpty() ? QFileInfo(path).fileName() : press.description();
    if (shipped) {
        // The shipped profile is made from the registered characterisation: naming it lets a
        // print shop's tools match the file to their own profile of the condition.
        intent.identifier = QStringLiteral("FOGRA39");
        intent.registry = QStringLiteral("http://www.color.org");
    } else {
        intent.identifier = QStringLiteral("Custom");
    }
    return intent;
}

} // namespace

QString shippedPressProfile()
{
    return platform::programFolder() + QStringLiteral("Data/Print/FOGRA39.icc");
}

Outcome writePrintPdf(const vectorscene::Scene& scene, const QString& path,
                      const PrintPdfOptions& options)
{
    if (!(scene.pixels.width() > 0 && scene.pixels.height() > 0))
        return fail(QStringLiteral("the canvas has no size"));
    if (!(scene.resolution > 0) || !std::isfinite(scene.resolution))
        return fail(QStringLiteral("the canvas has no resolution"));
    if (!(options.bleedMm >= 0 && options.bleedMm <= kMaxBleedMm))
        return fail(QStringLiteral("the bleed must be from 0 to %1 mm").arg(kMaxBleedMm));
    const bool shipped = options.profilePath.isEmpty();
    const QString profilePath = shipped ? shippedPressProfile() : options.profilePath;
    Result<std::unique_ptr<pdf::PressCmyk>> press = pdf::PressCmyk::open(profilePath);
    if (!press)
        return press.outcome();
    const pdf::OutputIntent intent = outputIntent(**press, shipped, profilePath);

    // The sheet: the trim (the canvas at its resolution), the bleed around it and room for the
    // crop marks beyond; the scene's y axis points down, the page's up.
    const double pointsPerPixel = 72.0 / scene.resolution;
    const double bleed = options.bleedMm * kPointsPerMm;
    const bool marks = options.cropMarks == CropMarks::On;
    const double margin = bleed + (marks ? 2 * kMarkGap + kMarkLength : 0);
    const QSizeF trimSize = scene.pixels * pointsPerPixel;
    pdf::PageBoxes boxes;
    boxes.trim = QRectF(QPointF(margin, margin), trimSize);
    boxes.bleed = boxes.trim->adjusted(-bleed, -bleed, bleed, bleed);
    boxes.media = boxes.trim->adjusted(-margin, -margin, margin, margin);
    const QTransform sceneToPage(pointsPerPixel, 0, 0, -pointsPerPixel, margin,
                                 margin + trimSize.height());

    vectorscene::Scene bled = scene;
    if (bled.background) {
        const double bleedPixels = bleed / pointsPerPixel;
        const QRectF canvas(QPointF(0, 0), scene.pixels);
        bleedBackground(*bled.background, canvas,
                        canvas.adjusted(-bleedPixels, -bleedPixels, bleedPixels, bleedPixels));
    }

    const QString title =
        options.title.isEmpty() ? QFileInfo(path).completeBaseName() : options.title;
    pdf::PdfFile file(press.take());
    file.setPdfX4(title, QDateTime::currentDateTime());
    file.addOutputIntent(intent);
    Result<pdf::ContentStream> drawing = pdf::drawScene(bled, sceneToPage, file);
    if (!drawing)
        return drawing.outcome();
    // Nothing beyond the bleed: it would be cut off anyway, and must not cover the marks.
    pdf::ContentStream page;
    page.save();
    page.rectangle(*boxes.bleed);
    page.clip();
    page.append(*drawing);
    page.restore();
    if (marks) {
        page.strokeTint(file.addRegistrationColour(), 1);
        page.pen(kMarkWidth);
        page.path(cropMarks(*boxes.trim, bleed + kMarkGap));
        page.stroke();
    }
    file.addPage(boxes, page);
    Result<QByteArray> bytes = file.save();
    if (!bytes)
        return bytes.outcome();
    return platform::writeFileAtomically(path, *bytes);
}

} // namespace exporting
