/*
 * Works out the program's install folder and the user's folders for documents, pictures, settings,
 * cache, state and data, each as an absolute path ending in a slash. The EMBLEMIST_HOME and
 * EMBLEMIST_PROGRAM_FOLDER variables take precedence over the system locations. User folders sit
 * under an "Emblemist/" level of their root and are created when asked for, while install paths
 * are only composed from programFolder. A per-run temporary folder, set through setRunTempFolder
 * and shared between threads under a mutex, takes precedence over the shared one in the cache.
 */
#include "Folders.h"

#include "PathUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <utility>

namespace platform {

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString environmentFolder(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // A relative value is resolved against the current folder, so EMBLEMIST_HOME=run gives
    // "<cwd>/run/". An unset or empty variable gives an empty string, which callers read as no
    // override.
    return value.isEmpty() ? QString() : withSlash(QDir::cleanPath(QDir(value).absolutePath()));
}

enum class UserRoot { Documents, Pictures, Config, Cache, State, Data };

QString userRoot(UserRoot root)
{
    // The variable is read on every call, so a change to it applies to every folder asked for
    // afterwards.
    const QString home = environmentFolder("EMBLEMIST_HOME");
    if (!home.isEmpty()) {
        switch (root) {
        case UserRoot::Documents:
            return home + QStringLiteral("Documents/");
        case UserRoot::Pictures:
            return home + QStringLiteral("Pictures/");
        case UserRoot::Config:
            return home + QStringLiteral("config/");
        case UserRoot::Cache:
            return home + QStringLiteral("cache/");
        case UserRoot::State:
            return home + QStringLiteral("state/");
        case UserRoot::Data:
            return home + QStringLiteral("data/");
        }
    }
    if (root == UserRoot::State) {
        // Qt 6.4 has no state location; XDG's default for it.
        const QString state = environmentFolder("XDG_STATE_HOME");
        // Without XDG_STATE_HOME, a home of /home/u gives "/home/u/.local/state/".
        return state.isEmpty() ? withSlash(QDir::homePath()) + QStringLiteral(".local/state/")
                               : state;
    }
    QStandardPaths::StandardLocation location = QStandardPaths::DocumentsLocation;
    switch (root) {
    case UserRoot::Documents:
        location = QStandardPaths::DocumentsLocation;
        break;
    case UserRoot::Pictures:
        location = QStandardPaths::PicturesLocation;
        break;
    case UserRoot::Config:
        location = QStandardPaths::GenericConfigLocation;
        break;
    case UserRoot::Cache:
        location = QStandardPaths::GenericCacheLocation;
        break;
    case UserRoot::Data:
        location = QStandardPaths::GenericDataLocation;
        break;
    case UserRoot::State:
        break;
    }
    QString path = QStandardPaths::writableLocation(location);
    // Qt answers an empty string when it cannot find the location, and the home folder is used in
    // its place.
    if (path.isEmpty())
        path = QDir::homePath();
    return withSlash(path);
}

// root + "Emblemist/" + sub; true when every level exists afterwards.
bool makeUserFolder(UserRoot root, const QString& sub, QString& path)
{
    path = userRoot(root) + QStringLiteral("Emblemist/");
    if (!sub.isEmpty())
        path += withSlash(sub);
    // mkpath creates every missing level and also succeeds when all of them already exist.
    return QDir().mkpath(path);
}

QString userFolder(UserRoot root, const QString& sub)
{
    // A folder that could not be made is still returned, so a caller that needs it to exist must
    // check for itself.
    QString path;
    (void)makeUserFolder(root, sub, path);
    return path;
}

} // namespace

QString programFolder()
{
    // The override is read on each call and wins even after the executable's folder has been
    // cached.
    const QString overridden = environmentFolder("EMBLEMIST_PROGRAM_FOLDER");
    if (!overridden.isEmpty())
        return overridden;
    // /proc/self/exe links to the running executable, and dropping its last part leaves its
    // folder, so "/opt/e/bin/emblemist" gives "/opt/e/bin/". This is worked out once, on the first
    // call made without the override.
    static const QString folder = withSlash(
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2));
    return folder;
}

std::optional<QString> dataFolder(int kind)
{
    const char* relative = nullptr;
    // An int that matches none of the cases leaves relative null and gives nullopt.
    switch (static_cast<DataKind>(kind)) {
    case DataKind::Templates:
        relative = "Data/Graphics/Templates/";
        break;
    case DataKind::LocalHtml:
        relative = "Data/HTML/English/";
        break;
    case DataKind::Objects:
        relative = "Data/Graphics/Objects/";
        break;
    case DataKind::Text:
        relative = "Data/Graphics/Text/";
        break;
    case DataKind::Shapes:
        relative = "Data/Graphics/Shapes/";
        break;
    case DataKind::Fonts:
        relative = "Data/Graphics/Fonts/";
        break;
    case DataKind::Language:
        relative = "UI/Language/";
        break;
    case DataKind::Plugins:
        relative = "UI/Plugins/";
        break;
    }
    if (!relative)
        return std::nullopt;
    return programFolder() + QLatin1String(relative);
}

QString dataFile(int kind, const QString& subFolder, const QString& file)
{
    const auto folder = dataFolder(kind);
    if (!folder)
        return {};
    const QString name = toNativeSeparators(file);
    // dataFile(Fonts, "Serif", "a.ttf") gives "<program>Data/Graphics/Fonts/Serif/a.ttf", while
    // for Shapes the sub-folder is ignored and the file sits directly in "Data/Graphics/Shapes/".
    if (static_cast<DataKind>(kind) == DataKind::Shapes || subFolder.isEmpty())
        return *folder + name;
    return *folder + withSlash(toNativeSeparators(subFolder)) + name;
}

QString themeFolder(int theme)
{
    return programFolder() + QStringLiteral("UI/Theme/T%1/").arg(theme);
}

QString themeFile(const QString& name)
{
    // themeFolder is called without an argument, so the theme number comes from its declared
    // default.
    return themeFolder() + name;
}

QString helpFile(const QString& name)
{
    return programFolder() + QStringLiteral("UI/Help/English/") + name;
}

QString paletteFolder()
{
    return programFolder() + QStringLiteral("UI/Palette/");
}

QString pluginFolder()
{
    return programFolder() + QStringLiteral("UI/Plugins/");
}

QString logosFolder()
{
    return userFolder(UserRoot::Documents, QStringLiteral("Logos"));
}

QString exportsFolder()
{
    return userFolder(UserRoot::Documents, QStringLiteral("Exports"));
}

QString myShapesFolder()
{
    return userFolder(UserRoot::Documents, QStringLiteral("MyShapes"));
}

QString picturesFolder()
{
    QString path;
    // Prefers "Emblemist/" in the system's pictures folder. When that cannot be made, it falls
    // back to a "Pictures" folder beside the other documents.
    if (makeUserFolder(UserRoot::Pictures, {}, path))
        return path;
    return userFolder(UserRoot::Documents, QStringLiteral("Pictures"));
}

QString userTemplatesFolder()
{
    return userFolder(UserRoot::Data, QStringLiteral("Templates"));
}

QString settingsFolder()
{
    return userFolder(UserRoot::Config, QStringLiteral("Settings"));
}

namespace {

QMutex g_runTempMutex;
QString g_runTempFolder; // guarded by g_runTempMutex: worker threads make temporary files too

} // namespace

QString setRunTempFolder(const QString& folder)
{
    const QMutexLocker lock(&g_runTempMutex);
    // Returns the previous folder so that a caller can restore it. An empty folder clears the
    // setting, and tempFolder then uses the shared one.
    return std::exchange(g_runTempFolder, folder.isEmpty() ? QString() : withSlash(folder));
}

QString tempFolder(bool* exists)
{
    {
        const QMutexLocker lock(&g_runTempMutex);
        if (!g_runTempFolder.isEmpty()) {
            // The run folder is checked here but never created, unlike the shared one.
            if (exists)
                *exists = QFileInfo(g_runTempFolder).isDir();
            return g_runTempFolder;
        }
    }
    // This is called after the lock is released, so creating the shared folder keeps no other
    // thread waiting.
    return sharedTempFolder(exists);
}

QString sharedTempFolder(bool* exists)
{
    QString path;
    // exists reports whether the folder is there afterwards, created by this call if need be.
    const bool made = makeUserFolder(UserRoot::Cache, QStringLiteral("Temp"), path);
    if (exists)
        *exists = made;
    return path;
}

QString patchetFolder()
{
    return userFolder(UserRoot::Config, QStringLiteral("Patchet"));
}

QString recoveryFolder()
{
    return userFolder(UserRoot::State, QStringLiteral("Recovery"));
}

QString settingsFilePath()
{
    return settingsFolder() + QStringLiteral("Emblemist.ini");
}

} // namespace platform
