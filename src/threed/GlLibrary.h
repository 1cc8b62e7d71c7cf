#pragma once

#include "platform/Outcome.h"

#include <GL/glu.h>
#include <GL/osmesa.h>

#include <QString>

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

// Opens the named library and resolves every entry point of the table; fails with the reason
// when the library cannot be opened or lacks one of them. An opened library stays loaded for
// the rest of the process.
Result<OsMesaLibrary> openOsMesa(const QString& fileName);
Result<GluLibrary> openGlu(const QString& fileName);

// The process's libraries, opened by the first call; the outcome of the first call, table or
// reason, stands for the rest of the process.
const Result<OsMesaLibrary>& osMesa();
const Result<GluLibrary>& glu();

} // namespace threed
