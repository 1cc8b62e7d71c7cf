/*
 * Reads and writes single settings through IniFile, loading the settings file anew on each call; a
 * write loads the whole file, changes one line and saves it back.
 */
#include "Settings.h"

#include "Folders.h"
#include "IniFile.h"

namespace platform {

bool readSettingInt(const QString& section, const QString& key, int& value)
{
    QString text;
    if (!readSettingString(section, key, text))
        return false;
    // Any stored text counts as present: "12px" reads as 12 and "abc" as 0, and both return true.
    value = parseDecimal(text);
    return true;
}

bool readSettingString(const QString& section, const QString& key, QString& value, int maxChars)
{
    const auto stored = IniFile::load(settingsFilePath()).value(section, key);
    if (!stored || stored->isEmpty())
        return false;
    // With the default 260, at most 259 characters come back.
    value = stored->left(std::max(0, maxChars - 1));
    return true;
}

bool writeSettingInt(const QString& section, const QString& key, int value)
{
    return writeSettingString(section, key, QString::asprintf("%d", value));
}

bool writeSettingString(const QString& section, const QString& key, const QString& value)
{
    const QString path = settingsFilePath();
    IniFile file = IniFile::load(path);
    file.setValue(section, key, value);
    return file.save(path);
}

} // namespace platform
