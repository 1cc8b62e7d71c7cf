/*
 * Parses shortcut tables from text or compiled-in resources and answers lookups both ways: keys to
 * command, command to key text, and a tool tip with its keys. Entries keep their file order, and
 * every lookup scans them linearly, so the first match wins.
 */
#include "UIAccelerators.h"

#include "platform/StringTable.h"

#include <QFile>
#include <QKeySequence>

namespace ui {

UIAcceleratorTable UIAcceleratorTable::fromText(const QString& text)
{
    UIAcceleratorTable table;
    for (QString line : text.split(u'\n')) {
        // Everything from the first '#' is dropped, then the last space splits keys from command.
        // "Ctrl+M 1024" gives keys "Ctrl+M" and command 1024, while a line with no space is
        // skipped.
        line = line.section(u'#', 0, 0).trimmed();
        const qsizetype space = line.lastIndexOf(u' ');
        if (space <= 0)
            continue;
        bool ok = false;
        const int command = line.mid(space + 1).toInt(&ok);
        const QKeySequence sequence =
            QKeySequence::fromString(line.left(space).trimmed(), QKeySequence::PortableText);
        // Only a single-chord sequence with a known key is kept. A command that is not a number,
        // or a sequence such as "Ctrl+K, Ctrl+D", drops the line.
        if (!ok || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
            continue;
        // command() ignores the keypad flag, so a later entry for the same keys, even one
        // differing only by keypad, is dropped.
        if (!table.command(sequence[0]))
            table.m_entries.push_back(Entry{sequence[0], command});
    }
    return table;
}

std::optional<UIAcceleratorTable> UIAcceleratorTable::load(int number)
{
    QFile file(QStringLiteral(":/accelerators/%1.txt").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromText(QString::fromUtf8(file.readAll()));
}

std::optional<int> UIAcceleratorTable::command(QKeyCombination keys) const
{
    // The keypad flag does not change which shortcut a key is.
    const auto normalise = [](QKeyCombination combination) {
        return QKeyCombination(combination.keyboardModifiers() & ~Qt::KeypadModifier,
                               combination.key());
    };
    const auto find = [&](QKeyCombination wanted) -> std::optional<int> {
        for (const Entry& entry : m_entries) {
            if (normalise(entry.keys) == normalise(wanted))
                return entry.command;
        }
        return std::nullopt;
    };
    if (const std::optional<int> found = find(keys))
        return found;
    // Letters and named keys report the unshifted key, so their Shift is always meant; a
    // printable symbol is reported as typed, with the Shift that produced it.
    const Qt::Key key = keys.key();
    // Printable ASCII punctuation, letters and digits excluded. For example, Ctrl+Shift+'+' finds
    // nothing, then is retried as Ctrl+'+'.
    const bool symbol = key >= Qt::Key_Exclam && key <= Qt::Key_AsciiTilde &&
                        !(key >= Qt::Key_A && key <= Qt::Key_Z) &&
                        !(key >= Qt::Key_0 && key <= Qt::Key_9);
    if (symbol && (keys.keyboardModifiers() & Qt::ShiftModifier))
        return find(QKeyCombination(keys.keyboardModifiers() & ~Qt::ShiftModifier, key));
    return std::nullopt;
}

QString UIAcceleratorTable::keysFor(int command) const
{
    for (const Entry& entry : m_entries) {
        if (entry.command == command)
            return QKeySequence(entry.keys).toString(QKeySequence::PortableText);
    }
    return {};
}

QString UIAcceleratorTable::tip(const QString& text, int command) const
{
    // The string with this id takes the tip text as %1 and the key text as %2.
    constexpr int kTipWithKeysId = 6000;
    const QString keys = keysFor(command);
    if (keys.isEmpty())
        return text;
    return StringTable::instance().text(kTipWithKeysId).arg(text, keys);
}

} // namespace ui
