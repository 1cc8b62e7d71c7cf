#pragma once

#include <QString>

#include <map>

// The program's numbered texts (resources/strings.txt, compiled in). Placeholders are C format
// sequences ("%s", "%d"); "\r\n" in the file is a line break.
class StringTable {
public:
    static const StringTable& instance();

    // Parses the resource text; entries that do not parse are skipped.
    static StringTable fromText(const QString& text);

    // Copies the text into a caller buffer of bufferSize characters (cut to bufferSize - 1)
    // and returns its length; 0 and an empty buffer when the number is missing.
    int load(int id, QString& buffer, int bufferSize = 1024) const;
    // The text, or an empty string when the number is missing.
    [[nodiscard]] QString text(int id) const;
    [[nodiscard]] bool contains(int id) const { return m_texts.count(id) != 0; }

private:
    std::map<int, QString> m_texts;
};

// The shared 2000-character buffer: each load overwrites what the previous one left, so a
// caller copies the text it keeps. The composition root owns the one buffer of a program.
class StringBuffer {
public:
    static constexpr int kSize = 2000;
    const QString& load(int id);

private:
    QString m_text;
};
// Loads into a caller buffer; returns the length, 0 when missing.
int loadString(int id, QString& buffer, int bufferSize = 1024);
