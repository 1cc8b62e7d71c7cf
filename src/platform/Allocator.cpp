#include "Allocator.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

bool keepLargeBlocksForReuse()
{
#if defined(__GLIBC__)
    // Freed memory above this at the top of the heap is given back; below it, it is kept.
    constexpr long kTrimThreshold = 2 * kHeapBlockLimit;
    return mallopt(M_MMAP_THRESHOLD, int(kHeapBlockLimit)) == 1 &&
           mallopt(M_TRIM_THRESHOLD, int(kTrimThreshold)) == 1;
#else
    return false;
#endif
}

} // namespace platform
