#pragma once

/* The download library's interface: the records the updater hands over and gets back. Any
 * library that exports FetchkitDownloadFile and honours these records can stand in for ours. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One download. The caller zero-fills the record, then fills the source address and the
 * destination path (both zero-terminated). The abort flag may be set to 1 from another thread
 * while the transfer runs; both sides access it atomically. */
typedef struct FetchkitRequest {
    char reserved[2052];
    int32_t abortFlag;
    char source[2024];
    char destination[260];
} FetchkitRequest;

/* What the progress callback receives. Exactly one of failed and complete is nonzero on the
 * last report of a download that did not end by abort; an aborted download ends with no
 * further report. */
typedef struct FetchkitProgress {
    uint32_t received; /* bytes of the current file so far */
    uint32_t size;     /* size of the current file; 0 while unknown */
    uint32_t reserved[3];
    int32_t failed;
    int32_t complete;
} FetchkitProgress;

/* Returns 1 to go on; anything else stops the transfer as an abort would. */
typedef int (*FetchkitProgressCallback)(const FetchkitProgress* progress);

/* Nonzero when the file was transferred completely and exists at the destination. The
 * callback runs on the calling thread, inside this call. */
typedef int (*FetchkitDownloadFileFunction)(FetchkitRequest* request,
                                            FetchkitProgressCallback callback);

#define FETCHKIT_DOWNLOAD_FILE_SYMBOL "FetchkitDownloadFile"
#define FETCHKIT_LIBRARY_NAME "libfetchkit.so"

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(FetchkitRequest) == 4340);
static_assert(offsetof(FetchkitRequest, abortFlag) == 2052);
static_assert(offsetof(FetchkitRequest, source) == 2056);
static_assert(offsetof(FetchkitRequest, destination) == 4080);
static_assert(offsetof(FetchkitProgress, size) == 4);
static_assert(offsetof(FetchkitProgress, failed) == 20);
static_assert(offsetof(FetchkitProgress, complete) == 24);
#endif
