#pragma once

// The C allocator of glibc hands blocks above a threshold out as mappings of their own and
// unmaps them when they are freed, so every bitmap of a render costs a map, page faults on every
// page it touches and an unmap. A program that makes many large bitmaps calls this once at start:
// blocks up to kHeapBlockLimit then come from the heap, and freed memory stays there for the
// next bitmap.
namespace platform {

inline constexpr long kHeapBlockLimit = 32L << 20; // the most glibc allows

// Returns false where the allocator does not take the settings.
bool keepLargeBlocksForReuse();

} // namespace platform
