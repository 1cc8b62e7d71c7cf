#pragma once

#include <GL/glu.h>
#include <GL/osmesa.h>

#include <QString>

#include <optional>

// The off-screen GL library and GLU, opened at run time on the first 3D render instead of being
// linked: the off-screen library brings a whole compiler back end, whose loading and relocation
// would otherwise be paid by every start of every program, with 3D objects or without. Only the
// declarations of the headers are used; every call goes through these tables.
namespace threed {

#define EMBLEMIST_OSMESA_FUNCTIONS(X)                                                              \
    X(OSMesaCreateContextExt)                                                                      \
    X(OSMesaDestroyContext)                                                                        \
    X(OSMesaGetCurrentContext)                                                                     \
    X(OSMesaGetProcAddress)                                                                        \
    X(OSMesaMakeCurrent)

#define EMBLEMIST_GLU_FUNCTIONS(X)                                                                 \
    X(gluDeleteTess)                                                                               \
    X(gluNewTess)                                                                                  \
    X(gluTessBeginContour)                                                                         \
    X(gluTessBeginPolygon)                                                                         \
    X(gluTessCallback)                                                                             \
    X(gluTessEndContour)                                                                           \
    X(gluTessEndPolygon)                                                                           \
    X(gluTessVertex)

#define EMBLEMIST_GL_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;

struct OsMesaLibrary {
    EMBLEMIST_OSMESA_FUNCTIONS(EMBLEMIST_GL_LIBRARY_MEMBER)
};

struct GluLibrary {
    EMBLEMIST_GLU_FUNCTIONS(EMBLEMIST_GL_LIBRARY_MEMBER)
};

#undef EMBLEMIST_GL_LIBRARY_MEMBER

// The file names the libraries are opened by (their sonames, found when the build was
// configured).
QString osMesaFileName();
QString gluFileName();

// Opens the named library and resolves every entry point of the table: nothing, with the
// reason, when the library cannot be opened or lacks one of them. An opened library stays
// loaded for the rest of the process.
std::optional<OsMesaLibrary> openOsMesa(const QString& fileName, QString* error = nullptr);
std::optional<GluLibrary> openGlu(const QString& fileName, QString* error = nullptr);

// The process's libraries, opened by the first call. Null, with the reason, when that failed;
// the outcome of the first call stands for the rest of the process.
const OsMesaLibrary* osMesa(QString* error = nullptr);
const GluLibrary* glu(QString* error = nullptr);

} // namespace threed
