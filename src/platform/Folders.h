#pragma once

#include <QString>

#include <optional>

// The program folder (beside the executable: UI/ and Data/) and the user folders. Every folder
// path ends with '/'. EMBLEMIST_PROGRAM_FOLDER stands for the program folder and EMBLEMIST_HOME
// holds every user folder when set, so tests and scripts never touch a real installation or home.
namespace platform {

QString programFolder();

// Data folders addressed by their kind number; any other number has no folder.
enum class DataKind {
    Templates = 1,
    LocalHtml = 3,
    Objects = 5,
    Text = 6,
    Shapes = 7,
    Fonts = 9,
    Language = 10,
    Plugins = 11,
};
std::optional<QString> dataFolder(int kind);
// Folder + sub-folder + file; for the shape library the sub-folder is skipped. Empty for an
// unknown kind.
QString dataFile(int kind, const QString& subFolder, const QString& file);

QString themeFolder(int theme = 1);
QString themeFile(const QString& name);
QString helpFile(const QString& name);
QString paletteFolder();
QString pluginFolder();

// User folders, created level by level on first use. A folder that cannot be created is still
// returned; the caller's file operation then fails in its own way.
QString logosFolder();
QString exportsFolder();
QString myShapesFolder();
QString picturesFolder(); // falls back to Documents Emblemist/Pictures/
// The templates the user saved, with their previews: $XDG_DATA_HOME/Emblemist/Templates/.
QString userTemplatesFolder();
QString settingsFolder();
// The running program's own Temp folder while a TempSession lives, else the shared one.
QString tempFolder(bool* exists = nullptr);
// The Temp folder every run shares; the runs' own folders are inside it.
QString sharedTempFolder(bool* exists = nullptr);
// Names the run's own folder (empty: none) and hands back the one named before; TempSession's
// business only.
QString setRunTempFolder(const QString& folder);
QString patchetFolder();
// The designer's autosaved logos: $XDG_STATE_HOME/Emblemist/Recovery/ (state, not settings: it
// belongs to one machine and is worth keeping across reboots, unlike the cache).
QString recoveryFolder();
QString settingsFilePath();

} // namespace platform
