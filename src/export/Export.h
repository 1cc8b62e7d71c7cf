#pragma once

#include "ExportRequest.h"

#include <QString>

#include "platform/Outcome.h"

struct Document;
class RenderPipeline;

// Exporting and printing the document. The engine shows nothing itself: the messages meant for
// the user travel in the result and the shell shows them.
namespace exporting {

inline constexpr const char* kNoPdfLibrary = "Unable to load PDF library";
inline constexpr const char* kNoPdfFunction = "Unable to find PDF convert function";
inline constexpr const char* kCannotStartPrint = "Unable to start Print application.";

// Renders the document afresh (white pre-fill for every format but PNG) at the requested size
// and writes it. PDF goes through the PDF library in `programFolder` (the program folder when
// empty): a JPEG at quality 100 in a temporary file, converted and then removed. WMF and EMF
// are refused: no metafile writer exists here and a quiet "done" would be a lie. SVG keeps the
// logo as vectors on the canvas's background (none when transparent or asked for none); the
// size only scales the pictures it embeds.
ExportResult exportDocument(RenderPipeline& pipeline, Document& document,
                            const ExportRequest& request, const QString& programFolder = {});

// The print hand-off picture: a PNG without pre-fill at 100 %, in a new file "PRN*.png" in the
// Temp folder. Its path, or the reason there is none.
Result<QString> writePrintFile(RenderPipeline& pipeline, Document& document);

// Starts the print program from `programFolder` (the program folder when empty) on the print
// file without waiting for it. `title` names the print job and the file a print into a file
// proposes (the logo's name rather than the print file's); it starts in the Exports folder, so
// that file is proposed there. False when it cannot be started; the caller then shows
// kCannotStartPrint.
[[nodiscard]] bool startPrintProgram(const QString& printFile, const QString& title,
                                     const QString& programFolder = {});

// Print command: writes the print file and starts the print program. Fails when either does;
// when the program cannot be started the reason is kCannotStartPrint.
Outcome printDocument(RenderPipeline& pipeline, Document& document, const QString& title);

} // namespace exporting
