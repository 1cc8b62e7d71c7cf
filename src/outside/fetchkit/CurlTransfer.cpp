#include "CurlTransfer.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace fetchkit {

namespace {

// Sizes travel as 32-bit fields, so nothing larger can be reported.
constexpr curl_off_t kMaximumFileSize = 0x7FFFFFFF;
constexpr long kConnectTimeoutSeconds = 30;
// A transfer that moves less than one byte a second for this long has failed.
constexpr long kStallSeconds = 60;

bool aborted(std::int32_t* flag)
{
    return std::atomic_ref<std::int32_t>(*flag).load(std::memory_order_acquire) != 0;
}

// A file created exclusively beside the destination and removed again unless kept.
class PartFile {
public:
    explicit PartFile(const std::string& destination) : m_path(destination + ".partXXXXXX")
    {
        m_fd = mkostemp(m_path.data(), O_CLOEXEC);
    }
    ~PartFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool valid() const { return m_fd >= 0; }
    bool write(const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= size_t(written);
        }
        return true;
    }
    // Flushes, closes and renames over the destination.
    bool keepAs(const std::string& destination)
    {
        const bool synced = ::fsync(m_fd) == 0;
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        if (!synced || !closed || ::rename(m_path.c_str(), destination.c_str()) != 0)
            return false;
        m_kept = true;
        return true;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_kept = false;
};

struct Transfer {
    PartFile* file = nullptr;
    std::int32_t* abortFlag = nullptr;
    FetchkitProgressCallback callback = nullptr;
    bool stopped = false; // by the flag or the callback
    bool writeFailed = false;
    curl_off_t written = 0;
    FetchkitProgress last{};
    std::chrono::steady_clock::time_point lastReport = std::chrono::steady_clock::now();
};

size_t writeData(char* data, size_t, size_t size, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    if (aborted(t->abortFlag)) {
        t->stopped = true;
        return 0;
    }
    // Counted as the bytes arrive: a body without a length may otherwise never end.
    t->written += curl_off_t(size);
    if (t->written > kMaximumFileSize || !t->file->write(data, size)) {
        t->writeFailed = true;
        return 0;
    }
    return size;
}

int progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (aborted(t->abortFlag)) {
        t->stopped = true;
        return 1;
    }
    FetchkitProgress report{};
    report.received = std::uint32_t(std::clamp<curl_off_t>(now, 0, kMaximumFileSize));
    report.size = std::uint32_t(std::clamp<curl_off_t>(total, 0, kMaximumFileSize));
    // Unchanged reports still go out once a second, so the caller's deadline holds while
    // nothing arrives.
    const auto moment = std::chrono::steady_clock::now();
    if (report.received == t->last.received && report.size == t->last.size &&
        moment - t->lastReport < std::chrono::seconds(1))
        return 0;
    t->last = report;
    t->lastReport = moment;
    if (t->callback(&report) != 1) {
        t->stopped = true;
        return 1;
    }
    return 0;
}

void report(FetchkitProgressCallback callback, const FetchkitProgress& last, bool complete)
{
    FetchkitProgress end = last;
    (complete ? end.complete : end.failed) = 1;
    callback(&end);
}

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool transfer(const char* source, const char* destination, std::int32_t* abortFlag,
              FetchkitProgressCallback callback)
{
    initialiseOnce();
    PartFile file{std::string(destination)};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    Transfer t{&file, abortFlag, callback};
    if (!file.valid() || !curl) {
        report(callback, t.last, false);
        return false;
    }
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, source);
    // Plain HTTP is for the caller to allow (it is, only for loopback); a redirect must not
    // take a secure transfer to an insecure one.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, kMaximumFileSize);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const CURLcode result = curl_easy_perform(c);
    if (t.stopped || aborted(abortFlag))
        return false;
    if (result != CURLE_OK || t.writeFailed || !file.keepAs(destination)) {
        report(callback, t.last, false);
        return false;
    }
    curl_off_t size = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &size);
    t.last.received = t.last.size =
        std::uint32_t(std::clamp<curl_off_t>(size, 0, kMaximumFileSize));
    report(callback, t.last, true);
    return true;
}

} // namespace fetchkit
