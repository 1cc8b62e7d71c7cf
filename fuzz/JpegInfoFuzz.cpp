// libFuzzer target for the JPEG marker reader of the PDF converter, replayed over its corpus by
// the tests.

#include "JpegInfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)readJpegInfo(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
