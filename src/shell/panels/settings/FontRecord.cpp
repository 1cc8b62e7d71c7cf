/*
 * Converts between the panel state's font record and the font window's description by copying each
 * field across unchanged. The face name is the only field that changes form, so it is the only way
 * a conversion can fail, and only in the direction into the record.
 */
#include "FontRecord.h"

namespace shell::settings {

ui::UIFontDescription fontDescription(const LogFont& font)
{
    ui::UIFontDescription description;
    description.height = font.height;
    description.width = font.width;
    description.escapement = font.escapement;
    description.orientation = font.orientation;
    description.weight = font.weight;
    description.italic = font.italic;
    description.underline = font.underline;
    description.strikeOut = font.strikeOut;
    description.charSet = font.charSet;
    description.outPrecision = font.outPrecision;
    description.clipPrecision = font.clipPrecision;
    description.quality = font.quality;
    description.pitchAndFamily = font.pitchAndFamily;
    description.faceName = font.faceName.text();
    return description;
}

std::optional<LogFont> logFont(const ui::UIFontDescription& font)
{
    LogFont record{};
    // setText can refuse the name, and the read-back comparison also rejects a name it stored in a
    // changed form, so a record comes back only when its face name reads back equal to the
    // description's.
    if (!record.faceName.setText(font.faceName) || record.faceName.text() != font.faceName)
        return std::nullopt;
    record.height = font.height;
    record.width = font.width;
    record.escapement = font.escapement;
    record.orientation = font.orientation;
    record.weight = font.weight;
    record.italic = font.italic;
    record.underline = font.underline;
    record.strikeOut = font.strikeOut;
    record.charSet = font.charSet;
    record.outPrecision = font.outPrecision;
    record.clipPrecision = font.clipPrecision;
    record.quality = font.quality;
    record.pitchAndFamily = font.pitchAndFamily;
    return record;
}

} // namespace shell::settings
