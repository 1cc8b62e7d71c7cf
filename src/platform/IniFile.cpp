/*
 * Keeps an initialization file as its list of lines and edits that list in place, so lines it does
 * not understand survive a load, change and save. fromText or load builds the list. find locates
 * both a section's key line and the point where a new key belongs, and value, setValue and
 * removeKey all go through it. toText and save write every line back with CRLF ends, and
 * parseDecimal is the integer conversion used for values read from such files.
 */
#include "IniFile.h"

#include "FileIo.h"

#include <QFile>

#include <limits>

namespace platform {

namespace {

// A section header "[name]"; returns the trimmed name or nothing.
std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    // Text after ']' is ignored, so "[ Fonts ] x" names "Fonts"; a '[' with no ']' is not a header
    // and is read as an ordinary line.
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString& trimmed)
{
    // Only whole lines are comments; a ';' after a value stays part of the value.
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Splits "key = value" into its trimmed key and raw value; false for lines without '='.
bool splitKeyValue(const QString& line, QString& key, QString& value)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    key = line.left(equals).trimmed();
    // The split is at the first '=', so a value may itself contain '='.
    value = line.mid(equals + 1);
    return true;
}

QString cleanValue(const QString& raw)
{
    QString value = raw.trimmed();
    // Only a matching pair is removed: a value such as "a' keeps both marks, and a lone quote
    // character is kept.
    if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                              (value.startsWith(u'\'') && value.endsWith(u'\''))))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile IniFile::fromText(const QString& text)
{
    IniFile file;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    file.m_lines = normalized.split(u'\n');
    // Dropping the empty piece after a final line feed stops each load and save from adding one
    // more blank line.
    if (!file.m_lines.isEmpty() && file.m_lines.last().isEmpty())
        file.m_lines.removeLast();
    return file;
}

IniFile IniFile::load(const QString& path)
{
    QByteArray bytes;
    // Settings files are tiny; a huge one is not ours and reads as empty.
    if (!readWholeFile(path, bytes, 16 * 1024 * 1024))
        return {};
    return fromText(QString::fromUtf8(bytes));
}

IniFile::KeyLine IniFile::find(const QString& section, const QString& key) const
{
    KeyLine result;
    bool inSection = false;
    // Lines before the first header belong to no section and are never matched.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i];
        if (const auto name = sectionName(line)) {
            if (inSection)
                return result; // the first matching section ends here
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                result.sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || isComment(trimmed))
            continue;
        // sectionEnd follows the last non-blank, non-comment line, so a new key goes before the
        // blank lines that separate sections: with "[A]", "x=1", "", "[B]", a new key for A is
        // inserted at index 2.
        result.sectionEnd = i + 1;
        QString lineKey, lineValue;
        if (result.line < 0 && splitKeyValue(line, lineKey, lineValue) &&
            lineKey.compare(key, Qt::CaseInsensitive) == 0)
            result.line = i;
    }
    return result;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const KeyLine found = find(section, key);
    if (found.line < 0)
        return std::nullopt;
    QString lineKey, raw;
    splitKeyValue(m_lines[found.line], lineKey, raw);
    return cleanValue(raw);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const KeyLine found = find(section, key);
    if (found.line >= 0) {
        // The key keeps the spelling the file already had.
        QString storedKey, oldValue;
        splitKeyValue(m_lines[found.line], storedKey, oldValue);
        // The key's trimmed spelling is kept, but the blanks around '=' and any quotes around the
        // old value are not: "Key = 'x'" becomes "Key=new".
        m_lines[found.line] = storedKey + u'=' + value;
        return;
    }
    const QString line = key + u'=' + value;
    if (found.sectionEnd >= 0) {
        m_lines.insert(found.sectionEnd, line);
    } else {
        m_lines.append(u'[' + section + u']');
        m_lines.append(line);
    }
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    const KeyLine found = find(section, key);
    // Only the first matching line goes; a duplicate key further down then becomes the one value
    // returns.
    if (found.line >= 0)
        m_lines.removeAt(found.line);
}

QString IniFile::toText() const
{
    QString text;
    for (const QString& line : m_lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool IniFile::save(const QString& path) const
{
    return writeFileAtomically(path, toText().toUtf8()).ok();
}

int parseDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    // A blank between the sign and the digits ends the number, so "- 5" reads as 0.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Capping at INT_MAX + 1 keeps long digit runs from overflowing the long long and lets the
        // sign decide: "-2147483648" gives INT_MIN, while "99999999999" is clamped to INT_MAX
        // below.
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max() + 1LL; // saturate; keeps -2147483648 exact
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace platform
