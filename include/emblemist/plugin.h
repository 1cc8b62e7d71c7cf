#pragma once

/* The plug-in interface: what a pixel-effect library exports so that Emblemist lists it on the
 * plug-ins page, lets it configure itself for an object and runs it whenever that object's
 * effects are drawn, in the designer and in emblemist-cli alike.
 *
 * A plug-in is a shared library (`Name.so`) in the `UI/Plugins/` folder of the program folder.
 * The designer loads every library there when it starts (emblemist-cli when a logo first needs
 * one), by its full path, and lists those that export both QZ_Dialog and QZ_Render with C
 * linkage, by file name without the extension. A library that lacks either function, or that
 * cannot be loaded, is left out. The libraries stay loaded until the program ends.
 *
 * Settings. The program stores each plug-in's settings inside the object it was applied to, as
 * an opaque block of bytes that only the plug-in reads or writes. The block travels with the
 * object through copy, undo and project files, which people pass around: QZ_Render can be
 * handed a block written by another version of the plug-in, or a damaged one, so it checks the
 * length and a version or magic of its own before it trusts the contents. The block has no
 * alignment guarantee: read it with memcpy.
 *
 * Calls. The program calls both functions on its user-interface thread, one call at a time.
 * Every pointer is valid only for the duration of the call. QZ_Render must not open windows or
 * wait for the user: it also runs in emblemist-cli, with no windows at all.
 *
 * Build one with, for example:
 *     c++ -shared -fPIC -fvisibility=hidden -I<emblemist>/include -o Sepia.so sepia.cpp
 * and mark the two functions with QZ_EXPORT. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define QZ_EXPORT __attribute__((visibility("default")))
#else
#define QZ_EXPORT
#endif

/* An object's picture: width x height pixels of 4 bytes each, in memory order blue, green,
 * red, alpha (alpha not premultiplied: a pixel's colour is its own whatever its alpha), rows top
 * to bottom, each row starting `stride` bytes after the previous one (stride >= 4 x width). The
 * picture never changes size: a plug-in draws within it. Either side may be 0 for an empty
 * object. */
typedef struct QZ_Picture {
    int32_t width;
    int32_t height;
    int32_t stride;
    uint8_t* pixels;
} QZ_Picture;

/* The window a plug-in's dialog belongs to: the native id of the program's window (the window
 * system's own handle, an X11 window id under X11), so that the dialog can be modal to it and
 * centred on it; 0 when there is no window (emblemist-cli). A Qt plug-in gets the widget back
 * with QWidget::find(owner); others hand the id to their toolkit's foreign-window call. */
typedef uintptr_t QZ_Window;

/* What QZ_Dialog answers. */
enum {
    QZ_CANCEL = 0, /* leave the object as it was */
    QZ_APPLY = 1,  /* store the settings and draw the effect */
    QZ_REMOVE = 5  /* take this plug-in's effect off the object */
};

/* Configures the plug-in for one object; typically shows a modal dialog with a preview.
 *
 * `picture` shows the object as it is drawn now, with all its effects but this plug-in's; it is
 * the plug-in's to read for a preview and is not written back.
 *
 * `*settings` and `*length` describe the block:
 * - The object has no settings of this plug-in yet: `*settings` is NULL and `*length` 0. To
 *   apply, point `*settings` at a block of `*length` bytes (1 or more) and return QZ_APPLY. The
 *   program copies the block before it calls the plug-in again; the block stays the plug-in's
 *   own (a static or a member buffer will do; the program never frees it).
 * - The object has settings: `*settings` points at a writable copy of them and `*length` is
 *   their length. Change them in place and return QZ_APPLY; the length stays as it is, and a
 *   changed pointer or length is ignored.
 *
 * Returns QZ_APPLY, QZ_REMOVE or QZ_CANCEL. Any other value is taken as a failure of the
 * plug-in: the object stays as it was and the user is told which plug-in failed. */
QZ_EXPORT int32_t QZ_Dialog(QZ_Window owner, const QZ_Picture* picture, void** settings,
                            int32_t* length);
typedef int32_t (*QZ_DialogFunction)(QZ_Window owner, const QZ_Picture* picture, void** settings,
                                     int32_t* length);

/* Draws the effect into the picture in place, with the object's stored settings (`length`
 * bytes at `settings`; never NULL, possibly 0 bytes long). Called every time the object's
 * effects are drawn again, so it should be quick: dragging a slider redraws many times a
 * second.
 *
 * Returns 0 on success. Any other value says the settings could not be used (wrong length,
 * unknown version): the program then draws the object as if the plug-in were absent, whatever
 * the plug-in wrote into the picture, and reports the plug-in by name. */
QZ_EXPORT int32_t QZ_Render(QZ_Window owner, const QZ_Picture* picture, const void* settings,
                            int32_t length);
typedef int32_t (*QZ_RenderFunction)(QZ_Window owner, const QZ_Picture* picture,
                                     const void* settings, int32_t length);

#define QZ_DIALOG_SYMBOL "QZ_Dialog"
#define QZ_RENDER_SYMBOL "QZ_Render"

#ifdef __cplusplus
} /* extern "C" */
#endif
