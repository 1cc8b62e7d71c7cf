/*
 * Keeps a budget's limit and usage in a shared Account that every claim on it also points at, so a
 * claim can give its bytes back after the budget is gone. resize is the only way bytes enter an
 * account, and release the only way they leave.
 */
#include "BitmapBudget.h"

#include <algorithm>
#include <utility>

namespace gfx {

struct BitmapBudget::Account {
    qint64 limit = 0;
    qint64 used = 0;
};

BitmapBudget::BitmapBudget(qint64 limit) : m_account(std::make_shared<Account>())
{
    m_account->limit = limit;
}

qint64 BitmapBudget::limit() const
{
    return m_account->limit;
}

void BitmapBudget::setLimit(qint64 limit)
{
    m_account->limit = limit;
}

qint64 BitmapBudget::used() const
{
    return m_account->used;
}

qint64 BitmapBudget::available() const
{
    return std::max<qint64>(0, m_account->limit - m_account->used);
}

bool BitmapBudget::resize(BitmapClaim& claim, qint64 bytes)
{
    // Bytes the claim already holds here count as free for the check: with limit 100 and used 80,
    // of which the claim holds 30, it may grow to 50.
    const qint64 returned = claim.m_account == m_account ? claim.m_bytes : 0;
    if (bytes < 0 || bytes > m_account->limit - (m_account->used - returned))
        return false;
    claim.release();
    m_account->used += bytes;
    claim.m_account = m_account;
    claim.m_bytes = bytes;
    return true;
}

BitmapClaim::BitmapClaim(BitmapClaim&& other) noexcept
    : m_account(std::move(other.m_account)), m_bytes(std::exchange(other.m_bytes, 0))
{
}

BitmapClaim& BitmapClaim::operator=(BitmapClaim&& other) noexcept
{
    if (this != &other) {
        release();
        m_account = std::move(other.m_account);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void BitmapClaim::release()
{
    if (m_account)
        m_account->used -= m_bytes;
    m_account.reset();
    m_bytes = 0;
}

} // namespace gfx
