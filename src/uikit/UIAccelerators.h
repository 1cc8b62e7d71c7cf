#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>
#include <vector>

namespace ui {

// A table of keyboard shortcuts, each giving a command number. Tables are data: one text file
// per table number in the compiled-in resources (":/accelerators/<number>.txt"), one entry a
// line, "<key sequence> <command>", e.g. "Ctrl+M 1024"; '#' starts a comment.
class UIAcceleratorTable {
public:
    struct Entry {
        QKeyCombination keys;
        int command = 0;
    };

    // Lines that do not parse are skipped; the first entry of a key combination wins.
    static UIAcceleratorTable fromText(const QString& text);
    // Empty when the table number has no resource.
    static std::optional<UIAcceleratorTable> load(int number);

    // A symbol that needs Shift on the user's keyboard (Ctrl++ is Ctrl+Shift+= on many) also
    // matches the entry written without Shift.
    [[nodiscard]] std::optional<int> command(QKeyCombination keys) const;
    // The first keys that give the command, as a menu shows them ("Ctrl+Z"); empty for none.
    [[nodiscard]] QString keysFor(int command) const;
    // A tool tip that names the keys of its command, "Undo (Ctrl+Z)"; the text alone when no
    // key gives the command.
    [[nodiscard]] QString tip(const QString& text, int command) const;
    [[nodiscard]] const std::vector<Entry>& entries() const { return m_entries; }
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace ui
