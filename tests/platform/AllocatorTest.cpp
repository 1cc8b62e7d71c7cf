#include "platform/Allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Bitmap-sized blocks come from the heap and are reused instead of mapped and unmapped anew.
TEST(Allocator, LargeBlocksAreKeptForReuse)
{
#if defined(__GLIBC__)
    if (!platform::keepLargeBlocksForReuse())
        GTEST_SKIP() << "the allocator in use (a sanitizer's) takes no settings";
    constexpr std::size_t kSize = std::size_t(8) << 20;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void* first = std::malloc(kSize);
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, kSize);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore); // no mapping of its own
    std::free(first);
    void* second = std::malloc(kSize);
    EXPECT_EQ(second, first); // the freed block again
    std::free(second);
#else
    EXPECT_FALSE(platform::keepLargeBlocksForReuse());
#endif
}
