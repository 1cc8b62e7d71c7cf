/*
 * Holds the single process-wide skin source, created on first use.
 */
#include "UISkinSource.h"

namespace ui {

SkinSource& skinSource()
{
    static SkinSource source;
    return source;
}

} // namespace ui
