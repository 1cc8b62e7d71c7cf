#pragma once

#include <QString>

// The per-user settings file Emblemist.ini. Every call reads or writes the file itself: nothing
// is cached, so a value one component writes is what the next reader sees.
namespace platform {

inline const QString kSettingsSection = QStringLiteral("Settings");
inline const QString kFontPopupSection = QStringLiteral("FontPopup");

// True when the key is present (its text is not empty); value gets its decimal conversion.
[[nodiscard]] bool readSettingInt(const QString& section, const QString& key, int& value);
// True when present; the text is cut to maxChars - 1 characters like a fixed buffer.
[[nodiscard]] bool readSettingString(const QString& section, const QString& key, QString& value,
                                     int maxChars = 260);
bool writeSettingInt(const QString& section, const QString& key, int value);
bool writeSettingString(const QString& section, const QString& key, const QString& value);

} // namespace platform
