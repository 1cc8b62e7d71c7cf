#pragma once

#include "platform/Outcome.h"
#include "render/VectorScene.h"

#include <QString>

namespace exporting {

enum class CropMarks { Off, On };

struct PrintPdfOptions {
    // How far the artwork runs beyond the cut on every side, in millimetres (0 to 25).
    double bleedMm = 3;
    CropMarks cropMarks = CropMarks::On;
    // An ICC output profile for CMYK: the press's printing condition. The shipped one (see
    // shippedPressProfile) when empty.
    QString profilePath;
    // The document's title; the file's name when empty.
    QString title;
};

// The press profile that ships with the program, built from the FOGRA39 characterisation data
// (offset on coated paper, the common condition of European print shops).
QString shippedPressProfile();

// Writes the scene as a PDF/X-4 for a print shop: every colour converted to the press's CMYK
// (see pdf::PressCmyk), the profile embedded as the output intent, the trim the canvas's size
// at its resolution, the background carried out into the bleed, crop marks in registration
// colour beyond the bleed. Written through the atomic writer; fails with the reason on a bad
// profile or bleed, on what a page cannot hold, or when the file cannot be written.
Outcome writePrintPdf(const vectorscene::Scene& scene, const QString& path,
                      const PrintPdfOptions& options = {});

} // namespace exporting
