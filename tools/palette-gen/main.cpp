// palette-gen: turns the readable palette descriptions of data/palettes/ into palette files.
//
//   palette-gen OUTPUT-FOLDER DESCRIPTION.txt...
//
// Each description becomes OUTPUT-FOLDER/<base name>.upl, which is then read back through the
// program's palette reader: a palette the program would skip fails the build instead. Other
// palette files in the folder are removed.

#include "platform/FileIo.h"
#include "platform/PaletteFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <optional>

using platform::Palette;
using platform::PaletteColour;

namespace {

// Message of the most recent failure, written by fail and printed by main; processing stops at the
// first failure, so it never has to hold more than one.
QString problem;

bool fail(const QString& file, int line, const QString& why)
{
    problem = QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(why);
    return false;
}

std::optional<PaletteColour> hexColour(const QString& text)
{
    bool ok = false;
    // Needs exactly six hexadecimal digits; that length keeps the value within 24 bits, so the
    // shifts below pick out whole channels. Example: "FF8000" gives red 255, green 128, blue 0.
    const uint value = text.toUInt(&ok, 16);
    if (!ok || text.size() != 6)
        return std::nullopt;
    return PaletteColour{std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

std::optional<int> number(const QString& text, int low, int high)
{
    bool ok = false;
    // Accepts only a decimal integer within low..high inclusive; anything else gives nullopt.
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional(value) : std::nullopt;
}

std::uint8_t inkToChannel(int ink, int black)
{
    // Multiplies the light left after the ink by the light left after the black. Example: ink 20,
    // black 50 gives 255 × 0.8 × 0.5 = 102.
    return std::uint8_t(std::lround(255.0 * (1.0 - ink / 100.0) * (1.0 - black / 100.0)));
}

// One statement; false with the reason in `problem`.
bool statement(const QStringList& words, Palette& palette, const QString& file, int line)
{
    // There is always a first word, because describe skips empty lines before splitting trimmed
    // text.
    const QString& verb = words[0];
    // want(n) counts the verb too, so want(2) asks for one value; words beyond the needed count
    // are ignored. On a short line it records the failure and returns false.
    const auto want = [&](qsizetype count) {
        return words.size() >= count || fail(file, line, verb + QStringLiteral(": too few values"));
    };
    if (verb == QLatin1String("model")) {
        if (!want(2))
            return false;
        if (words[1] != QLatin1String("RGB") && words[1] != QLatin1String("CMYK"))
            return fail(file, line, QStringLiteral("the model is RGB or CMYK"));
        // A later model statement overwrites an earlier one.
        palette.model = words[1] == QLatin1String("RGB") ? platform::PaletteModel::Rgb
                                                         : platform::PaletteModel::Cmyk;
        return true;
    }
    if (verb == QLatin1String("name")) {
        // Rejoins the remaining words with single spaces, so runs of blanks inside a name
        // collapse; a bare "name" leaves it empty, which describe rejects at the end.
        palette.name = words.mid(1).join(u' ');
        return true;
    }
    if (verb == QLatin1String("hex")) {
        if (!want(2))
            return false;
        const auto colour = hexColour(words[1]);
        if (!colour)
            return fail(file, line, QStringLiteral("not six hexadecimal digits: ") + words[1]);
        palette.colours.push_back(*colour);
        return true;
    }
    if (verb == QLatin1String("rgb")) {
        if (!want(4))
            return false;
        const auto r = number(words[1], 0, 255), g = number(words[2], 0, 255),
                   b = number(words[3], 0, 255);
        if (!r || !g || !b)
            return fail(file, line, QStringLiteral("rgb takes three numbers from 0 to 255"));
        palette.colours.push_back({std::uint8_t(*r), std::uint8_t(*g), std::uint8_t(*b)});
        return true;
    }
    if (verb == QLatin1String("cmyk")) {
        if (!want(5))
            return false;
        const auto c = number(words[1], 0, 100), m = number(words[2], 0, 100),
                   y = number(words[3], 0, 100), k = number(words[4], 0, 100);
        if (!c || !m || !y || !k)
            return fail(file, line, QStringLiteral("cmyk takes four percentages"));
        palette.colours.push_back(
            {inkToChannel(*c, *k), inkToChannel(*m, *k), inkToChannel(*y, *k)});
        return true;
    }
    if (verb == QLatin1String("cube")) {
        if (!want(2))
            return false;
        std::vector<std::uint8_t> levels;
        // Each value is a hexadecimal level from 00 to FF.
        for (const QString& word : words.mid(1)) {
            bool ok = false;
            const uint level = word.toUInt(&ok, 16);
            if (!ok || level > 255)
                return fail(file, line, QStringLiteral("not a hexadecimal level: ") + word);
            levels.push_back(std::uint8_t(level));
        }
        // Every combination is added, red outermost, so n levels add n³ colours. Example: "cube 00
        // 80 FF" adds 27 colours, starting 000000, 000080, 0000FF. The total limit is checked only
        // by describe.
        for (const std::uint8_t r : levels)
            for (const std::uint8_t g : levels)
                for (const std::uint8_t b : levels)
                    palette.colours.push_back({r, g, b});
        return true;
    }
    if (verb == QLatin1String("ramp")) {
        if (!want(4))
            return false;
        const auto from = hexColour(words[1]), to = hexColour(words[2]);
        // At least two steps, so steps − 1 below is never zero.
        const auto steps = number(words[3], 2, platform::kMaxPaletteColours);
        if (!from || !to || !steps)
            return fail(file, line,
                        QStringLiteral("ramp takes two colours and a count of at least 2"));
        const auto mix = [](int a, int b, double t) {
            return std::uint8_t(std::lround(a + (b - a) * t));
        };
        for (int i = 0; i < *steps; ++i) {
            // t runs from 0 to 1 inclusive, so both end colours are exact. Example: ramp 000000
            // FFFFFF 3 gives channels 0, 128 (127.5 rounded) and 255.
            const double t = double(i) / (*steps - 1);
            palette.colours.push_back({mix(from->red, to->red, t), mix(from->green, to->green, t),
                                       mix(from->blue, to->blue, t)});
        }
        return true;
    }
    return fail(file, line, QStringLiteral("unknown statement ") + verb);
}

bool describe(const QString& file, Palette& palette)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(file, 0, QStringLiteral("cannot read the description"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Counts every line, blank and comment lines too, so messages name the real line in the file;
    // the checks after the loop report the last line.
    int line = 0;
    while (!source.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(source.readLine()).trimmed();
        // A line is a comment only if its first non-blank character is #.
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (!statement(text.split(blanks), palette, file, line))
            return false;
    }
    // These checks run once the whole file is read, since colours accumulate across statements.
    if (palette.name.isEmpty())
        return fail(file, line, QStringLiteral("the palette has no name"));
    if (palette.colours.empty() ||
        palette.colours.size() > std::size_t(platform::kMaxPaletteColours))
        return fail(file, line, QStringLiteral("a palette holds 1 to 5000 colours"));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name: the first argument is the output folder, the rest are descriptions.
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        // Exit code 2 for wrong usage; every failure below exits with 1.
        std::fputs("usage: palette-gen OUTPUT-FOLDER DESCRIPTION.txt...\n", stderr);
        return 2;
    }
    QDir output(args[0]);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "palette-gen: cannot create %s\n", qPrintable(output.path()));
        return 1;
    }
    QStringList written;
    // Stops at the first failing description; palettes written before it stay, and the removal of
    // old files below is not reached.
    for (const QString& file : args.mid(1)) {
        Palette palette;
        if (!describe(file, palette)) {
            std::fprintf(stderr, "palette-gen: %s\n", qPrintable(problem));
            return 1;
        }
        // completeBaseName drops only the last suffix, so "warm.v2.txt" gives "warm.v2.upl";
        // descriptions with the same base name write the same file, the later one winning.
        const QString target =
            output.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".upl"));
        if (!platform::writeFileAtomically(target, platform::formatPalette(palette))) {
            std::fprintf(stderr, "palette-gen: cannot write %s\n", qPrintable(target));
            return 1;
        }
        const auto back = platform::readPaletteFile(target);
        // Compares only name and colours with what was parsed, so a file the reader rejects or
        // reads differently stops the build.
        if (!back || back->name != palette.name || back->colours != palette.colours) {
            std::fprintf(stderr, "palette-gen: %s does not read back: %s\n", qPrintable(target),
                         qPrintable(back ? QStringLiteral("it differs") : back.reason()));
            return 1;
        }
        // Names written in this run; every other .upl file in the folder is removed below.
        written.append(QFileInfo(target).fileName());
    }
    // Palettes whose description is gone go too: the folder holds only what the sources say.
    for (const QString& old : output.entryList({QStringLiteral("*.upl")}, QDir::Files))
        if (!written.contains(old))
            output.remove(old);
    return 0;
}
