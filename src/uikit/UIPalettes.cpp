/*
 * Keeps one process-wide palette list and a current palette number, loads the list from a folder
 * on demand, and answers lookups by palette number and colour index. The current number is never
 * checked against the list; only readPaletteSetting and writePaletteSetting move it to or from the
 * settings. Colours are shown as RGB numbers, or as CMYK percentages derived from RGB for a CMYK
 * palette.
 */
#include "UIPalettes.h"

#include <platform/Folders.h>
#include <platform/Settings.h>

#include <algorithm>

namespace ui {

namespace {

struct PaletteStore {
    std::vector<Palette> palettes;
    int current = 0;
};

// Created on first use, so every caller finds the store ready whatever the order of static
// initialisation.
PaletteStore& store()
{
    static PaletteStore instance;
    return instance;
}

const QString kPaletteKey = QStringLiteral("PaletteID");

} // namespace

void loadPalettes(bool reload, const QString& folder)
{
    PaletteStore& s = store();
    // An empty list counts as not loaded, so a folder that yielded nothing is read again on the
    // next call.
    if (!reload && !s.palettes.empty())
        return;
    // The reader opens each file read-only: the installed program folder is not writable.
    s.palettes = platform::loadPaletteFolder(folder.isEmpty() ? platform::paletteFolder() : folder);
}

int paletteCount()
{
    return int(store().palettes.size());
}

const Palette* palette(int number)
{
    const auto& list = store().palettes;
    // The returned pointer points into the vector and becomes invalid when a later load replaces
    // the list.
    return number >= 0 && number < int(list.size()) ? &list[size_t(number)] : nullptr;
}

ColourRef paletteColour(const Palette* palette, int index)
{
    if (!palette || index < 0 || index >= int(palette->colours.size()))
        return 0;
    return palette->colours[size_t(index)].colourRef();
}

int paletteIndexOf(const Palette* palette, ColourRef colour)
{
    if (!palette)
        return -1;
    const auto& colours = palette->colours;
    // Linear search; when a colour appears twice, the lower index is returned.
    const auto found = std::find_if(colours.begin(), colours.end(), [colour](const auto& entry) {
        return entry.colourRef() == colour;
    });
    return found == colours.end() ? -1 : int(found - colours.begin());
}

PaletteModel paletteModel(const Palette* palette)
{
    return palette ? palette->model : PaletteModel::Rgb;
}

int currentPaletteNumber()
{
    return store().current;
}

void setCurrentPaletteNumber(int number)
{
    store().current = number;
}

void readPaletteSetting()
{
    int number = 0;
    if (!platform::readSettingInt(platform::kSettingsSection, kPaletteKey, number))
        number = 0;
    store().current = number;
}

void writePaletteSetting()
{
    platform::writeSettingInt(platform::kSettingsSection, kPaletteKey, store().current);
}

Cmyk rgbToCmyk(int red, int green, int blue)
{
    const double c = 1.0 - red / 255.0;
    const double m = 1.0 - green / 255.0;
    const double y = 1.0 - blue / 255.0;
    const double k = std::min({c, m, y});
    // Only (0,0,0) reaches k = 1, where dividing by 1 - k would divide by zero.
    if (k >= 1.0)
        return {0, 0, 0, 100};
    // The black part is taken out of each ink, e.g. (255,128,0): c 0, m 0.498, y 1, k 0, giving 0,
    // 50, 100, 0.
    const auto percent = [k](double part) { return int((part - k) / (1.0 - k) * 100.0 + 0.5); };
    return {percent(c), percent(m), percent(y), int(k * 100.0 + 0.5)};
}

QString colourNumbersText(ColourRef colour, const Palette* palette)
{
    const int r = redOf(colour), g = greenOf(colour), b = blueOf(colour);
    if (paletteModel(palette) == PaletteModel::Cmyk) {
        const Cmyk cmyk = rgbToCmyk(r, g, b);
        return QStringLiteral("CMYK:%1,%2,%3,%4")
            .arg(cmyk.cyan)
            .arg(cmyk.magenta)
            .arg(cmyk.yellow)
            .arg(cmyk.black);
    }
    return QStringLiteral("RGB:%1,%2,%3").arg(r).arg(g).arg(b);
}

} // namespace ui
