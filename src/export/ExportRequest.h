#pragma once

#include "platform/Outcome.h"
#include "render/DocumentPainter.h"

#include "gfx/PngWriter.h"

#include <QString>

#include <vector>

// What the export dialog asks for. The numbers are the ones the dialog stores.
enum class ExportFormat : int {
    Jpeg = 0,
    Bmp = 1,
    Png = 2,
    Tiff = 3,
    Gif = 4,
    Wmf = 5,
    Emf = 6,
    Pdf = 7,
    // Vectors, with pictures only where the logo is made of pixels.
    Svg = 8,
    // The same vectors on a PDF page the canvas's size.
    VectorPdf = 9,
};

// File extensions of the formats, in format order.
inline constexpr const char* kExportExtensions[10] = {"jpg", "bmp", "png", "tif", "gif",
                                                      "wmf", "emf", "pdf", "svg", "pdf"};

struct ExportRequest {
    ExportFormat format = ExportFormat::Png;
    int quality = 90;      // JPEG only, 0 to 100
    int bitDepth = 24;     // BMP only: 16, 24 or 32
    int sizePercent = 100; // of the canvas size; SVG, vector PDF: the scale of their pictures
    // PNG only: a quick file unless the smallest is asked for.
    gfx::PngCompression pngCompression = gfx::PngCompression::Fast;
    // Nothing behind the logo, whatever the canvas shows; taken by the formats that hold alpha
    // (PNG, TIFF, 32-bit BMP, GIF, SVG) and ignored by the others.
    bool transparentBackground = false;
    bool openAfterExport = false; // acted on by the shell after success
    QString targetPath;
};

// Whether the request's format keeps a transparent background transparent.
[[nodiscard]] inline bool holdsAlpha(const ExportRequest& request)
{
    switch (request.format) {
    case ExportFormat::Png:
    case ExportFormat::Tiff:
    case ExportFormat::Gif:
    case ExportFormat::Svg:
    case ExportFormat::VectorPdf:
        return true;
    case ExportFormat::Bmp:
        return request.bitDepth == 32;
    default:
        return false;
    }
}

struct [[nodiscard]] ExportResult {
    // Why the export failed, for logs and the command-line tool.
    Outcome outcome = Outcome::failure(QStringLiteral("nothing was exported"));
    // A message the export itself wants shown to the user in an information box (the PDF
    // library problems); empty otherwise.
    QString message;
    // Objects that could not be drawn; the rest of the picture is still written.
    std::vector<DrawFailure> failures;

    explicit operator bool() const { return outcome.ok(); }
};
