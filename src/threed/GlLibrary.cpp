#include "GlLibrary.h"

#include <QLibrary>
#include <QStringList>

namespace threed {

namespace {

// Opens `fileName` and fills `table` through `resolveAll`, which resolves each entry point with
// the function it is given and lists the ones that are missing.
template <typename Table, typename ResolveAll>
Result<Table> open(const QString& fileName, ResolveAll resolveAll)
{
    QLibrary library(fileName);
    if (!library.load())
        return fail(QStringLiteral("cannot load %1: %2").arg(fileName, library.errorString()));
    Table table;
    QStringList missing;
    resolveAll(table, [&](const char* name) {
        QFunctionPointer function = library.resolve(name);
        if (!function)
            missing.append(QLatin1String(name));
        return function;
    });
    if (!missing.isEmpty()) {
        library.unload();
        return fail(QStringLiteral("%1 lacks %2").arg(fileName, missing.join(QLatin1String(", "))));
    }
    // The library stays loaded: QLibrary never unloads on destruction.
    return table;
}

#define EMBLEMIST_GL_LIBRARY_RESOLVE(name)                                                         \
    table.name = reinterpret_cast<decltype(table.name)>(resolve(#name));

// Opens a library on the first call and keeps the outcome for the rest of the process: one
// instance of the static per table type.
template <typename Table>
const Result<Table>& openedOnce(Result<Table> (*openTable)(const QString&), QString (*fileName)())
{
    static const Result<Table> opened = openTable(fileName());
    return opened;
}

} // namespace

QString osMesaFileName()
{
    return QStringLiteral(EMBLEMIST_OSMESA_LIBRARY);
}

QString gluFileName()
{
    return QStringLiteral(EMBLEMIST_GLU_LIBRARY);
}

Result<OsMesaLibrary> openOsMesa(const QString& fileName)
{
    return open<OsMesaLibrary>(fileName, [](OsMesaLibrary& table, auto resolve) {
        EMBLEMIST_OSMESA_FUNCTIONS(EMBLEMIST_GL_LIBRARY_RESOLVE)
    });
}

Result<GluLibrary> openGlu(const QString& fileName)
{
    return open<GluLibrary>(fileName, [](GluLibrary& table, auto resolve) {
        EMBLEMIST_GLU_FUNCTIONS(EMBLEMIST_GL_LIBRARY_RESOLVE)
    });
}

const Result<OsMesaLibrary>& osMesa()
{
    // The first context of the process also builds the library's renderer. A throw-away one,
    // made while the library is opened, lets a preloading thread take that cost as well; the
    // real contexts are then made by whichever thread draws.
    static const Result<OsMesaLibrary>& opened = []() -> const Result<OsMesaLibrary>& {
        const Result<OsMesaLibrary>& library = openedOnce(openOsMesa, osMesaFileName);
        if (library)
            if (osmesa_context* context =
                    library->OSMesaCreateContextExt(OSMESA_RGBA, 8, 0, 0, nullptr))
                library->OSMesaDestroyContext(context);
        return library;
    }();
    return opened;
}

const Result<GluLibrary>& glu()
{
    return openedOnce(openGlu, gluFileName);
}

} // namespace threed
