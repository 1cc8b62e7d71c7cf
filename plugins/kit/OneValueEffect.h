#pragma once

#include <emblemist/plugin.h>

#include <cstdint>

// The common part of the sample plug-ins: an effect with one whole-number setting, stored as a
// four-byte tag and the value, a dialog with a slider and a preview, and the checks QZ_Render
// owes the program. Each sample is its effect function and one of these descriptions.
namespace qzkit {

struct OneValueEffect {
    char tag[4];       // marks a block as this plug-in's, version included
    const char* title; // the dialog's caption
    const char* label; // the slider's caption
    int minimum;
    int maximum;
    int initial; // the value of a new effect
    void (*apply)(const QZ_Picture& picture, int value);
};

// The stored block.
struct Settings {
    char tag[4];
    int32_t value;
};
static_assert(sizeof(Settings) == 8);

// QZ_Dialog for the effect: a modal dialog over the owner, previewing the picture.
int32_t configure(const OneValueEffect& effect, QZ_Window owner, const QZ_Picture* picture,
                  void** settings, int32_t* length);
// QZ_Render for the effect: 1 for a block that is not this effect's or holds a value outside
// the range, 2 for an unusable picture.
int32_t render(const OneValueEffect& effect, const QZ_Picture* picture, const void* settings,
               int32_t length);

} // namespace qzkit
