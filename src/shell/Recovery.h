#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The logos the autosave kept for runs that did not end cleanly. Each run's recovery file is
// `<session>.qzl` in the recovery folder, with `<session>.info` naming the user's file and the
// time, and `<session>.lock` held for as long as the run lives: an entry whose lock nobody holds
// was left by a run that crashed or was killed.
namespace shell {

struct RecoveryEntry {
    QString file;         // the recovery project
    QString originalPath; // the logo's own file; empty for an untitled logo
    QDateTime saved;
};

// The entries no running designer owns, newest first. Files set aside after a failed recovery
// are not among them.
[[nodiscard]] std::vector<RecoveryEntry> orphanedRecoveries();

// The info file written beside a recovery file, and its reading.
[[nodiscard]] QByteArray recoveryInfo(const QString& originalPath, const QDateTime& saved);
[[nodiscard]] RecoveryEntry readRecoveryEntry(const QString& file);

// Removes an entry's files.
void discardRecovery(const RecoveryEntry& entry);
// Renames an entry whose file cannot be loaded to `<session>.failed-<n>.qzl` (and its info
// likewise), where no offer finds it again; the new path, or empty when even that failed.
[[nodiscard]] QString setRecoveryAside(const RecoveryEntry& entry);

enum class RecoveryChoice { Recover, Discard, Later };
// Asks the user about one entry: a box with "Recover", "Discard" and "Later", naming the file
// and the time. Tests answer through a ScopedRecoveryChoices.
[[nodiscard]] RecoveryChoice askAboutRecovery(QWidget* owner, const RecoveryEntry& entry);
[[nodiscard]] QString recoveryQuestion(const RecoveryEntry& entry);

// Offers each orphaned entry in turn until one is chosen for recovery: Discard removes an
// entry, Later keeps it for the next start, and an entry chosen that does not load is set aside
// and reported, never deleted. The entry to recover, once its file has loaded.
[[nodiscard]] std::optional<RecoveryEntry> chooseRecovery(QWidget* owner);

using RecoveryChooser = std::function<RecoveryChoice(const RecoveryEntry&)>;
class ScopedRecoveryChoices {
public:
    explicit ScopedRecoveryChoices(RecoveryChooser chooser);
    ~ScopedRecoveryChoices();
    ScopedRecoveryChoices(const ScopedRecoveryChoices&) = delete;
    ScopedRecoveryChoices& operator=(const ScopedRecoveryChoices&) = delete;

private:
    RecoveryChooser m_previous;
};

} // namespace shell
