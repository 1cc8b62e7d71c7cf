#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Fonts made available to this process only, as the program's Data/Graphics/Fonts/ folder
// provides them at start-up; they are removed again when the owner goes. Needs a
// QGuiApplication for the whole of its life.
//
// Parsing every file costs a start-up far more than the rest of a small render, so the build
// writes an index of the folder (each file's size and the families it answers to). With it, a
// start registers nothing: the families are known from the index, and the files of a family
// are registered when text first asks for it (requirePrivateFamily), or all at once when a
// program has time to spare (registerAll).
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

    // Takes the folder's fonts from its index and registers none yet; files the index does not
    // describe as they are (added or changed since it was written) are registered at once, so
    // the family list stays exact. Without a readable index, the same as addFolder. This
    // object then answers requirePrivateFamily until it is cleared or destroyed.
    void addFolderOnDemand(const QString& folder);
    void addProgramFontsOnDemand();
    // Registers the files still waiting; true when there were any.
    bool registerAll();
    // Registers the waiting files that answer to the family (compared without case); true
    // when there were any.
    bool registerFamily(const QString& family);

    // Removes every font this object registered and forgets the waiting ones.
    void clear();

    // How many files are registered.
    int count() const { return int(m_ids.size()); }
    // The family of each file, registered or waiting, sorted, each once. Some files also
    // answer to a name with their style in it ("Bebas Neue Bold"); only the first, shared name
    // counts.
    QStringList families() const;

    // The index of a folder's font files, as the build writes it beside them; false when it
    // cannot be written.
    [[nodiscard]] static bool writeIndex(const QString& folder);
    static QString indexFileName();

private:
    struct Pending {
        QString path;
        QStringList families; // the first is the shared name
    };
    bool registerFile(const QString& path);

    std::vector<int> m_ids;
    std::vector<Pending> m_pending;
};

// Registers the private fonts of `family` that the program's on-demand fonts still hold back,
// before text is laid out in it. Does nothing when no fonts are on demand.
void requirePrivateFamily(const QString& family);
// Registers every font still held back; true when there were any. Text whose glyphs came from
// another face than the one it asked for calls this and lays itself out again, so that the
// fallback is chosen among all the fonts, as with everything registered at start.
bool requireAllPrivateFonts();
