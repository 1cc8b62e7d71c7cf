#pragma once

#include "PluginFilterRunner.h"

#include "platform/SharedLibrary.h"

#include <emblemist/plugin.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The process-wide table of plug-ins: the libraries of the plug-in folder that export both
// entries of <emblemist/plugin.h>, loaded for the whole run. It runs the plug-in records of
// the filter stage; the designer also runs the dialogs through the entries it hands out.
//
// Nothing here loads a path from a document: a record only names a plug-in, which is looked
// up in the table by name.
class PluginHost final : public PluginFilterRunner {
public:
    struct Entry {
        QString path; // full path of the library; empty for an entry added in code
        QString name; // file name with extension, as found in the folder
        QZ_DialogFunction dialog = nullptr;
        QZ_RenderFunction render = nullptr;
    };

    PluginHost();
    ~PluginHost() override;
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Unloads the table, then loads every *.so file of the folder in the order of the sorted
    // names. A library that cannot be loaded, lacks an entry or has a name a record cannot hold
    // is left out; skipped() tells why.
    void load(const QString& folder);
    // load() of that folder when a record first needs the table, for a program that may well
    // draw nothing with plug-ins.
    void loadWhenNeeded(const QString& folder) { m_pendingFolder = folder; }
    // Forgets the entries, then frees the libraries.
    void unload();
    // An entry whose functions are not in a library of the folder (tests, embedders).
    void add(Entry entry);

    [[nodiscard]] int count() const { return int(m_entries.size()); }
    [[nodiscard]] const Entry& at(int index) const { return m_entries.at(std::size_t(index)); }
    // The file name without its extension, as the plug-ins page lists it.
    [[nodiscard]] QString displayName(int index) const;
    // The entry of that file name, compared without regard to case; null when there is none.
    [[nodiscard]] const Entry* find(const QString& name) const;
    // The libraries load() left out, each as "name: reason".
    [[nodiscard]] const QStringList& skipped() const { return m_skipped; }

    // The window QZ_Render is handed; 0 (the default) where there is none.
    void setOwner(QZ_Window owner) { m_owner = owner; }

    // Runs the record's plug-in on the bitmap. A plug-in that is not in the table, or that
    // reports a failure, leaves the bitmap as it was and the reason among the problems.
    void run(QImage& bitmap, const FilterItem& record) override;

    // How often the plug-in of that name reported a failure in this run.
    [[nodiscard]] int failures(const QString& name) const
    {
        return m_failures.value(name.toLower());
    }

    // What went wrong in the plug-in records run since the last call, one line per plug-in
    // and reason, each naming the plug-in.
    [[nodiscard]] QStringList takeProblems();

private:
    [[nodiscard]] QString missingProblem(const QString& name) const;
    void note(const QString& problem);

    std::vector<Entry> m_entries;
    std::vector<SharedLibrary> m_libraries;
    QStringList m_skipped;
    QStringList m_problems;
    QHash<QString, int> m_failures;
    QZ_Window m_owner = 0;
    QString m_pendingFolder;
};
