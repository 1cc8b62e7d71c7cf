#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// An initialization file with the semantics the settings, theme and palette files were written
// for: [sections] and key=value lines, section and key names compared without regard to case,
// values trimmed of surrounding blanks and of one pair of enclosing quotes, the first match
// wins, and unknown lines kept as they are when the file is written back.
class IniFile {
public:
    // Reads the file if it exists; a missing or unreadable file is an empty one.
    static IniFile load(const QString& path);
    static IniFile fromText(const QString& text);

    [[nodiscard]] std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the first matching key, or adds it at the end of its section (adding the section
    // at the end of the file when it is missing).
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(const QString& section, const QString& key);

    [[nodiscard]] QString toText() const;
    // Atomic: a failed write leaves the previous file as it was.
    [[nodiscard]] bool save(const QString& path) const;

private:
    struct KeyLine {
        qsizetype line = -1;
        qsizetype sectionEnd = -1; // index after the last non-blank line of the section
    };
    KeyLine find(const QString& section, const QString& key) const;

    QStringList m_lines;
};

// The decimal conversion the integer reads use: optional blanks, an optional sign, then digits;
// anything after the digits is ignored and no digits at all read as 0.
int parseDecimal(const QString& text);

} // namespace platform
