#pragma once

#include <emblemist/fetchkit.h>

#include <cstdint>

namespace fetchkit {

// Downloads source into destination through a temporary file in the destination's folder that
// replaces it only when the transfer is complete. Reports progress, then completion or failure;
// an abort (the flag, or the callback answering other than 1) ends it without a report.
bool transfer(const char* source, const char* destination, std::int32_t* abortFlag,
              FetchkitProgressCallback callback);

} // namespace fetchkit
