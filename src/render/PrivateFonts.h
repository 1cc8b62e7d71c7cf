#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Fonts made available to this process only, as the program's Data/Graphics/Fonts/ folder
// provides them at start-up; they are removed again when the owner goes. Needs a
// QGuiApplication for the whole of its life.
class PrivateFonts {
public:
    PrivateFonts() = default;
    ~PrivateFonts();
    PrivateFonts(const PrivateFonts&) = delete;
    PrivateFonts& operator=(const PrivateFonts&) = delete;

    // Registers every .ttf and .otf file directly in the folder; a file that cannot be
    // registered is skipped. Returns how many were registered.
    int addFolder(const QString& folder);
    // Registers the fonts of the program folder's font folder.
    int addProgramFonts();
    // Removes every font this object registered.
    void clear();

    int count() const { return int(m_ids.size()); }
    // The family of each registered file, sorted, each once. Some files also answer to a
    // name with their style in it ("Bebas Neue Bold"); only the first, shared name counts.
    QStringList families() const;

private:
    std::vector<int> m_ids;
};
