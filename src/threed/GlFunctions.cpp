/*
 * Looks up each listed GL entry point through the off-screen library's own lookup; the missing
 * ones stay null, and the result is false when any is missing.
 */
#include "GlFunctions.h"

#include "GlLibrary.h"

namespace threed {

bool resolveGlFunctions(const OsMesaLibrary& library, GlFunctions& gl)
{
    bool complete = true;
#define EMBLEMIST_GL_RESOLVE(name)                                                                 \
    gl.name = reinterpret_cast<decltype(gl.name)>(library.OSMesaGetProcAddress(#name));            \
    complete = complete && gl.name;
    EMBLEMIST_GL_FUNCTIONS(EMBLEMIST_GL_RESOLVE)
#undef EMBLEMIST_GL_RESOLVE
    return complete;
}

} // namespace threed
