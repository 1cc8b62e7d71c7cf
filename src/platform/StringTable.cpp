/*
 * Holds the program's texts by number, read once from the built-in resource strings.txt, where
 * each line holds a number, a tab and the text. instance builds the shared table on first use.
 * load, StringBuffer and loadString cut a text to a buffer size the way a fixed character buffer
 * would.
 */
#include "StringTable.h"

#include <QFile>

namespace {

QString unescape(QStringView raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A doubled backslash yields one, any other escaped character stands for itself, and a
        // backslash that ends the text is kept.
        if (raw[i] != u'\\' || i + 1 == raw.size()) {
            text.append(raw[i]);
            continue;
        }
        const QChar next = raw[++i];
        if (next == u'r')
            text.append(u'\r');
        else if (next == u'n')
            text.append(u'\n');
        else if (next == u't')
            text.append(u'\t');
        else
            text.append(next);
    }
    return text;
}

} // namespace

StringTable StringTable::fromText(const QString& text)
{
    StringTable table;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // A line with no tab, with the tab first, or with a non-numeric number is skipped; a
        // repeated number keeps the later text.
        const int id = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        if (ok)
            table.m_texts[id] = unescape(line.mid(tab + 1));
    }
    return table;
}

const StringTable& StringTable::instance()
{
    static const StringTable table = [] {
        QFile file(QStringLiteral(":/strings/strings.txt"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The string table resource is missing from this build");
        return fromText(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

QString StringTable::text(int id) const
{
    const auto found = m_texts.find(id);
    return found == m_texts.end() ? QString() : found->second;
}

int StringTable::load(int id, QString& buffer, int bufferSize) const
{
    // A bufferSize of 1 or less yields an empty text and 0.
    buffer = text(id).left(std::max(0, bufferSize - 1));
    return static_cast<int>(buffer.size());
}

const QString& StringBuffer::load(int id)
{
    StringTable::instance().load(id, m_text, kSize);
    return m_text;
}

int loadString(int id, QString& buffer, int bufferSize)
{
    return StringTable::instance().load(id, buffer, bufferSize);
}
