#include "PaletteFile.h"

#include "FileHelpers.h"
#include "FileIo.h"
#include "TextCodec.h"

#include <QDir>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Far more than 5000 colour lines need; what follows them is ignored, but not read without end.
constexpr qint64 kMaxPaletteFileSize = 16 * 1024 * 1024;

// A decimal integer as the C library reads one: leading white space, an optional sign, at
// least one digit. Keeps the low 32 bits of what it read; false when there is no digit.
bool scanInteger(const QByteArray& text, qsizetype& at, std::int64_t& value)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const qsizetype digits = at;
    std::uint32_t magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        magnitude = magnitude * 10u + std::uint32_t(text[at++] - '0');
    if (at == digits)
        return false;
    value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    return true;
}

// The count line: its leading integer, or 0 when it has none. Saturates instead of wrapping,
// so that a huge count is rejected rather than read as a small one.
std::int64_t leadingInteger(const QByteArray& text)
{
    qsizetype at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        value = std::min<std::int64_t>(value * 10 + (text[at++] - '0'), 1ll << 40);
    return negative ? -value : value;
}

// "red,green,blue": three integers separated by commas with nothing between a number and the
// comma after it; more text after the third number does not matter.
std::optional<PaletteColour> scanColour(const QByteArray& line)
{
    std::int64_t values[3];
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && (at >= line.size() || line[at++] != ','))
            return std::nullopt;
        if (!scanInteger(line, at, values[i]))
            return std::nullopt;
    }
    return PaletteColour{std::uint8_t(values[0] & 0xFF), std::uint8_t(values[1] & 0xFF),
                         std::uint8_t(values[2] & 0xFF)};
}

} // namespace

Result<Palette> parsePalette(const QByteArray& bytes)
{
    Palette palette;
    qsizetype at = 0;
    std::int64_t count = 0;
    for (int lineIndex = 0; at < bytes.size(); ++lineIndex) {
        // A line runs to its line feed and loses its last two characters (CR and LF); a last
        // line without a line feed is kept whole. A line of at most one byte ends the reading.
        const qsizetype feed = bytes.indexOf('\n', at);
        const qsizetype end = feed < 0 ? bytes.size() : feed + 1;
        QByteArray line = bytes.mid(at, end - at);
        at = end;
        if (line.size() <= 1)
            break;
        if (feed >= 0)
            line.chop(2);

        if (lineIndex == 0) {
            if (line == "RGB")
                palette.model = PaletteModel::Rgb;
            else if (line == "CMYK")
                palette.model = PaletteModel::Cmyk;
            else {
                return fail(QStringLiteral("the colour model is neither RGB nor CMYK"));
            }
        } else if (lineIndex == 1) {
            if (line.size() > kMaxPaletteNameLength) {
                return fail(QStringLiteral("the name is longer than %1 characters")
                                .arg(kMaxPaletteNameLength));
            }
            palette.name = fromWindows1252(line.constData(), std::size_t(line.size()));
        } else if (lineIndex == 2) {
            count = leadingInteger(line);
            if (count < 1 || count > kMaxPaletteColours) {
                return fail(
                    QStringLiteral("the number of colours is not 1 to %1").arg(kMaxPaletteColours));
            }
            palette.colours.resize(std::size_t(count));
        } else if (lineIndex - 3 < count) {
            const auto colour = scanColour(line);
            if (!colour) {
                return fail(QStringLiteral("line %1 is not red,green,blue").arg(lineIndex + 1));
            }
            palette.colours[std::size_t(lineIndex - 3)] = *colour;
        }
    }
    return palette;
}

Result<Palette> readPaletteFile(const QString& path)
{
    const Result<QByteArray> bytes = readRegularFile(path, kMaxPaletteFileSize);
    if (!bytes)
        return fail(QStringLiteral("cannot read the file: ") + bytes.reason());
    Result<Palette> palette = parsePalette(*bytes);
    if (palette)
        palette->path = path;
    return palette;
}

std::vector<Palette> loadPaletteFolder(const QString& folder)
{
    std::vector<Palette> palettes;
    const QDir dir(folder);
    for (const QString& name : listFolder(folder, QStringLiteral("*.upl"), ListKind::Files))
        if (Result<Palette> palette = readPaletteFile(dir.filePath(name)))
            palettes.push_back(palette.take());
    std::stable_sort(palettes.begin(), palettes.end(), [](const Palette& a, const Palette& b) {
        return QStringView(a.name).left(255).compare(QStringView(b.name).left(255),
                                                     Qt::CaseInsensitive) < 0;
    });
    return palettes;
}

QByteArray formatPalette(const Palette& palette)
{
    QByteArray text = palette.model == PaletteModel::Cmyk ? "CMYK\r\n" : "RGB\r\n";
    text += toWindows1252(palette.name) + "\r\n";
    text += QByteArray::number(qsizetype(palette.colours.size())) + "\r\n";
    for (const PaletteColour& c : palette.colours)
        text += QByteArray::number(c.red) + ',' + QByteArray::number(c.green) + ',' +
                QByteArray::number(c.blue) + "\r\n";
    return text;
}

} // namespace platform
