#pragma once

#include "document/FilterList.h"

#include <QImage>

// Runs the plug-in records of an object's filter list. The plug-in host implements it and hands
// it to the render pipeline; a pipeline without one lets plug-in records pass untouched.
class PluginFilterRunner {
public:
    virtual ~PluginFilterRunner() = default;
    // Applies the plug-in the record names to the bitmap in place, with the record's own data.
    // A plug-in's result does not stop the filter stage, which goes on with the bitmap as the
    // plug-in left it; the host tells the user about a plug-in that cannot be run.
    virtual void run(QImage& bitmap, const FilterItem& record) = 0;
};
