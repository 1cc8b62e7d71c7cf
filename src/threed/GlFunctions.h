/*
 * Turns one list of OpenGL names into a table of function pointers and declares the routine that
 * fills it, so the renderer calls GL only through pointers taken from the off-screen library. The
 * list is expanded twice: here into one typed member per name, and in the resolving routine into
 * one lookup per name. A new GL call therefore needs only its name added to the list, and both
 * expansions pick it up. Each member takes its type from the GL header's declaration, so pointer
 * and header always agree on the signature.
 */
#pragma once

#include <GL/gl.h>

// The OpenGL entry points of the off-screen context, looked up from the off-screen library
// itself: the process also loads the system's dispatching GL library (through Qt), whose
// functions of the same names would not reach an off-screen context.
namespace threed {

// Each name must be a function declared in GL/gl.h, because members take their type from &::name.
// Every listed name is required, since any one missing makes resolveGlFunctions return false. A
// function left off the list has no member, so a call to it through the table does not compile.
#define EMBLEMIST_GL_FUNCTIONS(X)                                                                  \
    X(glBegin)                                                                                     \
    X(glBindTexture)                                                                               \
    X(glBlendFunc)                                                                                 \
    X(glClear)                                                                                     \
    X(glClearColor)                                                                                \
    X(glColor4f)                                                                                   \
    X(glColor4ub)                                                                                  \
    X(glColorMaterial)                                                                             \
    X(glDeleteTextures)                                                                            \
    X(glDepthMask)                                                                                 \
    X(glDisable)                                                                                   \
    X(glEnable)                                                                                    \
    X(glEnd)                                                                                       \
    X(glFinish)                                                                                    \
    X(glFlush)                                                                                     \
    X(glFrustum)                                                                                   \
    X(glGenTextures)                                                                               \
    X(glHint)                                                                                      \
    X(glLightModeli)                                                                               \
    X(glLightfv)                                                                                   \
    X(glLineWidth)                                                                                 \
    X(glLoadIdentity)                                                                              \
    X(glLoadMatrixd)                                                                               \
    X(glMaterialf)                                                                                 \
    X(glMaterialfv)                                                                                \
    X(glMatrixMode)                                                                                \
    X(glNormal3d)                                                                                  \
    X(glOrtho)                                                                                     \
    X(glPixelStorei)                                                                               \
    X(glPopMatrix)                                                                                 \
    X(glPushMatrix)                                                                                \
    X(glReadPixels)                                                                                \
    X(glScaled)                                                                                    \
    X(glShadeModel)                                                                                \
    X(glTexGendv)                                                                                  \
    X(glTexGeni)                                                                                   \
    X(glTexImage2D)                                                                                \
    X(glTexParameteri)                                                                             \
    X(glTranslated)                                                                                \
    X(glVertex2d)                                                                                  \
    X(glVertex3d)                                                                                  \
    X(glViewport)

// Every member starts null; OffscreenRenderer treats a non-null glBegin as the sign that the table
// has already been resolved.
struct GlFunctions {
// decltype of the global function's address gives a pointer type with exactly the header's
// parameters and calling convention, which the resolving cast converts to.
#define EMBLEMIST_GL_MEMBER(name) decltype(&::name) name = nullptr;
    EMBLEMIST_GL_FUNCTIONS(EMBLEMIST_GL_MEMBER)
#undef EMBLEMIST_GL_MEMBER
};

// Only declared: the resolver takes it by reference, and its definition comes from GlLibrary.h,
// which only the resolving source includes.
struct OsMesaLibrary;

// The entry points, looked up once; false when any of them is missing.
[[nodiscard]] bool resolveGlFunctions(const OsMesaLibrary& library, GlFunctions& gl);

} // namespace threed
