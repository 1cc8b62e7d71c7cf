#pragma once

#include "TextField.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The 1044-byte block of an image object, stored raw.
struct ImageData {
    PathField path;          // full path of the picture file
    std::int32_t length;     // bytes embedded after the block in a project file
    AnsiField<260> category; // library category folder
    AnsiField<260> file;     // library file name
};

#pragma pack(pop)

static_assert(sizeof(ImageData) == 1044);
static_assert(offsetof(ImageData, length) == 520);
static_assert(offsetof(ImageData, category) == 524);
static_assert(offsetof(ImageData, file) == 784);
