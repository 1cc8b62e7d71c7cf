#include "UIAccelerators.h"

#include <QFile>
#include <QKeySequence>

namespace ui {

UIAcceleratorTable UIAcceleratorTable::fromText(const QString& text)
{
    UIAcceleratorTable table;
    for (QString line : text.split(u'\n')) {
        line = line.section(u'#', 0, 0).trimmed();
        const qsizetype space = line.lastIndexOf(u' ');
        if (space <= 0)
            continue;
        bool ok = false;
        const int command = line.mid(space + 1).toInt(&ok);
        const QKeySequence sequence =
            QKeySequence::fromString(line.left(space).trimmed(), QKeySequence::PortableText);
        if (!ok || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
            continue;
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
    for (const Entry& entry : m_entries) {
        if (normalise(entry.keys) == normalise(keys))
            return entry.command;
    }
    return std::nullopt;
}

} // namespace ui
