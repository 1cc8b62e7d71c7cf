// The download library over libcurl: one file per call, written whole or not at all.

#include "CurlTransfer.h"

#include <emblemist/fetchkit.h>

#include <cstring>

namespace {

// A field of the request as a string, when it is zero-terminated inside its field and not empty.
const char* terminatedField(const char* field, size_t size)
{
    const void* end = std::memchr(field, 0, size);
    return end && end != field ? field : nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
FetchkitDownloadFile(FetchkitRequest* request, FetchkitProgressCallback callback)
{
    if (!request || !callback)
        return 0;
    const char* source = terminatedField(request->source, sizeof request->source);
    const char* destination = terminatedField(request->destination, sizeof request->destination);
    if (!source || !destination) {
        FetchkitProgress failed{};
        failed.failed = 1;
        callback(&failed);
        return 0;
    }
    return fetchkit::transfer(source, destination, &request->abortFlag, callback) ? 1 : 0;
}
