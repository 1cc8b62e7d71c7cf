#pragma once

#include "Outcome.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Colour palettes (.upl): 8-bit text with CRLF line ends. Line 1 the colour model ("RGB" or
// "CMYK", exactly), line 2 the name, line 3 the number of colours, then one "red,green,blue"
// line per colour; anything after that is ignored. The model only says how a colour's numbers
// are shown: colours are stored as red, green and blue in both.
namespace platform {

enum class PaletteModel : std::uint8_t { Rgb = 0, Cmyk = 1 };

inline constexpr int kMaxPaletteColours = 5000;
inline constexpr int kMaxPaletteNameLength = 254;

struct PaletteColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // As a ColourRef: 0x00BBGGRR.
    std::uint32_t colourRef() const { return red | (green << 8) | (std::uint32_t(blue) << 16); }
    friend bool operator==(const PaletteColour&, const PaletteColour&) = default;
};

struct Palette {
    QString path;
    PaletteModel model = PaletteModel::Rgb;
    QString name;
    // As many entries as the count line says; entries the file has no line for stay black.
    std::vector<PaletteColour> colours;
};

// Fails when the text breaks a rule, saying which. A text that ends before the
// count line is a palette without colours.
Result<Palette> parsePalette(const QByteArray& bytes);
// The file, opened read-only; nothing when it cannot be read or is rejected.
Result<Palette> readPaletteFile(const QString& path);
// Every accepted *.upl file of the folder, sorted by name without regard to case; rejected
// files are skipped. A palette's index in this list is its palette number.
std::vector<Palette> loadPaletteFolder(const QString& folder);

// The file text the reader accepts for this palette (its path is not part of it). The name
// must be at most 254 Windows-1252 characters and the palette hold 1 to 5000 colours.
QByteArray formatPalette(const Palette& palette);

} // namespace platform
