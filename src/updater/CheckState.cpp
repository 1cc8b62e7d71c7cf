/*
 * Fills the shared download record before each download and turns the shared progress counters
 * into the filled share of the bar.
 */
#include "CheckState.h"

#include <algorithm>
#include <cstring>

namespace updater {

bool CheckState::prepareRequest(const QByteArray& source, const QByteArray& destination)
{
    // All three fields are cleared even when the addresses are then refused; the abort flag is
    // left alone, so a cancel survives into the next download.
    std::memset(m_request.reserved, 0, sizeof m_request.reserved);
    std::memset(m_request.source, 0, sizeof m_request.source);
    std::memset(m_request.destination, 0, sizeof m_request.destination);
    // The check uses >= so that at least one zeroed byte stays after each copied address.
    if (source.size() >= qsizetype(sizeof m_request.source) ||
        destination.size() >= qsizetype(sizeof m_request.destination))
        return false;
    std::memcpy(m_request.source, source.constData(), size_t(source.size()));
    std::memcpy(m_request.destination, destination.constData(), size_t(destination.size()));
    return true;
}

double CheckState::barFraction() const
{
    const std::uint32_t total = m_total.load();
    if (total == 0)
        return 0;
    // The progress includes earlier files, so it can pass the current total; for example, 3000
    // bytes done plus 500 of a 1000-byte file gives 3.5, clamped to 1.
    return std::min(1.0, double(m_progress.load()) / double(total));
}

} // namespace updater
