#include "GlLibrary.h"

#include <QLibrary>
#include <QStringList>

namespace threed {

namespace {

// Opens `fileName` and fills `table` through `resolveAll`, which resolves each entry point with
// the function it is given and lists the ones that are missing.
template <typename Table, typename ResolveAll>
std::optional<Table> open(const QString& fileName, QString* error, ResolveAll resolveAll)
{
    QLibrary library(fileName);
    if (!library.load()) {
        if (error)
            *error = QStringLiteral("cannot load %1: %2").arg(fileName, library.errorString());
        return std::nullopt;
    }
    Table table;
    QStringList missing;
    resolveAll(table, [&](const char* name) {
        QFunctionPointer function = library.resolve(name);
        if (!function)
            missing.append(QLatin1String(name));
        return function;
    });
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 lacks %2").arg(fileName, missing.join(QLatin1String(", ")));
        library.unload();
        return std::nullopt;
    }
    // The library stays loaded: QLibrary never unloads on destruction.
    return table;
}

#define EMBLEMIST_GL_LIBRARY_RESOLVE(name)                                                         \
    table.name = reinterpret_cast<decltype(table.name)>(resolve(#name));

// Opens a library once per process and remembers the outcome.
template <typename Table> struct Opened {
    std::optional<Table> table;
    QString error;
};

} // namespace

QString osMesaFileName()
{
    return QStringLiteral(EMBLEMIST_OSMESA_LIBRARY);
}

QString gluFileName()
{
    return QStringLiteral(EMBLEMIST_GLU_LIBRARY);
}

std::optional<OsMesaLibrary> openOsMesa(const QString& fileName, QString* error)
{
    return open<OsMesaLibrary>(fileName, error, [](OsMesaLibrary& table, auto resolve) {
        EMBLEMIST_OSMESA_FUNCTIONS(EMBLEMIST_GL_LIBRARY_RESOLVE)
    });
}

std::optional<GluLibrary> openGlu(const QString& fileName, QString* error)
{
    return open<GluLibrary>(fileName, error, [](GluLibrary& table, auto resolve) {
        EMBLEMIST_GLU_FUNCTIONS(EMBLEMIST_GL_LIBRARY_RESOLVE)
    });
}

const OsMesaLibrary* osMesa(QString* error)
{
    static const Opened<OsMesaLibrary> opened = [] {
        Opened<OsMesaLibrary> result;
        result.table = openOsMesa(osMesaFileName(), &result.error);
        return result;
    }();
    if (!opened.table && error)
        *error = opened.error;
    return opened.table ? &*opened.table : nullptr;
}

const GluLibrary* glu(QString* error)
{
    static const Opened<GluLibrary> opened = [] {
        Opened<GluLibrary> result;
        result.table = openGlu(gluFileName(), &result.error);
        return result;
    }();
    if (!opened.table && error)
        *error = opened.error;
    return opened.table ? &*opened.table : nullptr;
}

} // namespace threed
