#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace ui {

// A font as the program's callers describe one: the 60-byte record of the text objects in
// memory. The face name holds at most 31 characters, as the record does.
struct UIFontDescription {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    QString faceName;

    friend bool operator==(const UIFontDescription&, const UIFontDescription&) = default;
};
inline constexpr int kFaceNameChars = 32;

// The process-wide list of the installed scalable faces and the program's private ones, one
// description per face, sorted by name without regard to case. Built on first use.
[[nodiscard]] const std::vector<UIFontDescription>& fontList();
// The faces the font database offers now, sorted.
[[nodiscard]] std::vector<UIFontDescription> enumerateFonts();
// The first font whose name is not less than the given one (case-insensitive, first 32
// characters); -1 when every name is less.
[[nodiscard]] int findFont(const std::vector<UIFontDescription>& fonts, const QString& name);
[[nodiscard]] int findFont(const QString& name);
// When the list has been built: tells the hook (the font window ends itself: its rows stand for
// entries of the old list) and enumerates again. Runs whenever the application's fonts change.
void refreshFontList();
void setFontListRefreshHook(std::function<void()> beforeRebuild);

} // namespace ui
