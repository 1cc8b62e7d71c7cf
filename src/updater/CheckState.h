#pragma once

#include <emblemist/fetchkit.h>

#include <QByteArray>

#include <atomic>
#include <cstdint>

// What the check window and its worker share. The window thread reads the status and the
// progress and sets the abort flag; the worker and the download library read the flag and the
// worker writes the rest. Every shared field is atomic, the flag inside the request record
// included, so neither side takes a lock.
namespace updater {

enum class CheckStatus { Running, Done, Failed };

class CheckState {
public:
    CheckState() = default;
    CheckState(const CheckState&) = delete;
    CheckState& operator=(const CheckState&) = delete;

    [[nodiscard]] CheckStatus status() const { return m_status.load(); }
    void setStatus(CheckStatus status) { m_status.store(status); }

    // Stays set for the rest of the run: a cancel between two downloads still counts.
    void requestAbort() { abortFlag().store(1, std::memory_order_release); }
    [[nodiscard]] bool abortRequested() const
    {
        return std::atomic_ref(m_request.abortFlag).load(std::memory_order_acquire) != 0;
    }

    // Clears the record for the next download, all but the abort flag, and fills in the
    // addresses; false when either does not fit its field.
    [[nodiscard]] bool prepareRequest(const QByteArray& source, const QByteArray& destination);
    FetchkitRequest& request() { return m_request; }

    // The progress bar: bytes of files completed earlier in this run plus bytes of the current
    // one, against the current file's size (0 while unknown: the bar is empty).
    void startFile()
    {
        m_total.store(0);
        m_progress.store(m_completed.load());
    }
    void setTotal(std::uint32_t total) { m_total.store(total); }
    [[nodiscard]] std::uint32_t total() const { return m_total.load(); }
    void setReceived(std::uint32_t received) { m_progress.store(m_completed.load() + received); }
    void completeFile(std::uint32_t size)
    {
        m_completed.fetch_add(size);
        m_progress.store(m_completed.load());
    }
    // The filled part of the bar, 0 to 1.
    [[nodiscard]] double barFraction() const;

private:
    std::atomic_ref<std::int32_t> abortFlag() { return std::atomic_ref(m_request.abortFlag); }

    // Mutable because reading the flag through an atomic reference needs a non-const object.

    std::atomic<CheckStatus> m_status{CheckStatus::Running};
    mutable FetchkitRequest m_request{};
    std::atomic<std::uint64_t> m_completed{0};
    std::atomic<std::uint64_t> m_progress{0};
    std::atomic<std::uint32_t> m_total{0};
};

} // namespace updater
