#pragma once

#include "TextField.h"

// A path field as a project file stored it and as loading left it (pointing at a temporary file
// or a library location). A save whose reader will not use the path writes the stored bytes back
// while the field still holds what loading put there, so an unchanged logo saves byte for byte
// as it was read and never carries this machine's temporary names.
struct LoadedPath {
    PathField stored;
    PathField loaded;

    const PathField& fieldToSave(const PathField& current) const
    {
        return current == loaded ? stored : current;
    }
};
