#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>

// Silhouettes traced from clip art: the picture is rendered into a coverage field, its outer
// and hole contours are followed at half coverage (marching squares), specks are dropped and
// each contour is fitted with cubic Beziers, kept sharp at its corners.

enum class Coverage {
    Alpha, // everything drawn
    Dark,  // only dark paint: black-on-white pictograms keep their white details as holes
};

struct TraceSettings {
    Coverage coverage = Coverage::Alpha;
    int size = 720;              // pixels along the longer side of the drawing
    double minimumArea = 0.0004; // contours smaller than this share of size x size are dropped
    double tolerance = 0.6;      // largest distance of the fitted curves from the contour, px
};

// The coverage of the drawing, cropped to what it covers and scaled so its longer side spans
// settings.size pixels, with a clear border. Null (with the reason) when the file cannot be
// rendered or covers nothing.
QImage renderCoverage(const QString& svgFile, const TraceSettings& settings, QString* error);

// The contours of a coverage picture (grey level = coverage) as closed Bezier figures in
// pixel coordinates. Outer contours and holes alternate in depth, so the even-odd rule fills
// the drawing.
QPainterPath traceCoverage(const QImage& coverage, const TraceSettings& settings);
